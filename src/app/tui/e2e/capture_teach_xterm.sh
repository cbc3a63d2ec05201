#!/usr/bin/env bash
# Takes a picture of «Чему научить?» in zorvan-tui, in a real xterm on a
# virtual X display, for the documentation: phrases the bot did not
# understand in two runs, a proposal kept for review, two rows marked and an
# answer being typed. Not a test; needs tmux, Xvfb, xterm, xdotool and
# ImageMagick.
#   bash capture_teach_xterm.sh <zorvan-tui> <output.png>
source "$(dirname "$0")/lib.sh"
output="$2"

# Says a phrase the bot does not understand and declines to teach it.
decline() {
  local before deadline=$((SECONDS + timeout_seconds))
  before="$(screen | grep -cF "И я помолчу тоже..." || true)"
  say "$1"
  wait_for "Не понял... Научи меня"
  press Enter
  until [ "$(screen | grep -cF "И я помолчу тоже..." || true)" -gt "$before" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the phrase was never declined: $1"
    sleep 0.1
  done
}

# The conversations, in tmux: two runs.
start_program 80 24
decline "сколько у тебя пальцев"
decline "какого цвета небо"
decline "Сколько у тебя пальцев?"
press Escape
wait_for_exit
crlf 'Мурр.#Ты любишь кошек.' > "$folder/Predlozheniya.txt"
start_program 80 24
decline "где ты живёшь"
press Escape
wait_for_exit

# The view, in xterm.
display=":$((90 + RANDOM % 9))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; cleanup' EXIT
export DISPLAY="$display"
for _ in $(seq 1 50); do
  xdpyinfo > /dev/null 2>&1 && break
  sleep 0.1
done
LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm -u8 -tn xterm-256color -fa "DejaVu Sans Mono" -fs 11 \
  -geometry 80x24+0+0 -title zorvan -e "$folder/zorvan-tui" &
window=""
for _ in $(seq 1 50); do
  window="$(xdotool search --name '^Гомбрик$' 2> /dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "the program's window never appeared"
xdotool windowfocus --sync "$window" 2> /dev/null || true
key() {
  xdotool key --window "$window" --delay 300 "$@"
  sleep 0.5
}
key F5
key Down space Down Down space
# xdotool maps each Cyrillic letter to a spare key as it types, and the first
# key after a pause is sometimes lost: a blank and its erasure go first.
xdotool key --window "$window" --delay 150 space BackSpace
xdotool type --window "$window" --delay 400 "не скажу"
sleep 1
import -window "$window" "$output"
key Escape
