#!/usr/bin/env bash
# Makes every picture in docs/: builds the viewer and the demo installation's writer, writes
# the demo installation to a temporary folder and takes each picture of the viewer on it
# under Xvfb. `./run pictures` installs the Debian packages first and runs this.
#
#   docs/make-pictures.sh [name...]           only the pictures named (docs/<name>.png); default all
#   docs/make-pictures.sh --check [name...]   take them, but only compare each with the one in
#                                             docs/, byte for byte; fails when one differs
#
# The viewer is the release preset's, or SPRITEGLASS_PRESET's (CI takes its ci build).
#
# On machines with the same Debian packages the pictures come out byte for byte the same: a
# screen of fixed size, depth and DPI, only the fonts of the packages ./run installs (DejaVu
# and Liberation) with fixed rendering settings, and a viewer started with nothing of the
# caller's environment. That environment has a HOME and XDG folders of its own in the
# temporary folder, so nothing is written into the user's home or settings (fontconfig's
# cache included). optipng makes the PNGs small and leaves out their metadata (timestamps).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# ---- The pictures ---------------------------------------------------------------------
#
# Each picture docs/<name>.png is made by the function shot_<name> (a hyphen in the name is
# an underscore in the function's), listed here. A shot starts on a viewer just opened on
# the demo installation (entry 0, the main window "Spriteglass" not focused, the mouse over
# no window) and ends by saving $1 with save_window or save_around; between them it can use
# show_entry, focus, press and point_into (below). A menu item is chosen by its keys:
# `focus Spriteglass; press alt+v m` opens the magnifier.
PICTURES=(screenshot magnifier playback contact-sheet folder-dialog comparison)

# The main window as it opens, on entry 0.
shot_screenshot() {
    save_window "$1" Spriteglass
}

# The magnifier beside the main window, on entry 231 (a 32 x 32 icon), with the mouse over
# one of its pixels for the readout line.
shot_magnifier() {
    show_entry 231
    press F2
    point_into Magnifier 20 -10
    save_around "$1" Spriteglass Magnifier
}

# The magnifier on the run of the bouncing ball (16 frames from entry 66) with the ghost of
# the previous frame, on a fixed frame: the first "." begins the run paused and each one
# steps a frame, so that the frame shown does not depend on how fast the machine is.
shot_playback() {
    show_entry 66
    press F2
    focus Magnifier
    press alt+r ctrl+a
    xdotool type --delay 60 16
    press Tab alt+g
    press period period period period period period
    save_around "$1" Spriteglass Magnifier
}

# The contact sheet beside the main window on entry 248, scrolled down a notch by the wheel,
# the mouse then off both windows.
shot_contact_sheet() {
    local x y width height
    show_entry 248
    press F3
    point_into "Contact Sheet" 0 0
    xdotool click 5
    settle_events
    find_window Spriteglass
    read -r x y width height < <(geometry "$window")
    xdotool mousemove $((x + width / 2)) $((y + height + 40))
    settle_events
    save_around "$1" Spriteglass "Contact Sheet"
}

# The folder dialog on the demo game's folder, reached through a link in the home and typed
# as "~/Games/RollerCoaster Tycoon" below the Home place (so that no temporary folder's name
# is in the picture),
# with the user's folders of the home among the places, the verdict line under the tree and
# the completions put away.
shot_folder_dialog() {
    mkdir -p "$work/home/.config" "$work/home/Games" "$work/home/Desktop" "$work/home/Documents"
    printf 'XDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_DOCUMENTS_DIR="$HOME/Documents"\n' \
        >"$work/home/.config/user-dirs.dirs"
    ln -sfn "$work/demo-install/drive_c/Games/RollerCoaster Tycoon" \
        "$work/home/Games/RollerCoaster Tycoon"
    focus Spriteglass
    press ctrl+o
    focus "Open Game Folder"
    # Home, the first of the places, so that the tree shows the home's folders only.
    point_into "Open Game Folder" -260 -167
    xdotool click 1
    settle_events
    # Into the tree (below its rows), then to Games by typing its name, open it and go down
    # to the game's folder: the path field and the verdict follow the tree, and no completion
    # pops up.
    point_into "Open Game Folder" 100 -20
    xdotool click 1
    settle_events
    xdotool type --delay 60 "Games"
    press Right
    settle_events
    press Down
    settle_events
    sleep 1
    save_window "$1" "Open Game Folder"
}

