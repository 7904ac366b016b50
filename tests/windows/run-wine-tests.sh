#!/usr/bin/env bash
# Runs the cross-built Windows test programs under Wine, in a fresh prefix that is thrown
# away afterwards:
#   tests/windows/run-wine-tests.sh build/windows-cross
# The GameKey cases of windows_tests each expect the game's registry key in one state; this
# script writes each state with Wine's own reg.exe, into the 32-bit view (/reg:32) where
# the game's installer writes, or into the 64-bit view only, and then runs that case. The
# GameFolders cases likewise expect GOG Galaxy's and Steam's registry values in one state.
# Exits non-zero when anything fails.
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
tests="$build/tests"
[ -f "$tests/windows/windows_tests.exe" ] || { echo "no windows_tests.exe under $tests" >&2; exit 2; }

export WINEPREFIX
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/spriteglass-wine.XXXXXX")
# The tests write into the Documents folder the shell names (OpenRCT2's settings), which
# Wine links to the home's own: the prefix gets a home of its own, without the user's
# folder settings.
wine_home=$(mktemp -d "${TMPDIR:-/tmp}/spriteglass-wine-home.XXXXXX")
export HOME=$wine_home
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_DOCUMENTS_DIR
export WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installer prompts
export LC_ALL=C.UTF-8 # command-line arguments reach Windows programs as UTF-8
unset DISPLAY WAYLAND_DISPLAY # console programs only: no window, no display needed

cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX" "$wine_home"
}
trap cleanup EXIT

started=$SECONDS
wineserver -p # keep the server up between the many short runs below
wineboot -i >/dev/null 2>&1
echo "Wine prefix $WINEPREFIX ready in $((SECONDS - started)) s ($(wine --version 2>/dev/null))"

failures=()

# Runs a test program; fails unless it passes and ran at least one case.
run_tests() {
    local name=$1 output status=0
    shift
    echo "== $name"
    output=$(wine "$@" 2>&1) || status=$?
    if [ $status -ne 0 ] && [ -z "$output" ]; then
        # Not one line, not even the test runner's first: the program never started.
        echo "(wine started nothing, exit status $status: trying once more)"
        status=0
        output=$(wine "$@" 2>&1) || status=$?
    fi
    if [ $status -eq 0 ] && grep -qE '^\[  PASSED  \] [1-9][0-9]* tests?\.' <<<"$output"; then
        grep -E '^\[  PASSED  \]|^\[  SKIPPED \]' <<<"$output"
    else
        printf '%s\n(exit status %d)\n' "$output" $status
        failures+=("$name")
    fi
}

# Runs a QtTest program on Qt's offscreen platform (linked into each program; Wine does not
# hand QT_QPA_PLATFORM on, so it is named on the command line); fails unless it passes and
# ran at least one case. Its log goes to a file: under Wine it writes nothing to a pipe.
run_qtest() {
    local name=$1 program=$2 log status=0
    log=$(mktemp "${TMPDIR:-/tmp}/spriteglass-qtest.XXXXXX")
    echo "== $name"
    # A test that waits for ever (a window that cannot be made) fails instead of hanging.
    timeout 300 wine "$program" -platform offscreen -o "Z:$log,txt" >/dev/null 2>&1 || status=$?
    if [ $status -ne 0 ] && [ ! -s "$log" ]; then
        echo "(wine started nothing, exit status $status: trying once more)"
        status=0
        timeout 300 wine "$program" -platform offscreen -o "Z:$log,txt" >/dev/null 2>&1 || status=$?
    fi
    if [ $status -eq 0 ] && grep -qE '^Totals: [1-9][0-9]* passed, 0 failed' "$log"; then
        grep -E '^Totals:|^SKIP' "$log"
    else
        cat "$log"
        echo "(exit status $status)"
        failures+=("$name")
    fi
    rm -f "$log"
}

# The game's key and the folders its values name; tests/windows/Win32GameHostTest.cpp
# writes the fixture files into these folders and expects these texts.
key='HKLM\Software\Fish Technology Group\RollerCoaster Tycoon Setup'
setup_folder='C:\Spriteglass Test\Setup Ünï\'
data_folder='C:\Spriteglass Test\Data'

reg32() { wine reg "$@" /reg:32 /f >/dev/null; }
reg64() { wine reg "$@" /reg:64 /f >/dev/null; }
clear_key() {
    wine reg delete "$key" /reg:32 /f >/dev/null 2>&1 || true
    wine reg delete "$key" /reg:64 /f >/dev/null 2>&1 || true
}
game_key_case() {
    SPRITEGLASS_REGISTRY_STATE=$1 run_tests "GameKey.$1" "$tests/windows/windows_tests.exe" \
        --gtest_filter="GameKey.$1"
}

started=$SECONDS

# Installed as the game's installer leaves it, plus a DWORD and an unexpanded string. The
# 64-bit view names other folders under the same value names, which must not be read.
clear_key
reg32 add "$key" /v SetupPath /t REG_SZ /d "$setup_folder"
reg32 add "$key" /v Path /t REG_EXPAND_SZ /d "$data_folder"
reg32 add "$key" /v Unexpanded /t REG_EXPAND_SZ /d '%SystemRoot%\Park'
reg32 add "$key" /v Version /t REG_DWORD /d 1
reg64 add "$key" /v SetupPath /t REG_SZ /d 'C:\Wrong View\'
reg64 add "$key" /v Path /t REG_SZ /d 'C:\Wrong View'
game_key_case Installed

