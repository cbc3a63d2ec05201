#!/usr/bin/env bash
# End-to-end test of zorvan.exe under Wine: a base that another program holds
# open without letting it be replaced (a virus scanner, a sync client) while
# a teaching must rewrite it whole (the record crosses a 4 KiB boundary of the
# file). Held for 10 s, the save is given up after about 2 s: the bot says
# the record lives only until exit, and the file is the old one, whole. Held
# for 1 s, the rewrite goes through once the holder lets go.
#
#   busy_base_under_wine.sh <zorvan.exe> <zorvan_probe.exe>
set -euo pipefail

exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

folder="$work/bot"
mkdir -p "$folder"
cp "$exe" "$folder/zorvan.exe"
# Forty records of 100 bytes each (CR LF included) and a last one that brings
# the file to 4070 bytes: a taught record of 36 bytes crosses 4096.
{
  for i in $(seq -w 1 40); do
    printf '!answer %s %s#question %s\r\n' "$i" "$(printf 'x%.0s' {1..75})" "$i"
  done
  printf '!tail %s#tail' "$(printf 'y%.0s' {1..59})"
} > "$folder/Baza.bzk"
[ "$(stat -c %s "$folder/Baza.bzk")" -eq 4070 ] || fail "the base is $(stat -c %s "$folder/Baza.bzk") bytes, not 4070"
cp "$folder/Baza.bzk" "$work/base-before"
windows_base=$(winepath -w "$folder/Baza.bzk")

# Types the phrase, lets the probe hold the base for the given time, and
# presses Enter while it is held.
teach_while_held() {
  local phrase=$1 milliseconds=$2
  type_text "$phrase"
  wine "$probe_exe" hold "$windows_base" "$milliseconds" > "$work/hold.out" 2>&1 &
  holder_pid=$!
  for _ in $(seq 100); do grep -q held "$work/hold.out" 2> /dev/null && break; sleep 0.1; done
  grep -q held "$work/hold.out" || fail "the probe could not hold the base"
  press "main input" Return
}

start_zorvan "$folder"
type_text "жираф"
press "main input" Return
expect_last_line " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку."
teach_while_held "жираф большой, ему видней" 10000
expect_last_line " Гомбрик:  Понятно... Запомнил, но только до выхода: записать в базу не получилось."
cmp -s "$folder/Baza.bzk" "$work/base-before" || fail "the base held for 10 s changed"
wait "$holder_pid" || true
[ -z "$(ls "$folder" | grep '\.tmp$' || true)" ] || fail "a temporary file was left: $(ls "$folder")"

type_text "слон"
press "main input" Return
expect_last_line " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку."
teach_while_held "слон большой" 1000
expect_last_line " Гомбрик:  Понятно... Запомнил..."
wait "$holder_pid" || true
want=$( (cat "$work/base-before"; printf '\r\n'; cp1251 '!Слон большой.#Слон.') | od -An -tx1)
[ "$(od -An -tx1 < "$folder/Baza.bzk")" = "$want" ] || fail "the base after the 1 s hold: $(tail -c 80 "$folder/Baza.bzk" | iconv -f WINDOWS-1251 -t UTF-8)"

press "main input" Escape
probe closed 30 || fail "Escape did not close the window"
wait "$zorvan_pid" || true
zorvan_pid=""
echo "PASS: zorvan.exe under Wine: a base held open elsewhere is rewritten once free, and left whole when it stays held"
