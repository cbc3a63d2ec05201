#!/usr/bin/env bash
# Takes docs/editor-qt.png and docs/why-qt.png: the real window on a virtual
# display (Xvfb), with the starter base and a few records taught on top of
# it. why-qt.png is «Почему такой ответ?» after a reply; editor-qt.png is the
# editor with a search typed and a record selected. Run by hand when the
# views change (needs Xvfb, xdotool and ImageMagick's import):
#
#   bash src/app/qt/e2e/editor_screenshots.sh build/dev/src/app/qt/zorvan build/dev/starter-data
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
# A few records a person taught, as teaching writes them.
last_byte=$(tail -c 1 "$folder/Baza.bzk")
{
  if [ -n "$last_byte" ]; then printf '\r\n'; fi
  printf '%s\r\n' '!Жёлтый, в коричневых пятнах, с длинной шеей.#Какой жираф.' \
    '!Листья акации, и много.#Что ест жираф.' \
    '!Стоя, и совсем недолго.#Как спят жирафы.' | iconv -f utf-8 -t cp1251
  printf '%s' '!Пятнистый.#Какой жираф.' | iconv -f utf-8 -t cp1251
} >> "$folder/Baza.bzk"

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

say() {
  xdotool type --delay 60 -- "$1"
  xdotool key Return
  sleep 0.5
}
say "привет"
say "какой жираф?"

# «Почему такой ответ?» over the reply.
xdotool key F3
why=$(xdotool search --sync --name '^Почему такой ответ')
sleep 1
import -window "$why" "$docs/why-qt.png"
xdotool key Escape
sleep 0.5

# The editor: a search typed, and the second record it finds selected.
xdotool windowfocus --sync "$window"
xdotool key F4
editor=$(xdotool search --sync --name '^Править базу')
sleep 0.5
xdotool type --delay 80 -- "жираф"
sleep 0.5
xdotool key Tab Down
sleep 1
import -window "$editor" "$docs/editor-qt.png"
xdotool key Escape
sleep 0.5
echo "docs/why-qt.png and docs/editor-qt.png written"
