#!/usr/bin/env bash
# Runs the Windows program's own window under Wine, on an X server of its own (Xvfb), on
# the demo installation, and holds what its view shows to what the Linux build draws for
# the same entries, pixel for pixel:
#   tests/windows/run-wine-window-tests.sh build/windows-cross build/release
# The game's key is written with Wine's reg.exe into the 32-bit view, where the game's
# installer writes it (wine-demo-prefix.sh). Screenshots, the Linux references and the program's output are kept
# in build/wine-window/ so that a failure can be looked at. The whole-session test, which
# needs a display for the shell's folder picker, runs here too. Exits non-zero when
# anything fails.
set -euo pipefail

# shellcheck source=wine-demo-prefix.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-demo-prefix.sh"
# shellcheck source=../../tools/window-capture.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/window-capture.sh"
run_under_xvfb "$@"

windows_build=$(cd "${1:?usage: $0 WINDOWS_BUILD_DIR LINUX_BUILD_DIR}" && pwd)
linux_build=$(cd "${2:?usage: $0 WINDOWS_BUILD_DIR LINUX_BUILD_DIR}" && pwd)
exe="$windows_build/spriteglass.exe"
[ -f "$exe" ] || { echo "no spriteglass.exe in $windows_build" >&2; exit 2; }

out="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/wine-window"
rm -rf "$out"
mkdir -p "$out"

# The Linux build's Qt wants a runtime folder of its own.
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/spriteglass-runtime.XXXXXX")
program=
cleanup() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    remove_demo_prefix
    rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT

failures=()
fail() {
    echo "FAIL: $*"
    failures+=("$1")
}

make_demo_prefix "$linux_build"

# The entries looked at, and what the Linux build draws for each.
entry_start=0       # the ringed planet: run-length, both remap ranges
entry_step_key=1    # a cube frame, after Page Down (the next entry)
entry_step_button=2 # the next cube frame, after a click on Step Up
entry_plain=246     # the sunset, a plain picture
entry_typed=247     # the airship: run-length, both remap ranges, larger than the view
WINEPREFIX="$demo" "$linux_build/tests/windows/view-match" render \
    $entry_start $entry_step_key $entry_step_button $entry_plain $entry_typed "$out"

# Starts the program and waits for a window named $1; retries once when Wine started
# nothing at all (no window and not one line of output).
start_program() {
    local title=$1 log=$2 try
    for try in 1 2; do
        wine "$exe" >"$log" 2>&1 &
        program=$!
        wait_for_window "$title" "$program" 300 && return 0
        kill "$program" 2>/dev/null || true
        wait "$program" 2>/dev/null || true
        program=
        if [ "$try" = 1 ] && [ ! -s "$log" ]; then
            echo "(wine showed nothing and said nothing: trying once more)"
            continue
        fi
        break
    done
    echo "no window named '$title' appeared; the program said:"
    sed 's/^/    /' "$log"
    return 1
}

# Ends the program and waits until its windows are gone (Wine's server and its services
# stay up for the next start).
stop_program() {
    [ -n "$program" ] || return 0
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    program=
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^(Spriteglass|Information|About|Keyboard Shortcuts)$' >/dev/null 2>&1 \
            || return 0
        sleep 0.1
    done
}

# Takes a screenshot of the whole screen and looks for entry $1's view in it. Sets
# view_x/view_y to where it stands.
expect_view() {
    local entry=$1 what=$2 shot="$out/shot-$2.png" at _
    for _ in $(seq 25); do
        sleep 0.2
        import -window root "$shot"
        if at=$("$linux_build/tests/windows/view-match" find "$shot" "$out/view-$entry.png"); then
            read -r view_x view_y <<<"$at"
            echo "ok: $what shows entry $entry as the Linux build draws it (view at $view_x,$view_y)"
            return 0
        fi
    done
    fail "$what" "the view does not show entry $entry as the Linux build draws it; see $shot"
    return 1
}

# Clicks at a point of the main window's client area (the area below the menu bar); the
# view's top-left corner is at (10, 2) in it.
click_client() {
    xdotool mousemove "$((view_x - 10 + $1))" "$((view_y - 2 + $2))" click 1
}

# Presses keys ($2...) in the main window and waits for a visible window named $1; sets
# found to it.
wait_for_named_window() {
    local title=$1
    shift
    xdotool key --window "$window" "$@"
    found=
    for _ in $(seq 50); do
        found=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
        [ -n "$found" ] && sleep 0.5 && return 0
        sleep 0.1
    done
    return 1
}

