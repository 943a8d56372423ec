#!/usr/bin/env bash
# The Debian package as a new user meets it. .ci/run runs this in a brand-new Debian root as an
# ordinary user with sudo:
#   ../shared/tools/fresh-debian --user tests/package/check_package.sh
# It builds the package with ./setup.sh package and checks it with lintian and the desktop's
# validators; then it removes every package that building installed, so that apt has to bring
# each library the game needs by itself; it installs the package with apt, plays a golden game,
# finds the manual page and the desktop entry, removes the package with apt and finds no file of
# it left, nor any other change once the libraries apt brought are purged as well. It installs
# and removes packages system-wide: run it only in a throwaway root.
set -euo pipefail
cd "$(dirname "$0")/../.."

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
apt_get() { as_root env DEBIAN_FRONTEND=noninteractive apt-get -y -qq "$@" >/dev/null; }
installed_packages() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '/^ii/ {print $2}' | sort; }
is_elf() { [ -f "$1" ] && [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = '177ELF' ]; }
fail() {
    echo "package check: $*" >&2
    exit 1
}

if dpkg-query -W -f='${Status}' bigdeal 2>/dev/null | grep -q 'install ok installed'; then
    fail "bigdeal is installed already; run this in a throwaway root (see its first lines)"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Build and look at the package itself.
installed_packages >"$work/packages-at-start"
./setup.sh package
debs=(build/package/bigdeal_*.deb)
[ "${#debs[@]}" -eq 1 ] || fail "expected one build/package/bigdeal_*.deb, found ${debs[*]}"
deb=${debs[0]}
changes=(build/package/bigdeal_*.changes)
apt_get install lintian appstream desktop-file-utils
# Both packages, the game and its debug symbols; lintian prints every tag it finds.
lintian --fail-on error,warning --display-level '>=pedantic' --display-experimental "${changes[0]}"
echo "package check: lintian passed"
mkdir "$work/contents"
dpkg-deb -x "$deb" "$work/contents"
modules=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/bigdeal
for file in usr/games/bigdeal "$modules/window.so" "$modules/terminal.so" \
    usr/share/applications/bigdeal.desktop \
    usr/share/icons/hicolor/scalable/apps/bigdeal.svg \
    usr/share/icons/hicolor/48x48/apps/bigdeal.png \
    usr/share/icons/hicolor/256x256/apps/bigdeal.png \
    usr/share/man/man6/bigdeal.6.gz usr/share/doc/bigdeal/copyright; do
    [ -f "$work/contents/$file" ] || fail "the package lacks /$file"
done
metainfo=("$work"/contents/usr/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "the package holds no metainfo in /usr/share/metainfo"
# Offline: the screenshots' addresses are checked for their form only.
appstreamcli validate --no-net "${metainfo[@]}"
desktop-file-validate "$work/contents/usr/share/applications/bigdeal.desktop"
while IFS= read -r -d '' file; do
    if is_elf "$file"; then
        if readelf -S "$file" | grep -q '\.debug_'; then
            fail "/${file#"$work"/contents/} keeps its debug symbols"
        fi
        echo "package check: /${file#"$work"/contents/} is stripped"
    fi
done < <(find "$work/contents" -type f -print0)
grep -q 'Copyright (c) 2026 the bigdeal authors' LICENSE || fail "LICENSE names no copyright"
grep -q '^License: Expat' "$work/contents/usr/share/doc/bigdeal/copyright" ||
    fail "the copyright file does not name bigdeal's licence"
for font in Uni2-VGA8 FullGreek-VGA8 Uni2-VGA14 FullCyrSlav-VGA14 FullGreek-VGA14 \
    'Dmitry Bolkhovityanov'; do
    grep -q "$font" "$work/contents/usr/share/doc/bigdeal/copyright" ||
        fail "the copyright file does not name the font source $font"
done

# Back to the packages the root started with, so that nothing the game needs is there yet.
installed_packages >"$work/packages-built"
mapfile -t for_building < <(comm -13 "$work/packages-at-start" "$work/packages-built")
[ "${#for_building[@]}" -eq 0 ] || apt_get purge "${for_building[@]}"
apt_get autoremove --purge
installed_packages >"$work/packages-purged"
cmp -s "$work/packages-at-start" "$work/packages-purged" ||
    fail "purging what building installed left: $(comm -13 "$work/packages-at-start" "$work/packages-purged" | tr '\n' ' ')"

# The tools of the checks below come first, so that the root's files are listed with them.
apt_get install man-db desktop-file-utils
snapshot() {
    # Every path of the root but the mounts, the temporary folders and this user's home, where
    # the project and its build lie.
    as_root find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o \
        -path /var/tmp -o -path "$HOME" \) -prune -o -print | sort
}
snapshot >"$work/files-before"
installed_packages >"$work/packages-before"

