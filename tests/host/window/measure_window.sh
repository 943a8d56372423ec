#!/bin/sh
# Measures the window host on a virtual display of its own: start-up to the first picture, key
# to picture, and the processor used while the show waits for a key.
# Usage: tests/host/window/measure_window.sh BUILD_DIR   (needs xvfb, xdotool)
set -eu
build=${1:?usage: measure_window.sh BUILD_DIR}
ready=$(mktemp)
Xvfb -displayfd 4 -screen 0 1920x1200x24 -nolisten tcp 4>"$ready" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$ready"' EXIT
for _ in $(seq 50); do [ -s "$ready" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$ready")"
export DISPLAY SDL_AUDIODRIVER=dummy

"$build/tests/host/window/bigdeal_window_latency"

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
