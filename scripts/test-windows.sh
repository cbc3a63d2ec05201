#!/usr/bin/env bash
# The Windows part of the test command: cross-builds zorvan.exe and the test
# programs with mingw-w64, then runs them under Wine in a throwaway Wine
# prefix: the core's tests, the front-end helpers' tests, and the end-to-end
# test of the window on a virtual X display.
#
#   bash scripts/test-windows.sh
#
# Run by scripts/test.sh; runnable alone once scripts/setup.sh has run.
set -euo pipefail
cd "$(dirname "$0")/.."

start=$(date +%s)
fail() {
  echo "windows: FAIL: $*" >&2
  exit 1
}
for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres wine wineboot wineserver Xvfb xdotool; do
  command -v "$tool" > /dev/null || fail "$tool is missing: run bash scripts/setup.sh --tests"
done

echo "== windows: cross-build"
nice cmake --preset windows > /dev/null
nice cmake --build --preset windows

# A Wine prefix of our own, made afresh and removed at the end, whatever
# happens: no earlier run, and no prefix of the person running this, counts.
wine_home=$(mktemp -d)
export WINEPREFIX="$wine_home/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono and no Gecko: nothing here needs .NET or HTML, and their installers
# would ask for a download.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2> /dev/null || true
  wineserver -w 2> /dev/null || true
  rm -rf "$wine_home"
}
trap cleanup EXIT

bash scripts/check-no-fault-hooks.sh build/windows

echo "== windows: Wine prefix"
boot_start=$(date +%s)
if ! DISPLAY= timeout 300 wineboot -i > "$wine_home/wineboot.log" 2>&1; then
  cat "$wine_home/wineboot.log" >&2
  fail "wineboot could not make a Wine prefix within 300 s"
fi
timeout 120 wineserver -w || fail "Wine did not settle after wineboot"
echo "windows: prefix made in $(($(date +%s) - boot_start)) s"

echo "== windows: tests under Wine"
ctest --preset windows -j "$(nproc 2> /dev/null || echo 2)"

echo "windows: done in $(($(date +%s) - start)) s"
