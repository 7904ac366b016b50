#!/usr/bin/env bash
# Checks a built spriteglass .deb before anyone installs it: lintian finds no error and no
# warning in it, the .desktop file and the AppStream metainfo pass their validators, the
# package holds the viewer's files and nothing else, its copyright file is machine-readable,
# the program carries no RPATH, and the dependencies were read from it.
#
#   tests/package/check-package.sh build/package/packages/spriteglass_<version>_amd64.deb
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 path/to/spriteglass_<version>_<arch>.deb" >&2
    exit 2
fi
deb=$1
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

id=io.github.spriteglass.Spriteglass
desktop=$root/usr/share/applications/$id.desktop
metainfo=$root/usr/share/metainfo/$id.metainfo.xml

# What the package may hold. Anything else (a test, a benchmark, a tool, a library of
# GoogleTest's) got there by an install rule that should not be in the package.
expected_files="./usr/bin/spriteglass
./usr/share/applications/$id.desktop
./usr/share/doc/spriteglass/changelog.Debian.gz
./usr/share/doc/spriteglass/copyright
./usr/share/icons/hicolor/32x32/apps/spriteglass.png
./usr/share/lintian/overrides/spriteglass
./usr/share/man/man1/spriteglass.1.gz
./usr/share/metainfo/$id.metainfo.xml"
actual_files=$(cd "$root" && find . -not -type d | LC_ALL=C sort)
if [ "$actual_files" != "$expected_files" ]; then
    fail "the package's files differ from the viewer's own:"
    diff <(echo "$expected_files") <(echo "$actual_files") >&2 || true
fi

# Informational tags are shown too; only errors and warnings fail the check. The package's
# own overrides (packaging/lintian-overrides) each carry their reason.
echo "== lintian"
if ! command -v lintian >/dev/null; then
    fail "lintian is missing (Debian package lintian): the package cannot be checked"
elif ! lintian --display-info --fail-on error,warning "$deb"; then
    fail "lintian reports errors or warnings"
fi

# The copyright file is in Debian's machine-readable format and names the project's licence.
copyright=$root/usr/share/doc/spriteglass/copyright
head -n 1 "$copyright" 2>/dev/null \
    | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "the copyright file does not start with the machine-readable format's Format line"
grep -qx 'License: GPL-3+' "$copyright" 2>/dev/null || fail "the copyright file does not give the GPL-3+"

# The changelog's latest entry is this package's, made by its maintainer.
changelog=$root/usr/share/doc/spriteglass/changelog.Debian.gz
for field in Version Maintainer; do
    in_changelog=$(gunzip -c "$changelog" 2>/dev/null | dpkg-parsechangelog -l - -S "$field") \
        || in_changelog="(none)"
    in_package=$(dpkg-deb -f "$deb" "$field")
    [ "$in_changelog" = "$in_package" ] \
        || fail "the changelog's $field is '$in_changelog', the package's '$in_package'"
done

echo "== desktop-file-validate"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"

echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $id.metainfo.xml"
# The tree check also follows the metainfo's launchable to the .desktop file beside it.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"

icon=$(sed -n 's/^Icon=//p' "$desktop")
compgen -G "$root/usr/share/icons/hicolor/*/apps/$icon.png" >/dev/null \
    || fail "the .desktop file's icon '$icon' is not in the package's hicolor theme"

if readelf -d "$root/usr/bin/spriteglass" | grep -E '\((RPATH|RUNPATH)\)' >&2; then
    fail "the installed program carries an RPATH"
fi

# dpkg-shlibdeps names the package of every linked library; Qt Widgets is one of them.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
case "$depends" in
*libqt6widgets6*) ;;
*) fail "the dependencies were not read from the program (no libqt6widgets6)" ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed for $deb" >&2
    exit 1
fi
echo "The package checks passed: $deb"
