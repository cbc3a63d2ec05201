#!/usr/bin/env bash
# The commands of "Вставить команду" put their directive into the input
# line, the next Enter teaches it, and the taught directive then works: the
# time, the program folder, and closing with the farewell on screen during
# the wait. "Последняя фраза" brings the last phrase back.
source "$(dirname "$0")/lib.sh"

# Opens "Управление", then "Вставить команду", and moves down to item $1
# (0 = "Вставит время").
choose_insert_command() {
  press F9
  wait_for "Вставить команду"
  press Enter
  wait_for "Вставит время"
  local i
  for ((i = 0; i < $1; i++)); do press Down; done
  press Enter
  wait_for_gone "Вставит время"
}

start_program

say "который час"
wait_for "Не понял"
choose_insert_command 0
wait_for "> _TIME_"
press Enter
wait_for "Гомбрик:  Понятно... Запомнил..."
say "который час"
wait_for "$(LC_ALL=C date +%Y)"

say "где ты"
wait_for "Человек:  Где ты."
choose_insert_command 2
wait_for "> _PYT_"
press Enter
wait_for "Человек:  _PYT_"
say "где ты"
wait_for "Гомбрик:   $folder"

# "Последняя фраза" is the second item of "Управление".
press F9
wait_for "Вставить команду"
press Down Enter
wait_for "> Где ты."
press Enter
wait_for_gone "> Где ты."

say "пока"
wait_for "Не понял"
choose_insert_command 1
wait_for "> _EXIT_"
press Enter
wait_for "Человек:  _EXIT_"
say "пока"
# Shown before the program waits and closes by itself.
wait_for "Гомбрик:   Пока... (Закрытие через 3 секунды)"
wait_for_exit

[ "$(LC_ALL=C grep -caF " $(cp1251 'Человек:  Где ты.')"$'\r' "$folder/Log.txt")" = 3 ] ||
  fail "Log.txt should hold the phrase three times: twice typed, once brought back"
file_holds Log_Istoriya.txt "$(cp1251 'Гомбрик:   Пока... (Закрытие через 3 секунды)')" ||
  fail "the history lacks the farewell"
file_holds Baza.bzk "!_TIME_#$(cp1251 'Который час.')" || fail "_TIME_ was not taught as it was inserted"
echo ok
