#!/usr/bin/env bash
# The program in a folder whose name holds letters that Windows-1251 does not
# have: the base is read there, teaching, the log, the history and "par.ini"
# are written there, and the next start reads them back. "_PYT_" says the
# folder with "?" for those letters.
source "$(dirname "$0")/lib.sh"

folder="$work/Гомбрик café 中文"
mkdir -p "$folder"
cp "$program" "$folder/zorvan-tui"
write_data_file Baza.bzk "!_PYT_#Где ты
!Хорошо.#Как дела?"

start_program
say "где ты"
wait_for "Гомбрик:   $work/Гомбрик caf? ??"
say "жираф"
wait_for "Не понял... Научи меня"
say "жираф большой"
wait_for "Гомбрик:  Понятно... Запомнил..."
file_holds Baza.bzk "!$(cp1251 'Жираф большой.#Жираф.')" ||
  fail "the taught record is not in Baza.bzk"
# Learning mode asks the first question: the walk's position becomes 0.
press F9
wait_for "Вставить команду"
press Down Down Down Enter
wait_for "Вопрос:  Где ты"
press Escape
wait_for_exit

[ "$(cat "$folder/par.ini")" = 0 ] || fail "par.ini does not hold the position 0"
file_holds Log.txt "$(cp1251 ' Человек:  Где ты.')" || fail "Log.txt lacks the conversation"
file_holds Log_Istoriya.txt "$(cp1251 'Человек:  Жираф.')" ||
  fail "the history lacks the conversation"

start_program
say "жираф?"
wait_for "Гомбрик:   Жираф большой."
# The position read back: learning mode goes on from the next question.
press F9
wait_for "Вставить команду"
press Down Down Down Enter
wait_for "Вопрос:  Как дела?"
press Escape
wait_for_exit
[ "$(grep -c '^=====' "$folder/Log_Istoriya.txt")" = 2 ] || fail "the history lacks a run"
echo ok