# The contact sheet at its smallest cells on entry 230, compared with another release of the
# demo set (make-demo-install --altered: every 23rd image with a pixel changed, every 37th
# moved, the last 20 entries left out), chosen through File > Compare With Folder and the
# folder dialog's path field, once the comparison has reached every entry.
shot_comparison() {
    show_entry 230
    press F3
    focus "Contact Sheet"
    press alt+s Home
    settle_events
    focus Spriteglass
    press alt+f m
    focus "Open Game Folder"
    press ctrl+l ctrl+a
    xdotool type --delay 20 "$work/other-release/drive_c/Games/RollerCoaster Tycoon"
    press Return
    sleep 2
    settle_events
    save_around "$1" Spriteglass "Contact Sheet"
}

# ---- The screen -------------------------------------------------------------------------

SCREEN=1280x800x24
DPI=96
# Black around the windows in a picture of the screen.
ROOT_COLOUR=-br
# Pixels of the screen kept around the windows that save_around takes.
MARGIN=4

# ---- Helpers for the shots ------------------------------------------------------------

# Sets $window to the id of the viewer's visible window titled exactly $1, waiting for it
# to appear.
find_window() {
    wait_for_window "$1" "$viewer" || fail "no window '$1' to take"
}

# Gives the keyboard to the viewer's window titled $1.
focus() {
    find_window "$1"
    xdotool windowfocus --sync "$window"
    settle_events
}

# Takes the keyboard from every window: a window without it draws no blinking caret.
# (save_window and save_around call this before they capture.)
unfocus() {
    local root
    root=$(xdotool search --maxdepth 0 --name '' | head -n 1)
    xdotool windowfocus --sync "$root"
    settle_events
}

# Presses the keys $@ (xdotool's names: F2, alt+v, Page_Down) in the focused window.
press() {
    xdotool key --delay 60 "$@"
    settle_events
}

# Shows entry $1 in the main window, typed into its index field (which has the focus when
# the window opens).
show_entry() {
    focus Spriteglass
    press Home
    xdotool type --delay 60 "$(printf %05d "$1")"
    settle_events
}

# Moves the mouse to $2, $3 pixels from the middle of the window titled $1.
point_into() {
    local x y width height
    find_window "$1"
    read -r x y width height < <(geometry "$window")
    xdotool mousemove $((x + width / 2 + $2)) $((y + height / 2 + $3))
    settle_events
}

# Saves the window titled $2 to $1.
save_window() {
    find_window "$2"
    save_still "$1" -window "$window"
}

# Saves to $1 the part of the screen that holds the windows titled $2, $3... and $MARGIN
# pixels around them.
save_around() {
    local out=$1 left=100000 top=100000 right=0 bottom=0 title x y width height
    shift
    for title in "$@"; do
        find_window "$title"
        read -r x y width height < <(geometry "$window")
        left=$((x < left ? x : left))
        top=$((y < top ? y : top))
        right=$((x + width > right ? x + width : right))
        bottom=$((y + height > bottom ? y + height : bottom))
    done
    left=$((left - MARGIN)) top=$((top - MARGIN)) right=$((right + MARGIN)) bottom=$((bottom + MARGIN))
    save_still "$out" -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage
}

# ---- The machinery ----------------------------------------------------------------------

fail() {
    echo "make-pictures: $*" >&2
    exit 1
}

# Prints the left, top, width and height of the window $1 (an id), on one line.
geometry() {
    xdotool getwindowgeometry --shell "$1" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=//p' | paste -sd ' '
}

# Gives the viewer time to handle what it was sent and to paint.
settle_events() {
    sleep 0.3
}

# Saves what `import $2...` captures to $1 once three captures in a row are the same: the
# windows have finished painting. The keyboard is taken away first, so that no caret blinks
# in the picture.
save_still() {
    local out=$1 try same=0 current previous=
    shift
    unfocus
    for try in $(seq 30); do
        current=$work/try-$((try % 2)).png
        import "$@" "$current"
        if [ -n "$previous" ] && compare -metric AE "$previous" "$current" null: 2>/dev/null; then
            same=$((same + 1))
        else
            same=0
        fi
        if [ $same -eq 2 ]; then
            cp "$current" "$out"
            return 0
        fi
        previous=$current
        sleep 0.2
    done
    fail "the picture for ${out##*/} was still changing after 30 captures"
}

# The viewer's environment: nothing of the caller's, a home and XDG folders of its own, the
# fonts of fonts.conf only.
start_viewer() {
    env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
        HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
        XDG_DATA_HOME="$work/home/.local/share" XDG_STATE_HOME="$work/home/.local/state" \
        XDG_RUNTIME_DIR="$work/runtime" FONTCONFIG_FILE="$work/fonts.conf" \
        WINEPREFIX="$work/demo-install" "build/$preset/spriteglass" >>"$work/viewer.log" 2>&1 &
    viewer=$!
}

