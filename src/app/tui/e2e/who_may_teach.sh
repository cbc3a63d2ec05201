#!/usr/bin/env bash
# Who may teach: an answer holding a word of "Zapret.txt" is refused and the
# next one is taught; with «Учиться в разговоре» set to «с проверкой» in
# "Nastroyki.ini", an answer lands in "Predlozheniya.txt", not in "Baza.bzk",
# until it is accepted in «Чему научить?».
source "$(dirname "$0")/lib.sh"

write_data_file Baza.bzk '!Привет!#Привет'
write_data_file Zapret.txt $'!бля\n!хуй*'

start_program
say "кукабарра"
wait_for "Не понял... Научи меня"
say "птица, бля"
wait_for "Слово «бля» я в ответах не говорю"
file_holds Baza.bzk "$(cp1251 'бля')" && fail "the refused answer reached Baza.bzk"
say "птица"
wait_for "Гомбрик:  Понятно... Запомнил..."
file_holds Baza.bzk "!$(cp1251 'Птица.#Кукабарра.')" || fail "the clean answer was not taught"
press Escape
wait_for_exit

printf 'UchitsyaVRazgovore=1\r\n' > "$folder/Nastroyki.ini"
cp "$folder/Baza.bzk" "$work/Baza.before"
start_program
say "как зовут кота"
wait_for "Не понял... Научи меня"
say "Барсик"
wait_for "Понятно... Передам на проверку"
expect_file Predlozheniya.txt <(crlf 'Барсик.#Как зовут кота.')
expect_file Baza.bzk "$work/Baza.before"
# Asked again, the bot still does not know it: nothing was taught in memory.
say "как зовут кота"
deadline=$((SECONDS + timeout_seconds))
until [ "$(screen | grep -cF 'Гомбрик:   Не понял... Научи меня')" -eq 2 ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the phrase was not asked about again"
  sleep 0.1
done
# Declined now, the proposal is accepted in «Чему научить?» (F5): then the
# bot knows it, and Predlozheniya.txt is empty.
press Enter
wait_for "И я помолчу тоже..."
expect_file Baza.bzk "$work/Baza.before"
press F5
wait_for "Как зовут кота. — Барсик."
press Enter
wait_for "Предложение принято"
press Escape
wait_for_gone "Чему научить?"
say "как зовут кота"
wait_for "Гомбрик:   Барсик."
press Escape
wait_for_exit
file_holds Baza.bzk "!$(cp1251 'Барсик.#Как зовут кота.')" || fail "the accepted proposal is not in Baza.bzk"
[ ! -s "$folder/Predlozheniya.txt" ] || fail "the accepted proposal is still in Predlozheniya.txt"
echo ok