as_root env DEBIAN_FRONTEND=noninteractive apt install -y "./$deb"
installed_packages >"$work/packages-installed"
echo "package check: apt installed $(comm -13 "$work/packages-before" "$work/packages-installed" | tr '\n' ' ')"

# Each program and module of the package finds every library it links.
while IFS= read -r file; do
    is_elf "$file" || continue
    missing=$(ldd "$file" | grep 'not found' || true)
    [ -z "$missing" ] || fail "$file does not find: $missing"
done < <(dpkg-query -L bigdeal)

[ "$(command -v bigdeal)" = /usr/games/bigdeal ] || fail "bigdeal is not found on the PATH"
game=tests/golden/games/envelope-lost
bigdeal --headless --time "$(cat "$game/time")" --dump "$work/dumps" <"$game/keys" >/dev/null ||
    fail "bigdeal --headless did not play $game to its end with status 0"
diff -r -x '*.png' -x pixels.txt "$game/expected" "$work/dumps" >/dev/null ||
    fail "the installed bigdeal's screens of $game differ from the expected ones"
echo "package check: the installed bigdeal played $game"
# A Wayland display that is not there: the program loads its window module, which starts SDL,
# finds no desktop and says so (the program's own messages on a module that does not load say
# "reinstall bigdeal"). The time limit only keeps a window that did open from waiting forever.
if env -u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=/nonexistent/wayland-0 \
    timeout 60 bigdeal --window </dev/null 2>"$work/window-error"; then
    fail "bigdeal --window without a desktop ended with status 0"
fi
grep -q 'no desktop display answers' "$work/window-error" ||
    fail "the installed bigdeal did not load its window module: $(cat "$work/window-error")"
echo "package check: the installed bigdeal loads its window module"
# Output into a pipe: the terminal module, once loaded, finds no terminal there and says so.
if bigdeal --terminal </dev/null 2>"$work/terminal-error" | cat >/dev/null; then
    fail "bigdeal --terminal without a terminal ended with status 0"
fi
grep -q 'standard output is not a terminal' "$work/terminal-error" ||
    fail "the installed bigdeal did not load its terminal module: $(cat "$work/terminal-error")"
echo "package check: the installed bigdeal loads its terminal module"
man -w bigdeal | grep -qx '/usr/share/man/man6/bigdeal.6.gz' ||
    fail "man -w bigdeal does not find the manual page"
desktop-file-validate /usr/share/applications/bigdeal.desktop
echo "package check: man finds the manual page, the desktop entry is valid"

dpkg-query -L bigdeal | grep -vx /. | sort >"$work/files-of-bigdeal"
as_root env DEBIAN_FRONTEND=noninteractive apt remove -y bigdeal
# Every path of the package goes, but for the folders that were there before it.
while IFS= read -r path; do
    if [ -e "$path" ] || [ -L "$path" ]; then
        grep -qxF "$path" "$work/files-before" || fail "apt remove bigdeal left $path"
    fi
done <"$work/files-of-bigdeal"

# And the whole root is as it was once the libraries that apt brought are purged too, but for
# apt's and dpkg's own records, logs and caches, and the indexes that man-db rebuilds.
installed_packages >"$work/packages-after"
mapfile -t brought < <(comm -13 "$work/packages-before" "$work/packages-after")
[ "${#brought[@]}" -eq 0 ] || apt_get purge --autoremove "${brought[@]}"
snapshot >"$work/files-after"
bookkeeping='^/(var/lib/(dpkg|apt)|var/cache/(apt|debconf|ldconfig|man)|var/log)(/|$)|^/etc/ld\.so\.cache$'
comm -3 "$work/files-before" "$work/files-after" | sed 's/^\t//' | sort |
    { grep -Ev "$bookkeeping" || true; } >"$work/changed"
[ ! -s "$work/changed" ] || fail "the root's files differ from before the installation:
$(cat "$work/changed")"
echo "package check: apt remove bigdeal left no file of it; passed in ${SECONDS}s"
