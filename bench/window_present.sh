#!/bin/sh
# The window's present on a virtual display of its own (Xvfb, software OpenGL), at the size a
# desktop of 1920 × 1200 gives the window at start.
# Usage: bench/window_present.sh BUILD_DIR [benchmark options]   (needs xvfb, x11-utils)
set -eu
build=${1:?usage: window_present.sh BUILD_DIR [benchmark options]}
shift
. "$(dirname "$0")/../tools/virtual_display.sh"
start_virtual_display 1920x1200x24
SDL_AUDIODRIVER=dummy "$build/bench/bigdeal_window_bench" "$@"
