#!/usr/bin/env bash
# A new user's first start, checked by hand: a fresh clone of this
# repository, the README's run command (scripts/run.sh) into a new program
# folder, and the first phrases "привет", "как дела", "который час" — in the
# terminal under tmux, and in the window under Xvfb when the window is built.
# Each must get an answer from the starter knowledge base: not the request to
# be taught, and the time for "который час". What the bot said is read back
# from the history file written when the program closes, and printed.
#
#   bash scripts/first_start_check.sh [terminal|window|both]   (default: both)
#
# Needs tmux, and for the window Xvfb and xdotool. Takes a few minutes: the
# clone is built from scratch. Leaves its work folder for a look afterwards.
set -euo pipefail

what="${1:-both}"
repo="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d /tmp/zorvan-first-start.XXXXXX)"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
phrases=("привет" "как дела" "который час")
failed=0

echo "== clone of $repo into $work/clone"
git clone --quiet "$repo" "$work/clone"
cd "$work/clone"

# The bot's lines of the last run, from the history file, in UTF-8.
history_of() { iconv -f WINDOWS-1251 -t UTF-8 "$1/Log_Istoriya.txt" | tr -d '\r'; }

# Checks the conversation: each phrase answered, no request to be taught,
# the time told for "который час".
check_history() {
  local home="$1" text
  text="$(history_of "$home")"
  printf '%s\n' "$text" | sed 's/^/    /'
  for phrase in "Привет." "Как дела." "Который час."; do
    if ! printf '%s\n' "$text" | grep -qxF "Человек:  $phrase"; then
      echo "FAIL: the phrase \"$phrase\" is not in the conversation"; failed=1
    fi
  done
  if printf '%s\n' "$text" | grep -q "Не понял"; then
    echo "FAIL: the bot asked to be taught"; failed=1
  fi
  if [ "$(printf '%s\n' "$text" | grep -c '^Гомбрик:  ')" -lt 3 ]; then
    echo "FAIL: fewer than three answers"; failed=1
  fi
  # A new folder's settings have the time in Russian words.
  if ! printf '%s\n' "$text" | grep -qE '^Гомбрик:   [а-я]+, [0-9]{1,2} [а-я]+ [0-9]{4} г\., [0-9]{2}:[0-9]{2}$'; then
    echo "FAIL: no time told"; failed=1
  fi
  for name in Baza.bzk Iskluchenie.txt; do
    [ -s "$home/$name" ] || { echo "FAIL: $name was not installed"; failed=1; }
  done
}

wait_for() {  # seconds, command...
  local limit="$1"; shift
  for ((i = 0; i < limit; i++)); do
    if "$@"; then return 0; fi
    sleep 1
  done
  return 1
}

if [ "$what" = terminal ] || [ "$what" = both ]; then
  home="$work/terminal-home"
  socket="zorvan-first-start-$$"
  echo "== terminal: ZORVAN_HOME=$home bash scripts/run.sh, under tmux"
  tmux -L "$socket" new-session -d -s first -x 110 -y 40 \
    "env -u DISPLAY -u WAYLAND_DISPLAY ZORVAN_HOME='$home' bash scripts/run.sh 2>'$work/terminal-build.log'; sleep 30"
  pane() { tmux -L "$socket" capture-pane -t first -p; }
  if wait_for 1800 bash -c "tmux -L '$socket' capture-pane -t first -p | grep -q 'Управление'"; then
    for phrase in "${phrases[@]}"; do
      tmux -L "$socket" send-keys -t first -l "$phrase"
      tmux -L "$socket" send-keys -t first Enter
      sleep 1
    done
    pane | tee "$work/terminal-screen.txt" | sed 's/^/    /'
    tmux -L "$socket" send-keys -t first Escape
    wait_for 20 test -s "$home/Log_Istoriya.txt" || true
    check_history "$home"
  else
    echo "FAIL: the terminal front end did not start (see $work/terminal-build.log)"; failed=1
    pane | tail -20
  fi
  tmux -L "$socket" kill-server 2>/dev/null || true
fi

if [ "$what" = window ] || [ "$what" = both ]; then
  home="$work/window-home"
  display=":$((90 + RANDOM % 100))"
  echo "== window: ZORVAN_HOME=$home bash scripts/run.sh, under Xvfb $display"
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  sleep 1
  DISPLAY="$display" ZORVAN_HOME="$home" bash scripts/run.sh >"$work/window-build.log" 2>&1 &
  bot=$!
  if wait_for 1800 bash -c "DISPLAY='$display' xdotool search --name '^Гомбрик' >/dev/null 2>&1"; then
    window="$(DISPLAY="$display" xdotool search --name '^Гомбрик' | head -1)"
    sleep 1
    DISPLAY="$display" xdotool windowfocus --sync "$window"
    for phrase in "${phrases[@]}"; do
      DISPLAY="$display" xdotool type --delay 40 "$phrase"
      DISPLAY="$display" xdotool key Return
      sleep 1
    done
    if command -v import >/dev/null; then
      DISPLAY="$display" import -window root "$work/window-screen.png" && echo "    screenshot: $work/window-screen.png"
    fi
    DISPLAY="$display" xdotool key Escape
    wait_for 20 test -s "$home/Log_Istoriya.txt" || true
    check_history "$home"
  else
    echo "FAIL: the window did not appear (see $work/window-build.log)"; failed=1
  fi
  kill "$bot" 2>/dev/null || true
fi

if [ "$failed" -eq 0 ]; then
  echo "== first start: every phrase answered"
else
  echo "== first start: FAILED"
fi
exit "$failed"
