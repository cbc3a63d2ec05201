#!/usr/bin/env bash
# A launch directive starts exactly the file it names. "/zorvan-probe" is a
# file of the root, missing there: the "zorvan-probe" of the current folder
# must not run in its place. A bare name is looked up on PATH, never in the
# current folder, even when PATH has an empty entry, "." or a relative one
# (each of which would mean the current folder to the system's lookup).
source "$(dirname "$0")/lib.sh"

mkdir -p "$folder/bin"
for program in "$work/zorvan-probe" "$folder/bin/zorvan-on-path"; do
  printf '#!/bin/sh\necho "$0" > %q\n' "$work/ran.txt" > "$program"
  chmod +x "$program"
done
write_data_file Baza.bzk "!_ZAPYSK_/zorvan-probe#корень
!_ZAPYSK_zorvan-on-path#путь
!_ZAPYSK_zorvan-probe#здесь"

# The program runs from $work, where ./zorvan-probe is.
PATH="$folder/bin:$PATH::.:bin:" start_program
say "здесь"
wait_for "Гомбрик:  Я не могу запустить zorvan-probe, так как не нашел его по адресу"
say "корень"
wait_for "Гомбрик:  Я не могу запустить zorvan-probe, так как не нашел его по адресу /"
sleep 1
[ ! -e "$work/ran.txt" ] || fail "a file of the current folder ran: $(cat "$work/ran.txt")"

say "путь"
wait_for "Гомбрик:  Запускаю..."
deadline=$((SECONDS + timeout_seconds))
until [ -s "$work/ran.txt" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the program on PATH never ran"
  sleep 0.1
done
[ "$(cat "$work/ran.txt")" = "$folder/bin/zorvan-on-path" ] ||
  fail "ran $(cat "$work/ran.txt") instead of the program on PATH"

press Escape
wait_for_exit
echo ok
