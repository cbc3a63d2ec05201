#!/usr/bin/env bash
# Takes docs/teach-qt.png: «Чему научить?» in the real window on a virtual
# display (Xvfb), after a run in which the bot did not understand a few
# phrases and was taught none of them, one of them said twice; a proposal
# kept for review is among the rows. Run by hand when the view changes
# (needs Xvfb, xdotool and ImageMagick's import):
#
#   bash src/app/qt/e2e/teach_screenshot.sh build/dev/src/app/qt/zorvan build/dev/starter-data
set -euo pipefail
zorvan=$(realpath "$1")
data=$(realpath "$2")
docs=$(cd "$(dirname "$0")/../../../.." && pwd)/docs
for tool in Xvfb xdotool import iconv; do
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
printf '%s\n' 'Мяу.#Как говорит кошка.' | iconv -f utf-8 -t cp1251 > "$folder/Predlozheniya.txt"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.1; done

start_bot() {
  (cd "$folder" && exec ./zorvan) > /dev/null 2>&1 &
  bot_pid=$!
  window=$(xdotool search --sync --name '^Гомбрик')
  xdotool windowfocus --sync "$window"
  sleep 1
}
# A phrase the bot does not understand, declined with an empty line.
decline() {
  xdotool type --delay 60 -- "$1"
  xdotool key Return
  sleep 0.5
  xdotool key Return
  sleep 0.5
}

start_bot
decline "бздынь"
decline "трамтарарам"
decline "бздынь"
xdotool key Escape
wait "$bot_pid" || true
bot_pid=

start_bot
decline "кукареку"
xdotool key F5
teach=$(xdotool search --sync --name '^Чему научить')
sleep 0.5
# The rows: the second one marked, the third selected; then an answer typed.
xdotool key shift+Tab Down space Down Tab
xdotool type --delay 80 -- "Так звенит колокольчик."
sleep 1
import -window "$teach" "$docs/teach-qt.png"
xdotool key Escape
sleep 0.5
echo "docs/teach-qt.png written"
