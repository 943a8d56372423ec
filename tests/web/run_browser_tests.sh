#!/bin/sh
# Runs the browser tests when the page is built and both browsers and the npm packages are there;
# otherwise says what is missing and reports the test as skipped (status 77).
cd "$(dirname "$0")" || exit 1
page=${BIGDEAL_PAGE_DIR:-../../build/web}
skip() {
    echo "skipped: $1"
    exit 77
}
[ -f "$page/bigdeal.wasm" ] || skip "no web page in $page (./setup.sh web builds it)"
compiled=$(find ../../src -newer "$page/bigdeal.wasm" \( -name '*.cpp' -o -name '*.h' -o -name '*.js' \))
if [ -n "$compiled" ] || [ ../../src/backends/web/index.html -nt "$page/index.html" ] ||
    [ ../../src/backends/web/service-worker.js -nt "$page/service-worker.js" ]; then
    skip "the web page in $page is older than its sources (./setup.sh web rebuilds it)"
fi
command -v chromium >/dev/null || skip "no chromium (apt-get install chromium)"
[ -x /usr/bin/firefox-esr ] || skip "no firefox-esr (apt-get install firefox-esr)"
for package in playwright-core puppeteer-core axe-core; do
    [ -d "node_modules/$package" ] || skip "no $package (npm ci in tests/web)"
done
exec node --test --test-concurrency=1
