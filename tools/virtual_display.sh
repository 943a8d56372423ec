# Sourced by the measuring scripts: starts an X server of its own (Xvfb) with one screen of
# the size given, exports DISPLAY for it once it answers, and stops it when the script exits.
# Usage: . tools/virtual_display.sh; start_virtual_display 1920x1200x24   (needs xvfb, x11-utils)
start_virtual_display() {
    display_ready=$(mktemp)
    Xvfb -displayfd 4 -screen 0 "$1" -nolisten tcp 4>"$display_ready" 2>/dev/null &
    display_server=$!
    trap 'kill "$display_server" 2>/dev/null; rm -f "$display_ready"' EXIT
    for _ in $(seq 50); do [ -s "$display_ready" ] && break; sleep 0.1; done
    DISPLAY=":$(head -n1 "$display_ready")"
    export DISPLAY
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}
