#!/usr/bin/env bash
# Builds Qt (qtbase: Core, Gui, Widgets, Test and the windows and offscreen platform
# plugins) for 64-bit Windows, statically, with Debian's mingw-w64, from Debian's own
# source package of the Qt version installed on this machine. Host tools (moc, rcc, uic)
# come from Debian's qt6-base-dev-tools.
#
#   tools/build-qt-windows.sh          build if needed; the last line printed is the prefix
#
# The result lives in a cache folder outside the checkout, keyed by the Qt version and the
# options below, so a machine builds it once. A build is moved to its final name only
# after it installed completely, so a half-finished one is never taken for a finished one.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

QT_PACKAGE=qt6-base
toolchain="$here/cmake/mingw-w64-x86_64.cmake"

# Settle these once: changing a feature rebuilds most of Gui and Widgets. What the viewer
# never uses is left out, which also shortens a cold build: OpenGL (every kind of it, as
# configure's -no-opengl; with dynamic OpenGL left on, 6.4's Windows plugin does not
# compile), the Direct2D platform plugin (direct2d1_1; the direct2d feature itself stays,
# as 6.4 builds its DirectWrite font engine only with it), the JPEG and GIF readers, PDF
# writing, Markdown, the ODF writer and the session manager. FreeType stays: 6.4 builds the
# offscreen platform plugin, which the tests run on, only with it.
QT_OPTIONS=(
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    # Debian's source leaves out the tablet header the Windows plugin includes.
    -DFEATURE_tabletevent=OFF
    -DINPUT_opengl=no
    -DFEATURE_vulkan=OFF
    -DFEATURE_direct2d1_1=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_sessionmanager=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_libpng=OFF
    -DFEATURE_system_freetype=OFF
)

version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [ -z "$version" ]; then
    echo "qt6-base-dev is not installed: it gives the Qt version and the host tools" >&2
    exit 1
fi
# The toolchain file is left out of the key: it also holds what only the viewer's own build
# uses. What it sets for Qt, the compilers, is keyed by their version.
options_key=$(printf '%s\n' "$version" "${QT_OPTIONS[@]}" \
    "$(x86_64-w64-mingw32-g++-posix -dumpfullversion)" | sha256sum | cut -c1-12)
upstream=${version%%+*}
cache="${XDG_CACHE_HOME:-$HOME/.cache}/spriteglass"
prefix="$cache/qt-$upstream-mingw64-static-$options_key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# One build per cache key at a time: a second run (another clone on this machine) waits
# here for the first and then takes its result instead of sharing its work folder. The lock
# goes with the process, so a build that was killed leaves none behind.
mkdir -p "$cache"
exec 9>"$prefix.lock"
if ! flock -n 9; then
    echo "Another build of Qt for Windows with these options is running; waiting for it" >&2
    flock 9
fi
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# apt-get source needs a deb-src entry for the same suites as the machine's own sources.
ensure_sources() {
    if apt-get source --print-uris "$QT_PACKAGE=$version" >/dev/null 2>&1; then
        return 0
    fi
    local list=/etc/apt/sources.list.d/spriteglass-deb-src.sources
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Adding the source entries of the machine's apt sources ($list)" >&2
    python3 - /etc/apt/sources.list.d/debian.sources <<'EOF' | "${sudo[@]}" tee "$list" >/dev/null
import sys
text = open(sys.argv[1]).read()
for stanza in text.strip().split("\n\n"):
    lines = [l for l in stanza.splitlines() if not l.startswith("#")]
    if any(l.strip() == "Types: deb" or l.startswith("Types:") and " deb" in l for l in lines):
        print("\n".join("Types: deb-src" if l.startswith("Types:") else l for l in lines))
        print()
EOF
    "${sudo[@]}" apt-get update -qq
}

work="$cache/work-qt-$upstream-$options_key"
mkdir -p "$work"
cd "$work"
# dpkg-source unpacks into <package>-<upstream version>, with Debian's patches applied.
source_dir="$work/$QT_PACKAGE-${version%-*}"
if [ ! -f "$source_dir/.unpacked" ]; then
    ensure_sources
    rm -rf "$source_dir" ./*.dsc ./*.tar.*
    echo "Fetching Debian's source of $QT_PACKAGE $version" >&2
    apt-get source -q "$QT_PACKAGE=$version" >&2
    touch "$source_dir/.unpacked"
fi

started=$SECONDS
staging="$prefix.partial"
rm -rf "$staging"
cmake -S "$source_dir" -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$staging" \
    "${QT_OPTIONS[@]}" >&2
cmake --build build --parallel "$(nproc)" >&2
cmake --install build >&2
# The install step writes its prefix into the CMake files; the relocatable package config
# resolves its paths from its own location, so renaming the folder keeps it usable.
touch "$staging/.complete"
rm -rf "$prefix"
mv "$staging" "$prefix"
# The sources and objects (about 2 GB) are not needed again for these options.
cd "$cache"
rm -rf "$work"
echo "Qt for Windows built in $((SECONDS - started)) s: $(du -sh "$prefix" | cut -f1) in $prefix" >&2
echo "$prefix"
