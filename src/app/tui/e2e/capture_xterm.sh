#!/usr/bin/env bash
# Takes a picture of zorvan-tui in a real xterm on a virtual X display, for
# the documentation. Not a test; needs Xvfb, xterm, xdotool and ImageMagick.
#   bash capture_xterm.sh <zorvan-tui> <TERM> <output.png> [Baza.bzk Iskluchenie.txt]
set -euo pipefail
program="$1" term="$2" output="$3"
work="$(mktemp -d "${TMPDIR:-/tmp}/zorvan-xterm.XXXXXX")"
folder="$work/Зорван"
mkdir -p "$folder"
cp "$program" "$folder/zorvan-tui"
if [ $# -ge 5 ]; then cp "$4" "$5" "$folder/"; fi
display=":$((90 + RANDOM % 9))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
export DISPLAY="$display"
LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm -u8 -tn "$term" -fa "DejaVu Sans Mono" -fs 11 -geometry 80x24+0+0 \
  -title zorvan -e "$folder/zorvan-tui" &
window=""
for _ in $(seq 1 50); do
  window="$(xdotool search --name '^Гомбрик$' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "the program's window never appeared" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
# xdotool maps each Cyrillic letter to a spare key as it types, and the first
# key after a pause is sometimes lost: a blank and its erasure go first.
say() {
  xdotool key --window "$window" --delay 150 space BackSpace
  xdotool type --window "$window" --delay 400 "$1"
  xdotool key --window "$window" Return
  sleep 0.5
}
say "привет"
say "как тебя зовут"
say "жираф"
say "жираф большой, ему видней"
say "жираф?"
# Left waiting for an answer: the hint row says so.
say "кукабарра"
xdotool key --window "$window" --delay 150 space BackSpace
xdotool type --window "$window" --delay 150 "пока"
sleep 0.5
import -window "$window" "$output"
xdotool key --window "$window" Escape
sleep 0.5
