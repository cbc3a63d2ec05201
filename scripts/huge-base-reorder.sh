#!/usr/bin/env bash
# Reordering huge bases, measured: the real zorvan-tui in tmux under
# /usr/bin/time -v, on a 2 GiB sparse "Baza.bzk" (zeros, as an archive
# carries it in a few megabytes) and on a base of about 600 MB of real
# records. Each run teaches one record (refused when the base is past 10000
# records: memory is full), chooses «Упорядочить базу» from the menu and
# closes. Reports the peak resident memory, the time from the menu
# command to the notice and from Escape to the end, and checks that the
# reorder and the close left the file byte for byte as the teaching left it
# and that the status line said it is too large.
#
# Usage: bash scripts/huge-base-reorder.sh [path of zorvan-tui]
# (default: the dev build, built first if missing). Needs about 3 GB of disk
# under $TMPDIR for the second base; the sparse one takes almost none.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/dev/src/app/tui/zorvan-tui}"
if [ ! -x "$program" ]; then
  (cd "$root" && cmake --preset dev > /dev/null && cmake --build --preset dev --target zorvan-tui)
fi
# The tmux helpers of the end-to-end tests: a throwaway folder, keys, screen.
source "$root/src/app/tui/e2e/lib.sh" "$program"
timeout_seconds=180

notice="Моя база слишком велика, упорядочить её я не могу: оставляю как есть."
limit_mb=64

# Seconds since the epoch with fractions.
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; }

# One run on the base already in "$folder/Baza.bzk"; $1 names it.
measure() {
  local what="$1" before after taught peak start reorder_s close_s
  before="$(du -k "$folder/Baza.bzk" | cut -f1)"
  start_in_terminal 80 24 /usr/bin/time -v -o "$work/time.txt" "$folder/zorvan-tui"
  wait_for "Гомбрик"
  say "жираф"
  wait_for "Не понял... Научи меня"
  say "жираф большой"
  # A base past 10000 records fills memory: the teaching is refused then,
  # and the close has nothing to reorder.
  local deadline=$((SECONDS + timeout_seconds))
  until screen | grep -qE "Понятно\.\.\. Запомнил|Моя память заполнена"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$what: no answer to the teaching"
    sleep 0.1
  done
  if screen | grep -qF "Понятно... Запомнил"; then
    echo "$what: taught one record; the close reorders"
  else
    echo "$what: memory full (past 10000 records), the teaching refused; the close does not reorder"
  fi
  taught="$(sha1sum < "$folder/Baza.bzk")"

  press F9
  wait_for "Вставить команду ►"
  start="$(now)"
  press Down Down Enter
  wait_for "$notice"
  reorder_s="$(since "$start")"
  [ "$(sha1sum < "$folder/Baza.bzk")" = "$taught" ] || fail "$what: the menu's reorder changed the base"

  start="$(now)"
  press Escape
  wait_for_exit
  close_s="$(since "$start")"
  [ "$(sha1sum < "$folder/Baza.bzk")" = "$taught" ] || fail "$what: the close changed the base"
  after="$(du -k "$folder/Baza.bzk" | cut -f1)"
  [ -f "$folder/Log.txt" ] && [ -f "$folder/par.ini" ] || fail "$what: the close wrote no log"
  ls "$folder" | grep -q '\.tmp$' && fail "$what: a temporary file was left"

  peak="$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")"
  printf '%s: size %s bytes, on disk %s KiB before the run and %s KiB after\n' \
    "$what" "$(stat -c %s "$folder/Baza.bzk")" "$before" "$after"
  printf '  peak resident %s KiB (%.1f MB); menu reorder to the notice %s s; Escape to the end %s s\n' \
    "$peak" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$reorder_s" "$close_s"
  printf '  whole run (start, teach, reorder, close): %s\n' \
    "$(awk -F': ' '/Elapsed \(wall clock\)/ { print $2 }' "$work/time.txt") wall"
  [ "$peak" -lt $((limit_mb * 1024)) ] || fail "$what: peak resident memory over $limit_mb MB"
  [ "$after" -le $((before + 4)) ] || fail "$what: the file grew on disk"
  tm kill-server 2>/dev/null || true
}

# A 2 GiB sparse base: zeros.
truncate -s 2G "$folder/Baza.bzk"
measure "2 GiB sparse base"
rm -f "$folder/Baza.bzk" "$folder"/Log*.txt "$folder/par.ini"

# About 600 MB of real records: 20000 different records of about 100 bytes,
# written over and over.
block="$work/block.txt"
awk 'BEGIN {
  for (i = 0; i < 20000; i++)
    printf "!ответ %d на вопрос, записанный в базу для проверки#вопрос %d о слонах и кошках%s\r\n",
      i, i, substr("..................................", 1, i % 30)
}' | iconv -f UTF-8 -t CP1251 > "$block"
copies=$(((600 * 1000 * 1000 + $(stat -c %s "$block") - 1) / $(stat -c %s "$block")))
for ((i = 0; i < copies; i++)); do cat "$block"; done > "$folder/Baza.bzk"
measure "$(awk -v s="$(stat -c %s "$folder/Baza.bzk")" 'BEGIN { printf "%.0f MB", s / 1e6 }') base of $((copies * 20000)) records"
echo ok