stop_viewer() {
    kill "$viewer" 2>/dev/null || fail "the viewer ended during the shot (its output: $work/viewer.log)"
    wait "$viewer" 2>/dev/null || true
    viewer=
}

# Only the fonts of fonts-dejavu-core and fonts-liberation (fonts-dejavu-extra, when
# installed, adds faces to the same folder, and they are left out), rendered as Debian's
# defaults render them (grey antialiasing, slight hinting), and the generic families that Qt
# asks for pointed at them.
write_fonts_conf() {
    local files
    dpkg-query -W fonts-dejavu-core fonts-liberation >/dev/null 2>&1 \
        || fail "fonts-dejavu-core and fonts-liberation are not both installed (./run pictures installs them)"
    mapfile -t files < <(dpkg -L fonts-dejavu-core fonts-liberation | grep -E '\.(ttf|otf)$')
    cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/truetype/liberation</dir>
  <cachedir>$work/home/.cache/fontconfig</cachedir>
  <selectfont>
    <rejectfont><glob>*</glob></rejectfont>
    <acceptfont>
$(printf '      <glob>%s</glob>\n' "${files[@]}")
    </acceptfont>
  </selectfont>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>Sans Serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias binding="same"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
  </match>
</fontconfig>
EOF
}

start_screen() {
    local display_file=$work/display
    Xvfb -displayfd 3 -screen 0 "$SCREEN" -dpi "$DPI" "$ROOT_COLOUR" -nolisten tcp -noreset \
        3>"$display_file" 2>"$work/xvfb.log" &
    screen_pid=$!
    for _ in $(seq 100); do
        [ -s "$display_file" ] && break
        kill -0 "$screen_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.1
    done
    [ -s "$display_file" ] || fail "Xvfb gave no display within 10 s"
    DISPLAY=":$(cat "$display_file")"
    export DISPLAY
    unset XAUTHORITY
}

cleanup() {
    [ -z "${viewer:-}" ] || kill "$viewer" 2>/dev/null || true
    [ -z "${screen_pid:-}" ] || kill "$screen_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}

main() {
    local name shot check=false status=0
    if [ "${1:-}" = --check ]; then
        check=true
        shift
    fi
    local names=("$@")
    [ ${#names[@]} -gt 0 ] || names=("${PICTURES[@]}")
    for name in "${names[@]}"; do
        declare -F "shot_${name//-/_}" >/dev/null \
            || fail "no picture '$name' (the pictures: ${PICTURES[*]})"
    done
    for tool in Xvfb xdotool import compare optipng; do
        command -v "$tool" >/dev/null || fail "$tool is missing (./run pictures installs it)"
    done

    preset=${SPRITEGLASS_PRESET:-release}
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --target spriteglass make-demo-install

    # A fixed folder, not a fresh temporary name: the folder dialog's picture shows the paths
    # under it, and two runs must give the same bytes.
    work=/tmp/spriteglass-pictures
    # Another clone's run on this machine waits for this one instead of clearing its folder.
    exec 9>"$work.lock"
    flock 9
    rm -rf "$work"
    mkdir -p "$work"
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    mkdir -p "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    "build/$preset/tools/make-demo-install" "$work/demo-install" >/dev/null
    "build/$preset/tools/make-demo-install" --altered "$work/other-release" >/dev/null
    write_fonts_conf
    source tools/window-capture.sh
    start_screen

    for name in "${names[@]}"; do
        shot=$work/$name.png
        start_viewer
        find_window Spriteglass
        # The mouse in a corner, over no window.
        xdotool mousemove 0 0
        "shot_${name//-/_}" "$shot"
        stop_viewer
        optipng -quiet -o7 -strip all "$shot"
        if ! $check; then
            cp "$shot" "docs/$name.png"
            echo "docs/$name.png: $(identify -format '%w x %h' "$shot"), $(stat -c %s "$shot") bytes"
        elif cmp -s "$shot" "docs/$name.png"; then
            echo "docs/$name.png: the same bytes as the code makes it"
        else
            mkdir -p build/pictures
            cp "$shot" "build/pictures/$name.png"
            echo "docs/$name.png: not what the code makes (that is in build/pictures/$name.png;" \
                "./run pictures $name remakes it)" >&2
            status=1
        fi
    done
    return $status
}

main "$@"
