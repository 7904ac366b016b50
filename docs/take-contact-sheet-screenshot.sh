#!/usr/bin/env bash
# Takes docs/contact-sheet.png: the viewer on the demo installation under Xvfb, on an entry,
# with the contact sheet open beside it, scrolled down by a few notches of the mouse wheel
# (so that the rows after the current entry show too). Run from the repository's root after
# a release build (`cmake --build --preset release`).
#   docs/take-contact-sheet-screenshot.sh [entry] [output] [wheel notches]
set -euo pipefail
entry=${1:-248}
out=${2:-docs/contact-sheet.png}
notches=${3:-1}
prefix="$PWD/build/demo-install"
build/release/tools/make-demo-install "$prefix" >/dev/null
export WINEPREFIX="$prefix"
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
    set -e
    source tools/window-capture.sh
    build/release/spriteglass & viewer=$!
    wait_for_window Spriteglass "$viewer"
    main=$window
    sleep 1
    geometry() {
        eval "$(xdotool getwindowgeometry --shell "$1")"
        echo "$X $Y $WIDTH $HEIGHT"
    }
    read -r mx my mw mh < <(geometry "$main")
    # Type the entry into the index field (it takes the focus when clicked), then open the
    # contact sheet with F3.
    xdotool mousemove $((mx + 320)) $((my + 30)) click 1
    sleep 0.3
    xdotool key Home type "$(printf %05d "$1")"
    sleep 0.5
    xdotool key F3
    wait_for_window "Contact Sheet" "$viewer"
    sleep 1.5
    read -r gx gy gw gh < <(geometry "$window")
    xdotool mousemove $((gx + gw / 2)) $((gy + gh / 2))
    for _ in $(seq "$3"); do xdotool click 5; sleep 0.2; done
    # The mouse away from the windows, so that no tooltip comes up.
    xdotool mousemove $((mx + mw / 2)) $((my + mh + 40))
    sleep 0.5
    left=$((mx < gx ? mx : gx)); top=$((my < gy ? my : gy))
    right=$((mx + mw > gx + gw ? mx + mw : gx + gw)); bottom=$((my + mh > gy + gh ? my + mh : gy + gh))
    import -window root -crop $((right - left + 8))x$((bottom - top + 8))+$((left - 4))+$((top - 4)) +repage "$2"
    kill "$viewer"
    wait "$viewer" 2>/dev/null || true' _ "$entry" "$out" "$notches"
echo "Screenshot saved to $out"
