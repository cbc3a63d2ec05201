#!/usr/bin/env bash
# Takes docs/window-wine.png: zorvan.exe under Wine on a virtual display,
# with the starter base and a short conversation in which it is taught.
# Given a DPI (96, 144...), the display is set to it (LogPixels of the Wine
# prefix) and the picture is docs/window-wine-<DPI>dpi.png: the window with
# the visual styles of Wine's own theme at that scale.
# Given "editor", the picture is docs/editor-win32.png: the knowledge editor
# over the window, with a search typed and a row selected. Given "large",
# it is docs/window-wine-large.png: the window made larger and its font
# size raised twice with Ctrl+plus (125 %).
# Run by hand when the window changes (needs ImageMagick's import).
#
#   bash scripts/windows-screenshot.sh [DPI | editor | large]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
command -v import > /dev/null || { echo "import is missing: apt-get install imagemagick" >&2; exit 1; }

nice cmake --preset windows > /dev/null
nice cmake --build --preset windows --target zorvan_win32 zorvan_probe zorvan_data > /dev/null
probe_exe="$root/build/windows/src/app/win32/zorvan_probe.exe"
export WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
# Room for the window at 144 DPI and more.
screen_size=1600x1200
# shellcheck source=../src/app/win32/e2e/lib.sh
source src/app/win32/e2e/lib.sh

picture="$root/docs/window-wine.png"
mode=${1:-}
if [ "$mode" = editor ]; then
  picture="$root/docs/editor-win32.png"
elif [ "$mode" = large ]; then
  picture="$root/docs/window-wine-large.png"
elif [ -n "$mode" ]; then
  picture="$root/docs/window-wine-${1}dpi.png"
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f > /dev/null 2>&1
  # Read when Wine starts: a fresh start takes the new DPI.
  wineserver -k 2> /dev/null || true
  wineserver -w 2> /dev/null || true
fi

folder="$work/Гомбрик"
mkdir -p "$folder"
cp build/windows/src/app/win32/zorvan.exe build/windows/starter-data/Baza.bzk \
  build/windows/starter-data/Iskluchenie.txt "$folder/"
start_zorvan "$folder"
for phrase in "привет" "как тебя зовут" "жираф" "жираф большой, ему видней" "жираф?"; do
  type_text "$phrase"
  xdotool key Return
  sleep 1
done
if [ "$mode" = editor ]; then
  xdotool key F4
  probe wait 30 editor > /dev/null || fail "F4 did not open the editor"
  type_text "анекдот" editor search
  sleep 0.5
  read -r row_x row_y < <(probe editor row 2)
  xdotool mousemove "$row_x" "$row_y" click 1
  # The pointer out of the picture.
  xdotool mousemove 0 0
  sleep 0.5
  import -window root -crop "$(probe editor window)" +repage "$picture"
  echo "${picture#"$root/"} written"
  exit 0
fi
if [ "$mode" = large ]; then
  probe resize 960 720 || fail "the window could not be resized"
  press "main input" ctrl+plus
  press "main input" ctrl+plus
  sleep 1
fi
type_text "как дела"
sleep 0.5
import -window root -crop "$(probe window)" +repage "$picture"
echo "${picture#"$root/"} written"
