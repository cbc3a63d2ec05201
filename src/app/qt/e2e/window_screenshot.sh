#!/usr/bin/env bash
# Takes docs/window-qt-large.png: the real window on a virtual display
# (Xvfb) with the starter base, made larger and its font size raised twice
# with Ctrl+plus (125 %), after a short conversation. Run by hand when the
# window changes (needs Xvfb, xdotool and ImageMagick's import):
#
#   bash src/app/qt/e2e/window_screenshot.sh build/dev/src/app/qt/zorvan build/dev/starter-data
set -euo pipefail
zorvan=$(realpath "$1")
data=$(realpath "$2")
docs=$(cd "$(dirname "$0")/../../../.." && pwd)/docs
for tool in Xvfb xdotool import; do
  command -v "$tool" > /dev/null || { echo "$tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
bot_pid=
cleanup() {
  if [ -n "$bot_pid" ]; then kill "$bot_pid" 2> /dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2> /dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

folder="$work/bot"
mkdir -p "$folder"
cp "$zorvan" "$folder/zorvan"
cp "$data/Baza.bzk" "$data/Iskluchenie.txt" "$folder/"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.1; done

(cd "$folder" && exec ./zorvan) > /dev/null 2>&1 &
bot_pid=$!
window=$(xdotool search --sync --name '^Гомбрик')
xdotool windowfocus --sync "$window"
sleep 1
xdotool windowsize "$window" 960 720
sleep 0.5
xdotool key ctrl+plus
sleep 0.3
xdotool key ctrl+plus
sleep 0.5
for phrase in "привет" "что ты умеешь" "как тебя учить" "жираф" "жираф большой, ему видней"; do
  xdotool type --delay 120 -- "$phrase"
  xdotool key Return
  sleep 0.8
done
import -window "$window" "$docs/window-qt-large.png"
echo "docs/window-qt-large.png written"
