#!/usr/bin/env bash
# Installs what bigdeal needs on Debian, builds it, and then plays or tests.
#   ./setup.sh play [bigdeal options]   build the game alone and start it
#   ./setup.sh test                     build and run every test: the unit and golden tests,
#                                       the same under AddressSanitizer + UBSan, the fuzzers;
#                                       the program also built with clang
#   ./setup.sh web                      build the web page and serve it on 127.0.0.1:8000
#   ./setup.sh package                  build the Debian package build/package/bigdeal_*.deb
set -euo pipefail
cd "$(dirname "$0")"

# The terminal host draws its pictures with libchafa and compresses them for kitty with zlib;
# its tests play in mlterm and xterm, which draw sixels, in kitty, in GNU screen and in st. The
# tests read the films back with giflib, a decoder that did not write them.
# dbus-x11, as a desktop has it, lets the window tests see a message bus that SDL starts.
# The window speaks through speech-dispatcher: its client library's header to build, the
# service itself (with its generic output module) for the tests that listen to it.
play_packages=(build-essential cmake pkg-config libpng-dev libsdl2-dev libchafa-dev zlib1g-dev
               libspeechd-dev)
test_packages=("${play_packages[@]}" googletest libgtest-dev libgmock-dev libbenchmark-dev clang
               libgif-dev libclang-rt-dev xvfb xauth xdotool x11-utils imagemagick tmux mlterm
               xterm kitty screen stterm desktop-file-utils groff appstream dbus-x11 openbox
               weston python3 clang-format clang-tidy git speech-dispatcher)
package_packages=("${play_packages[@]}" debhelper)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "setup: installing ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    fi
}

# The web page: Debian's emscripten (no SDL or libpng ports needed), terser, which minifies
# its scripts, and, for its tests,
# Chromium, Firefox ESR and Node with the browser tests' locked packages.
web_packages=(cmake python3 emscripten node-terser)
browser_test_packages=(chromium firefox-esr)

build_web() {
    install_missing "${web_packages[@]}"
    command -v node >/dev/null || install_missing nodejs
    # Debian's emscripten runs its optimiser on Node with the modules of Debian's own path.
    export NODE_PATH=/usr/share/nodejs
    emcmake cmake --preset web >/dev/null
    cmake --build --preset web -j "$jobs"
}

prepare_browser_tests() {
    build_web
    install_missing "${browser_test_packages[@]}"
    command -v npm >/dev/null || install_missing npm
    (cd tests/web && npm ci --no-audit --no-fund)
}

jobs=$(nproc)
fuzz_seconds=${BIGDEAL_FUZZ_SECONDS:-60}

case "${1:-}" in
    play)
        shift
        install_missing "${play_packages[@]}"
        cmake --preset release >/dev/null
        cmake --build --preset release -j "$jobs"
        exec ./build/release/src/bigdeal "$@"
        ;;
    test)
        install_missing "${test_packages[@]}"
        # Every committed C++ file laid out as the committed .clang-format says.
        git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
        # The page first, so that the ci preset's tests play it in the browser.
        prepare_browser_tests
        cmake --preset ci
        cmake --build --preset ci -j "$jobs"
        # Every C++ file of the build against the committed .clang-tidy; its full output only
        # when it finds something.
        if ! run-clang-tidy -p build/ci -j "$jobs" -quiet "$PWD/(src|tests|fuzz|bench)/" \
            >build/clang-tidy.log 2>&1; then
            grep -E '(error|warning): ' build/clang-tidy.log | sort -u >&2
            echo "setup: clang-tidy found the faults above" >&2
            exit 1
        fi
        ctest --preset ci -j "$jobs"
        # The program once more with clang, whose warnings differ from GCC's.
        cmake --preset clang >/dev/null
        cmake --build --preset clang -j "$jobs"
        cmake --preset sanitize
        cmake --build --preset sanitize -j "$jobs"
        # LeakSanitizer's own tracer (GCC 12's runtime) now and then crashes while it scans the
        # threads of a window program at its exit ("Tracer caught signal 11"), a fault of the
        # runtime, not a leak; a test that fails is run once more, and a real fault fails
        # twice. The ci preset's run above takes no second chance.
        ctest --preset sanitize -j "$jobs" --repeat until-pass:2
        cmake --preset fuzz
        cmake --build --preset fuzz -j "$jobs"
        for fuzzer in build/fuzz/fuzz/*_fuzz; do
            name=$(basename "$fuzzer" _fuzz)
            corpus=$(mktemp -d)
            cp -r "fuzz/corpus/$name/." "$corpus/" 2>/dev/null || true
            dict=()
            [ -f "fuzz/$name.dict" ] && dict=("-dict=fuzz/$name.dict")
            echo "setup: fuzzing $name for ${fuzz_seconds}s"
            # An input that runs for 20 s has hung (a whole show takes a tenth of a second).
            "$fuzzer" "${dict[@]}" -max_total_time="$fuzz_seconds" -timeout=20 \
                -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
            rm -rf "$corpus"
        done
        echo "setup: every test passed"
        ;;
    web)
        build_web
        echo "setup: the page is served on http://127.0.0.1:8000/ (Ctrl+C stops it)"
        exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web
        ;;
    package)
        install_missing "${package_packages[@]}"
        # dpkg-buildpackage builds in a copy of the source (without what .gitignore leaves out),
        # so that the checkout keeps no build files and the package files land beside the copy,
        # in build/package.
        version=$(dpkg-parsechangelog -SVersion)
        out=build/package
        rm -rf "$out"
        mkdir -p "$out/bigdeal-$version"
        tar --exclude=./.git --exclude='./build*' --exclude=./out \
            --exclude=./tests/web/node_modules -cf - . |
            tar -C "$out/bigdeal-$version" -xf -
        (cd "$out/bigdeal-$version" && dpkg-buildpackage --build=binary --no-sign -j"$jobs")
        rm -rf "$out/bigdeal-$version"
        echo "setup: built $out/bigdeal_${version}_$(dpkg --print-architecture).deb"
        ;;
    *)
        echo "usage: ./setup.sh play [bigdeal options] | ./setup.sh test | ./setup.sh web |" \
            "./setup.sh package" >&2
        exit 2
        ;;
esac
