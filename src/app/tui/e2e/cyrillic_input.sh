#!/usr/bin/env bash
# Cyrillic typed in a UTF-8 terminal reaches the files as Windows-1251, a
# character the code page lacks becomes "?", and the editing keys work on
# characters, not bytes. The input line takes at most 2999 characters.
source "$(dirname "$0")/lib.sh"

for LOCALE_NAME in $(utf8_locales); do
  echo "locale $LOCALE_NAME"
  rm -f "$folder"/*.txt "$folder"/*.bzk "$folder"/par.ini
  start_program
  say "проверка"
  wait_for "Не понял"
  # Typed as "жик в тумане 中 €!", then edited into "Ёжик в тумане 中€", shown as the line holds it.
  type_text "жик в тумане 中 €!"
  press Home
  type_text "Ё"
  press End BSpace Left Left DC
  wait_for "> Ёжик в тумане ?€"
  press Enter
  wait_for "Гомбрик:  Понятно... Запомнил..."
  wait_for "Человек:  Ёжик в тумане ?€."
  file_holds Baza.bzk "!$(cp1251 'Ёжик в тумане ?€.#Проверка.')" ||
    fail "the taught record is not in Baza.bzk as Windows-1251"

  # 3005 characters typed: the line keeps 2999, and the turn adds its full stop.
  type_text "$(printf 'я%.0s' $(seq 3005))"
  press Enter
  wait_for "Не понял"
  press Escape
  wait_for_exit
  long_line=" $(cp1251 'Человек:  Я')$(printf '\xff%.0s' $(seq 2998))."
  file_holds Log.txt "$long_line"$'\r' || fail "the long phrase is not cut at 2999 characters"
done
echo ok