reg32 delete "$key" /v Path
game_key_case NoDataPath

reg32 add "$key" /v SetupPath /t REG_DWORD /d 2
game_key_case SetupPathIsDword

wine reg delete "$key" /reg:32 /f >/dev/null
reg32 add "$key"
game_key_case NoValues

# Everything right, but in the 64-bit view only: what a build that forgets to ask for the
# 32-bit view would find.
clear_key
reg64 add "$key" /v SetupPath /t REG_SZ /d "$setup_folder"
reg64 add "$key" /v Path /t REG_SZ /d "$data_folder"
game_key_case OnlyIn64BitView

# The releases' folders, looked into when no key exists: GOG Galaxy's and Steam's values as
# those programs write them (Steam's own with forward slashes, in lower case), naming
# folders below the one Win32GameHostTest.cpp writes the game's copies into.
gog_key='HKLM\SOFTWARE\GOG.com\Games\1207658945'
steam_user_key='HKCU\Software\Valve\Steam'
steam_machine_key='HKLM\SOFTWARE\Valve\Steam'
folders='C:\Spriteglass Test\Folders'
clear_folder_keys() {
    wine reg delete "$gog_key" /reg:32 /f >/dev/null 2>&1 || true
    wine reg delete "$steam_user_key" /f >/dev/null 2>&1 || true
    wine reg delete "$steam_machine_key" /reg:32 /f >/dev/null 2>&1 || true
}
gog_installed() {
    reg32 add "$gog_key" /v gameID /t REG_SZ /d 1207658945
    reg32 add "$gog_key" /v gameName /t REG_SZ /d 'RollerCoaster Tycoon Deluxe'
    reg32 add "$gog_key" /v path /t REG_SZ /d "$1"
    reg32 add "$gog_key" /v exe /t REG_SZ /d "$1\RCT.EXE"
    reg32 add "$gog_key" /v workingDir /t REG_SZ /d "$1"
}
folder_case() {
    SPRITEGLASS_REGISTRY_STATE=$1 run_tests "GameFolders.$1" "$tests/windows/windows_tests.exe" \
        --gtest_filter="GameFolders.$1"
}

clear_key
clear_folder_keys
reg32 add "$key" /v SetupPath /t REG_SZ /d "$setup_folder"
reg32 add "$key" /v Path /t REG_SZ /d "$data_folder"
gog_installed "$folders\GOG Deluxe"
folder_case TheKeyBeatsAnyFolder

clear_key
wine reg add "$steam_user_key" /v SteamPath /t REG_SZ /d 'c:/spriteglass test/folders/steam' \
    /f >/dev/null
wine reg add "$steam_user_key" /v SteamExe /t REG_SZ \
    /d 'c:/spriteglass test/folders/steam/steam.exe' /f >/dev/null
reg32 add "$steam_machine_key" /v InstallPath /t REG_SZ /d 'C:\Wrong Steam'
folder_case GogThenSteamLibraries

clear_folder_keys
reg32 add "$steam_machine_key" /v InstallPath /t REG_SZ /d "$folders\Steam"
folder_case SteamsInstallPath
folder_case SteamLibraryHoldingANulIsSkipped

clear_folder_keys
folder_case DefaultFolders
folder_case OpenRct2sSettings

# Nothing anywhere: no key, no folder.
clear_key
clear_folder_keys
game_key_case NoKey

# The cases that set up their own state, and the platform-neutral suites.
run_tests windows_tests "$tests/windows/windows_tests.exe" --gtest_filter=-GameKey.*:GameFolders.*
for program in "$tests"/*_tests.exe; do
    run_tests "$(basename "$program" .exe)" "$program"
done
# The window's QtTest programs, on Qt's offscreen platform (linked into each program).
for program in "$tests"/ui/*Test.exe; do
    [ -e "$program" ] || continue
    # The whole session shows the shell's folder picker, which needs a display: it runs
    # with the window tests (run-wine-window-tests.sh).
    [ "$(basename "$program")" = SessionWritesNothingTest.exe ] && continue
    run_qtest "$(basename "$program" .exe)" "$program"
done
# The fuzz targets' saved inputs (Z: is the host's root, so host paths work as they are).
corpus_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../fuzz/corpus" 2>/dev/null && pwd || true)
for program in "$build"/fuzz/replay-*.exe; do
    [ -e "$program" ] || continue
    name=$(basename "$program" .exe)
    echo "== $name"
    if ! wine "$program" "$corpus_root/${name#replay-}" 2>&1; then
        failures+=("$name")
    fi
done
echo "Tests under Wine ran in $((SECONDS - started)) s"

if [ ${#failures[@]} -gt 0 ]; then
    echo "FAILED under Wine: ${failures[*]}" >&2
    exit 1
fi
echo "All Windows tests passed under Wine."
