#!/usr/bin/env bash
# Who may teach, in zorvan.exe under Wine: an answer holding a word of
# "Zapret.txt" is refused with the word named, "Baza.bzk" is left byte for
# byte, and the next answer is taught.
#
#   who_may_teach_under_wine.sh <zorvan.exe> <zorvan_probe.exe>
set -euo pipefail

exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

folder="$work/Бот"
mkdir -p "$folder"
cp "$exe" "$folder/zorvan.exe"
base=$'!Здравствуй!#Привет'
cp1251 "$base" > "$folder/Baza.bzk"
cp1251 $'!бля\r\n!хуй*' > "$folder/Zapret.txt"

start_zorvan "$folder"
say "кот" " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку."
say "мяу, бля" " Гомбрик:  Слово «бля» я в ответах не говорю: оно в списке запретных слов (Zapret.txt). Напиши ответ без него или отправь пустую строку."
[ "$(od -An -tx1 < "$folder/Baza.bzk")" = "$(cp1251 "$base" | od -An -tx1)" ] ||
  fail "Baza.bzk changed by a refused answer"
say "мяу" " Гомбрик:  Понятно... Запомнил..."
say "кот?" " Гомбрик:   Мяу."

press "main input" Escape
probe closed 30 || fail "Escape did not close the window"
wait "$zorvan_pid" || true
zorvan_pid=""
expect_file Baza.bzk $'!Здравствуй!#Привет\r\n!Мяу.#Кот.'

echo "PASS: zorvan.exe under Wine: a forbidden word refused, the next answer taught"
