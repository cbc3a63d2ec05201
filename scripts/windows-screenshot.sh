#!/usr/bin/env bash
# Takes docs/window-wine.png: zorvan.exe under Wine on a virtual display,
# with the starter base and a short conversation in which it is taught.
# Run by hand when the window changes (needs ImageMagick's import).
#
#   bash scripts/windows-screenshot.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
command -v import > /dev/null || { echo "import is missing: apt-get install imagemagick" >&2; exit 1; }

nice cmake --preset windows > /dev/null
nice cmake --build --preset windows --target zorvan_win32 zorvan_probe zorvan_data > /dev/null
probe_exe="$root/build/windows/src/app/win32/zorvan_probe.exe"
export WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck source=../src/app/win32/e2e/lib.sh
source src/app/win32/e2e/lib.sh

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
type_text "как дела"
sleep 0.5
import -window root -crop "$(probe window)" +repage "$root/docs/window-wine.png"
echo "docs/window-wine.png written"
