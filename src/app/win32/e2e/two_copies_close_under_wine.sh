#!/usr/bin/env bash
# End-to-end test of zorvan.exe under Wine: two copies of the program run on
# one program folder and are closed at the same moment (taskkill sends both
# windows WM_CLOSE at once), 20 rounds. Each copy says a phrase of its own
# first, so that its block of Log_Istoriya.txt can be told apart: in the end
# the history must hold every run's block exactly once, whole, the two of a
# round after those of the round before.
#
#   two_copies_close_under_wine.sh <zorvan.exe> <zorvan_probe.exe> [rounds]
set -euo pipefail

exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")
rounds=${3:-20}

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

folder="$work/bot"
mkdir -p "$folder"
cp "$exe" "$folder/zorvan.exe"
cp1251 $'!Здравствуй, человек!#Привет' > "$folder/Baza.bzk"
not_understood=" Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку."
separator="========================================================="

# Starts a copy in the folder; it is ready when the topmost dialog is the new
# one (its pane is empty, the other copy's is not). Then the phrase is typed
# into it and sent. Latin letters and digits only: they need no change of the
# keyboard mapping, which two windows would make slow to follow.
copy_pids=()
start_copy() {
  local phrase=$1 got=""
  (cd "$folder" && exec wine ./zorvan.exe > "$work/zorvan-$phrase.log" 2>&1) &
  copy_pids+=($!)
  local deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if probe wait 1 > /dev/null 2>&1 && [ -z "$(probe pane 2> /dev/null)" ]; then got=ready; break; fi
    sleep 0.1
  done
  [ "$got" = ready ] || fail "the copy for '$phrase' showed no window on top within 60 s"
  read -r input_x input_y < <(probe inputbox)
  xdotool mousemove "$input_x" "$input_y" click 1
  wait_keyboard main input
  for try in 1 2 3 4 5; do
    xdotool key End shift+Home BackSpace
    xdotool type --delay $((30 * try)) -- "$phrase"
    got=$(probe input)
    [ "$got" = "$phrase" ] && break
    sleep 0.3
  done
  [ "$got" = "$phrase" ] || fail "typing '$phrase': the box holds '$got'"
  press "main input" Return
  expect_last_line "$not_understood"
}

want_blocks=()
for round in $(seq "$rounds"); do
  round_start=$(date +%s%N)
  copy_pids=()
  start_copy "a$round"
  start_copy "b$round"
  timeout 30 wine taskkill /im zorvan.exe > /dev/null 2>&1 || true
  probe closed 30 || fail "round $round: the windows did not close"
  for pid in "${copy_pids[@]}"; do
    for _ in $(seq 300); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2> /dev/null && fail "round $round: a copy did not end within 30 s of closing"
    wait "$pid" || true
  done
  # The two blocks of the round, in either order.
  for who in a b; do
    want_blocks+=("$round $separator|Человек:  $who$round.|${not_understood# }|")
  done
  echo "round $round: $((($(date +%s%N) - round_start) / 1000000)) ms" >&2
done

# The history as blocks, one line each: "round separator|line|line|".
[ -f "$folder/Log_Istoriya.txt" ] || fail "Log_Istoriya.txt was not written"
iconv -f WINDOWS-1251 -t UTF-8 < "$folder/Log_Istoriya.txt" | tr -d '\r' > "$work/history"
got_blocks=$(awk -v sep="$separator" '
  $0 == sep { if (block != "") print block; block = sep "|"; next }
  { block = block $0 "|" }
  END { if (block != "") print block }' "$work/history")
# Each block named by its round (from its phrase), so that the order of the
# rounds can be checked while the two copies of one round may come either way.
numbered=$(printf '%s\n' "$got_blocks" | sed -E 's/^(.*Человек:  [ab]([0-9]+)\.\|.*)$/\2 \1/')
[ "$(printf '%s\n' "$numbered" | cut -d' ' -f1 | sort -n -c 2>&1 || true)" = "" ] ||
  fail "the rounds' blocks are out of order: $(printf '%s\n' "$numbered" | cut -c1-60)"
if [ "$(printf '%s\n' "$numbered" | sort)" != "$(printf '%s\n' "${want_blocks[@]}" | sort)" ]; then
  diff <(printf '%s\n' "${want_blocks[@]}" | sort) <(printf '%s\n' "$numbered" | sort) >&2 || true
  fail "the history does not hold each run's block exactly once, whole"
fi
# Nothing else: the file is exactly the blocks, each line ended by CR LF.
[ "$(grep -c $'\r$' "$folder/Log_Istoriya.txt")" -eq $((rounds * 2 * 3)) ] ||
  fail "the history's lines are not all ended by CR LF"

echo "PASS: zorvan.exe under Wine: two copies closing at once, $rounds rounds, each history block once and whole"
