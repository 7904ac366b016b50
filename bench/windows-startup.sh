#!/usr/bin/env bash
# Start-up time of the Windows program under Wine beside the Linux program, both on one
# X server (Xvfb) and on the demo installation, started in turns: from the start of the
# process until its main window is on the screen, median of several fresh starts.
#   bench/windows-startup.sh build/windows-cross build/release [STARTS]
# Wine's server is started once beforehand and kept, as on a desktop where Wine already
# runs; the first start of each side is a warm-up and not counted.
set -euo pipefail

# shellcheck source=../tests/windows/wine-demo-prefix.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/windows/wine-demo-prefix.sh"
run_under_xvfb "$@"

windows_build=$(cd "${1:?usage: $0 WINDOWS_BUILD_DIR LINUX_BUILD_DIR [STARTS]}" && pwd)
linux_build=$(cd "${2:?usage: $0 WINDOWS_BUILD_DIR LINUX_BUILD_DIR [STARTS]}" && pwd)
starts=${3:-9}

trap remove_demo_prefix EXIT
make_demo_prefix "$linux_build" >/dev/null

# Milliseconds from starting "$@" until a visible window named Spriteglass exists.
time_start() {
    local begin end pid
    begin=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name '^Spriteglass$' >/dev/null 2>&1; do
        sleep 0.005
    done
    end=$(date +%s%N)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    while xdotool search --name '^Spriteglass$' >/dev/null 2>&1; do sleep 0.01; done
    echo $(((end - begin) / 1000000))
}

median() { tr ' ' '\n' | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

linux=() windows=()
WINEPREFIX="$demo" time_start "$linux_build/spriteglass" >/dev/null
time_start wine "$windows_build/spriteglass.exe" >/dev/null
for _ in $(seq "$starts"); do
    linux+=("$(WINEPREFIX="$demo" time_start "$linux_build/spriteglass")")
    windows+=("$(time_start wine "$windows_build/spriteglass.exe")")
done
linux_median=$(echo "${linux[*]}" | median)
windows_median=$(echo "${windows[*]}" | median)
echo "Linux program under Xvfb, ms to its window:   ${linux[*]} (median $linux_median)"
echo "Windows program under Wine, ms to its window: ${windows[*]} (median $windows_median)"
awk -v w="$windows_median" -v l="$linux_median" 'BEGIN { printf "Wine / Linux: %.2fx\n", w / l }'
