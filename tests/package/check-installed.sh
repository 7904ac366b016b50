#!/usr/bin/env bash
# Starts the installed viewer on a freshly written demo installation under Xvfb and checks
# that its window appears and that the view shows a picture: the 261 x 261 view must keep
# the black start-up background in its corners and hold at least 1% of other pixels.
#
#   tests/package/check-installed.sh [program] [make-demo-install] [screenshot]
#
# Defaults: /usr/bin/spriteglass, build/release/tools/make-demo-install and
# build/installed-screenshot.png. On failure the program's output is shown.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

program=${1:-/usr/bin/spriteglass}
generator=${2:-build/release/tools/make-demo-install}
shot=${3:-build/installed-screenshot.png}
for file in "$program" "$generator"; do
    if [ ! -x "$file" ]; then
        echo "FAIL: $file is not an executable program" >&2
        exit 2
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generator" "$work/demo-install"
mkdir -p "$(dirname "$shot")"
rm -f "$shot"

# The program's output goes to a file, shown whenever the check fails.
log=$work/spriteglass.log
status=0
WINEPREFIX="$work/demo-install" xvfb-run -a -s "-screen 0 640x480x24" bash -c '
    set -u
    source tools/window-capture.sh
    program=$1 log=$2 shot=$3
    "$program" >"$log" 2>&1 & viewer=$!
    if ! wait_for_window Spriteglass "$viewer"; then
        kill "$viewer" 2>/dev/null
        echo "FAIL: the window of $program did not appear" >&2
        exit 1
    fi
    if ! capture_window "$window" "$shot"; then
        echo "FAIL: the window could not be captured" >&2
        kill "$viewer"
        exit 1
    fi
    if ! kill "$viewer" 2>/dev/null; then
        echo "FAIL: $program ended while its window was being captured" >&2
        exit 1
    fi
    wait "$viewer" 2>/dev/null || true' _ "$program" "$log" "$shot" || status=$?

show_output() {
    echo "---- output of $program" >&2
    cat "$log" >&2
    echo "----" >&2
}
if [ "$status" -ne 0 ] || [ ! -s "$shot" ]; then
    [ "$status" -ne 0 ] || echo "FAIL: no screenshot was taken" >&2
    show_output
    exit 1
fi

# The capture holds the menu bar over the client area, whose first 270 rows (the
# information panel is hidden at start) begin with the view's panel: the view sits 2 pixels
# in from its top and 10 from the window's left edge.
read -r width height < <(identify -format '%w %h\n' "$shot")
view_top=$((height - 270 + 2))
if [ "$width" -lt 271 ] || [ "$view_top" -lt 2 ]; then
    echo "FAIL: the captured window is ${width} x ${height}, too small to hold the view" >&2
    show_output
    exit 1
fi
view=$work/view.png
convert "$shot" -crop "261x261+10+$view_top" +repage "$view"

corners=$(for point in 0,0 260,0 0,260 260,260; do
    convert "$view" -format "%[hex:u.p{$point}] " info:
done)
drawn=$(convert "$view" -fill white +opaque black -format '%[fx:round(mean*w*h)]' info:)
echo "Window ${width} x ${height}; view corners: $corners; pixels other than the background: $drawn of 68121"
if [ "$corners" != "000000 000000 000000 000000 " ]; then
    echo "FAIL: the view's corners are not its black background: the view is not where it belongs" >&2
    show_output
    exit 1
fi
if [ "$drawn" -lt 681 ]; then
    echo "FAIL: the view is empty: fewer than 1% of its pixels differ from the background" >&2
    show_output
    exit 1
fi
echo "The installed viewer drew the demo installation's entry; screenshot: $shot"
