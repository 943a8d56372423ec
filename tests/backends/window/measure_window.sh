#!/bin/sh
# Measures the window host on a virtual display of its own: start-up to the first picture, key
# to picture, and the processor used while the show waits for a key.
# Usage: tests/backends/window/measure_window.sh BUILD_DIR   (needs xvfb, x11-utils, xdotool)
set -eu
build=${1:?usage: measure_window.sh BUILD_DIR}
. "$(dirname "$0")/../../../tools/virtual_display.sh"
start_virtual_display 1920x1200x24
export SDL_AUDIODRIVER=dummy

"$build/tests/backends/window/bigdeal_window_latency"

"$build/src/bigdeal" --window --time 12:00:00.00 >/dev/null 2>&1 &
game=$!
sleep 1.5
ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
before=$(ticks)
sleep 3
after=$(ticks)
kill "$game"
wait "$game" || true
hz=$(getconf CLK_TCK)
awk -v used=$((after - before)) -v hz="$hz" \
    'BEGIN { printf "processor at a key-wait: %.2f %% of a core over 3 s\n", 100 * used / hz / 3 }'
