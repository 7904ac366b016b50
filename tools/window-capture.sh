# Sourced by the scripts that start the viewer on an X server (Xvfb) and look at its window:
# ./run demo, docs/make-pictures.sh, tests/package/check-installed.sh and the Wine window
# tests. Needs xdotool and ImageMagick's import.

# Waits until a visible window titled exactly $1 exists, for at most $3 tenths of a second
# (default 100), and sets $window to its id. Returns 1, saying why, when the process $2
# ended first (its exit status is then in $program_status) or when no such window appeared.
wait_for_window() {
    local title=$1 pid=$2 tries=${3:-100} id
    program_status=
    for _ in $(seq "$tries"); do
        id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            window=$id
            return 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            program_status=0
            wait "$pid" 2>/dev/null || program_status=$?
            echo "the program ended (exit status $program_status) before a window named '$title' appeared" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "no window named '$title' appeared within $((tries / 10)) s" >&2
    return 1
}

# Saves the window $1 (an id from wait_for_window) to the PNG file $2, once its first paint
# has had time to reach the screen.
capture_window() {
    sleep "${capture_delay:-1}"
    import -window "$1" "$2"
}
