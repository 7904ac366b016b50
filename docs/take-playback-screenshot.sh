#!/usr/bin/env bash
# Takes docs/playback.png: the viewer on the demo installation under Xvfb, with the magnifier
# beside it playing the run of the bouncing ball (16 frames from entry 66) with the ghost of
# the previous frame. Run from the repository's root after a release build
# (`cmake --build --preset release`); BUILD names another build folder.
#   docs/take-playback-screenshot.sh [entry] [frames] [output]
set -euo pipefail
entry=${1:-66}
frames=${2:-16}
out=${3:-docs/playback.png}
build=${BUILD:-build/release}
prefix="$PWD/build/demo-install"
"$build"/tools/make-demo-install "$prefix" >/dev/null
export WINEPREFIX="$prefix"
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
    set -e
    source tools/window-capture.sh
    "$4"/spriteglass & viewer=$!
    wait_for_window Spriteglass "$viewer"
    main=$window
    sleep 1
    geometry() {
        eval "$(xdotool getwindowgeometry --shell "$1")"
        echo "$X $Y $WIDTH $HEIGHT"
    }
    read -r mx my mw mh < <(geometry "$main")
    # Type the entry into the index field (it takes the focus when clicked), then open the
    # magnifier with F2.
    xdotool mousemove $((mx + 320)) $((my + 30)) click 1
    sleep 0.3
    xdotool key Home type "$(printf %05d "$1")"
    sleep 0.5
    xdotool key F2
    wait_for_window Magnifier "$viewer"
    sleep 1
    read -r gx gy gw gh < <(geometry "$window")
    # The number of frames (Alt+R), the ghost (Alt+G), then Play (Alt+P); the mouse away
    # from the canvas.
    xdotool mousemove $((gx + gw - 5)) $((gy + 5))
    xdotool key alt+r ctrl+a type "$2"
    xdotool key Tab alt+g alt+p
    sleep 1.45
    read -r gx gy gw gh < <(geometry "$window")
    left=$((mx < gx ? mx : gx)); top=$((my < gy ? my : gy))
    right=$((mx + mw > gx + gw ? mx + mw : gx + gw)); bottom=$((my + mh > gy + gh ? my + mh : gy + gh))
    import -window root -crop $((right - left + 8))x$((bottom - top + 8))+$((left - 4))+$((top - 4)) +repage "$3"
    kill "$viewer"
    wait "$viewer" 2>/dev/null || true' _ "$entry" "$frames" "$out" "$build"
echo "Screenshot saved to $out"
