#!/usr/bin/env bash
# A phrase taught in one run is answered in the next: the record reaches
# "Baza.bzk" in Windows-1251 and is read back at start-up.
source "$(dirname "$0")/lib.sh"

start_program
say "как тебя зовут"
wait_for "Не понял... Научи меня"
say "меня зовут Гомбрик"
wait_for "Гомбрик:  Понятно... Запомнил..."
file_holds Baza.bzk "!$(cp1251 'Меня зовут Гомбрик.#Как тебя зовут.')" ||
  fail "the taught record is not in Baza.bzk right after teaching"
press Escape
wait_for_exit

start_program
say "Как тебя зовут?"
wait_for "Гомбрик:   Меня зовут Гомбрик."
press Escape
wait_for_exit
file_holds Baza.bzk "!$(cp1251 'Меня зовут Гомбрик.#Как тебя зовут.')" ||
  fail "the taught record did not survive the second run"
echo ok
