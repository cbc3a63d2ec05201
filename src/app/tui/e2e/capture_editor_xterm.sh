#!/usr/bin/env bash
# Takes pictures of zorvan-tui's knowledge editor and «Почему?» in a real
# xterm on a virtual X display, for the documentation. Not a test; needs
# Xvfb, xterm, xdotool and ImageMagick.
#   bash capture_editor_xterm.sh <zorvan-tui> <TERM> <editor.png> <why.png> <Baza.bzk>
set -euo pipefail
program="$1" term="$2" editor_output="$3" why_output="$4" base="$5"
work="$(mktemp -d "${TMPDIR:-/tmp}/zorvan-xterm.XXXXXX")"
folder="$work/Зорван"
mkdir -p "$folder"
cp "$program" "$folder/zorvan-tui"
cp "$base" "$folder/Baza.bzk"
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
type_text() {
  xdotool key --window "$window" --delay 150 space BackSpace
  xdotool type --window "$window" --delay 400 "$1"
}
key() {
  xdotool key --window "$window" --delay 300 "$@"
  sleep 0.5
}

# «Почему?» after a reply picked from a set of records.
type_text "как дела"
key Return
key F3
import -window "$window" "$why_output"
key Escape

# The editor with a search typed and the second row found selected.
key F4
type_text "привет"
sleep 0.5
key Down
import -window "$window" "$editor_output"
key Escape
key Escape
sleep 0.5