echo "== the window on the demo installation"
if start_program Spriteglass "$out/program.log"; then
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    if expect_view $entry_start start-up; then
        xdotool key --window "$window" Next
        expect_view $entry_step_key step-key || true
        click_client $((328 + 11)) $((24 + 11)) # Step Up
        expect_view $entry_step_button step-button || true
        # The index field: the cursor to its first position, then five digits over the old.
        click_client $((304 + 10)) 10
        xdotool key --window "$window" Home
        xdotool type --window "$window" --delay 50 "$(printf '%05d' $entry_plain)"
        expect_view $entry_plain typed-plain || true
        xdotool key --window "$window" Home
        xdotool type --window "$window" --delay 50 "$(printf '%05d' $entry_typed)"
        expect_view $entry_typed typed-run-length || true
        import -window root "$out/shot-window.png"
        # The information panel and the About box, to be looked at: their texts must fit.
        xdotool key --window "$window" alt+v i
        sleep 0.5
        import -window root "$out/shot-index-info.png"
        # Help's first item is Keyboard Shortcuts, then About.
        if wait_for_named_window "Keyboard Shortcuts" alt+h Return; then
            import -window root "$out/shot-keys.png"
            echo "ok: Help > Keyboard Shortcuts opened its window; see $out/shot-keys.png"
            xdotool key --window "$found" Escape
        else
            fail keys "Help > Keyboard Shortcuts showed no window"
        fi
        if wait_for_named_window About alt+h Down Return; then
            import -window root "$out/shot-about.png"
            echo "ok: Help > About opened the About box; see $out/shot-about.png"
        else
            fail about "Help > About showed no About box"
        fi
    fi
    stop_program
else
    fail start-up "the window did not appear"
fi

# The layout's positions are fixed: with the fonts a Windows program gets (the offscreen
# platform has none), every label's text must fit its place in both windows.
echo "== the labels' texts with the Windows platform's fonts"
for check in MainStartupTest:LabelsClearOfOtherControls AboutTest:labelsFitTheirPanel; do
    log="$out/${check%%:*}.txt"
    if timeout 120 wine "$windows_build/tests/ui/${check%%:*}.exe" "${check#*:}" -platform windows \
        -o "Z:$log,txt" >/dev/null 2>&1 && grep -qE '^Totals: [1-9][0-9]* passed, 0 failed, 0 skipped' "$log"; then
        echo "ok: ${check/:/::}"
    else
        cat "$log" 2>/dev/null || true
        fail "${check%%:*}" "${check/:/::} did not pass with the windows platform"
    fi
done

# A whole session, with the shell's own folder picker cancelled and then used, on the
# windows platform: nothing in the user's profile or registry may change, and the user's
# QtProject settings (where Qt's own file dialog would keep its state) hold no key. The test
# prints what the session wrote.
echo "== a whole session writes nothing"
log="$out/SessionWritesNothingTest.txt"
if timeout 300 wine "$windows_build/tests/ui/SessionWritesNothingTest.exe" -platform windows \
    -o "Z:$log,txt" >/dev/null 2>&1 && grep -qE '^Totals: [1-9][0-9]* passed, 0 failed, 0 skipped' "$log"; then
    sed -n 's/^QINFO *: [^ ]* /    /p' "$log"
    echo "ok: SessionWritesNothingTest"
else
    cat "$log" 2>/dev/null || true
    fail SessionWritesNothingTest "the whole session wrote into the profile or the registry, or did not run"
fi

echo "== start-up without the game's key"
wine reg delete "$game_key" /reg:32 /f >/dev/null
if start_program Information "$out/program-no-key.log"; then
    sleep 0.5
    import -window root "$out/shot-no-key.png"
    echo "ok: the Information box appeared; see $out/shot-no-key.png"
    stop_program
else
    fail no-key "no Information box"
fi

# No key, but the game's folder where GOG's installer puts it: the sprites are on screen.
echo "== start-up without the game's key, the game in C:\\GOG Games"
mkdir -p "$WINEPREFIX/drive_c/GOG Games"
cp -r "$demo/drive_c/Games/RollerCoaster Tycoon" \
    "$WINEPREFIX/drive_c/GOG Games/RollerCoaster Tycoon Deluxe"
if start_program Spriteglass "$out/program-gog-folder.log"; then
    expect_view $entry_start gog-folder || true
    stop_program
else
    fail gog-folder "the window did not appear"
fi

if [ ${#failures[@]} -gt 0 ]; then
    echo "FAILED under Wine: ${failures[*]} (screenshots in $out)" >&2
    exit 1
fi
echo "The Windows program's window passed under Wine (screenshots in $out)."
