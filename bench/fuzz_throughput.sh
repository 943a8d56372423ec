#!/bin/sh
# Inputs a second of each fuzz target, from its saved corpus with a fixed seed, for each fuzz
# build named, taking turns so that every build sees the same load on the machine.
# Usage: bench/fuzz_throughput.sh BUILD_DIR... (fuzz preset builds; BIGDEAL_FUZZ_SECONDS, 20)
set -eu
[ "$#" -gt 0 ] || { echo "usage: bench/fuzz_throughput.sh BUILD_DIR..." >&2; exit 2; }
source=$(cd "$(dirname "$0")/.." && pwd)
seconds=${BIGDEAL_FUZZ_SECONDS:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for fuzzer in "$1"/fuzz/*_fuzz; do
    name=$(basename "$fuzzer" _fuzz)
    for build in "$@"; do
        rm -rf "$work/corpus" && mkdir "$work/corpus"
        cp -r "$source/fuzz/corpus/$name/." "$work/corpus/"
        dict=""
        [ -f "$source/fuzz/$name.dict" ] && dict="-dict=$source/fuzz/$name.dict"
        # shellcheck disable=SC2086  # no dictionary is no argument
        "$build/fuzz/${name}_fuzz" $dict -seed=1 -max_total_time="$seconds" \
            -print_final_stats=1 "$work/corpus" >"$work/log" 2>&1 || true
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log")
        printf '%-12s %8s inputs/s  %s\n' "$name" "${rate:-?}" "$build"
    done
done
