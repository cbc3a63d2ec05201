#!/usr/bin/env bash
# Who may teach, in zorvan.exe under Wine: an answer holding a word of
# "Zapret.txt" is refused with the word named, "Baza.bzk" is left byte for
# byte, and the next answer is taught; with «Учиться в разговоре» at «с
# проверкой», an answer waits as a proposal until «Чему научить?» accepts it.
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

# «Учиться в разговоре» at «с проверкой»: the answer waits in
# "Predlozheniya.txt"; accepted in «Чему научить?», the bot gives it.
printf 'UchitsyaVRazgovore=1\r\n' > "$folder/Nastroyki.ini"
start_zorvan "$folder"
say "щенок" " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку."
say "тяв" " Гомбрик:  Понятно... Передам на проверку: запомню, если ответ примут в «Чему научить?»."
expect_file Baza.bzk $'!Здравствуй!#Привет\r\n!Мяу.#Кот.'
expect_file Predlozheniya.txt $'Тяв.#Щенок.\r\n'
press "main input" F5
probe wait 30 teach > /dev/null || fail "F5 did not open «Чему научить?»"
expect_probe "Тяв." teach answer
probe teach at accept | click_at
expect_probe "Предложение принято и записано в базу: Тяв.#Щенок." teach status
# «Принять» is greyed once no proposal is left; the keyboard goes on to the
# answer line, and Escape closes the view.
press "teach" Escape
probe closed 10 teach || fail "Escape did not close «Чему научить?»"
say "щенок?" " Гомбрик:   Тяв."
press "main input" Escape
probe closed 30 || fail "Escape did not close the window"
wait "$zorvan_pid" || true
zorvan_pid=""
[ ! -s "$folder/Predlozheniya.txt" ] || fail "the accepted proposal is still in Predlozheniya.txt"
# Taught in this run, the base was put in order at closing: only the record
# is looked for.
grep -qF "$(cp1251 '!Тяв.#Щенок.')" "$folder/Baza.bzk" || fail "the accepted proposal is not in Baza.bzk"

echo "PASS: zorvan.exe under Wine: a forbidden word refused, the next answer taught, a proposal accepted"
