#!/usr/bin/env bash
# What the pane shows: a long reply's continuation lines hang under the
# text after «Гомбрик:», the newest line is in view after every turn, and in
# learning mode the question asked stays in view when the pane is paged in
# the middle of its block (eleven turns, learning mode on: the page turns
# between the first answer and the second).
source "$(dirname "$0")/lib.sh"

write_data_file Baza.bzk "!Хорошо.#Как дела?
!Отлично.#Как дела?
!Так себе.#Как дела?
!Раз два три четыре пять шесть семь восемь девять десять одиннадцать двенадцать тринадцать четырнадцать пятнадцать.#считай"

start_program 60 24
say "считай"
wait_for "Гомбрик:   Раз два три"
# The continuation starts under «Раз», not under the label.
screen | grep -qE "^│ {12}девять" || fail "the continuation does not hang under the reply's text"

for turn in 1 2 3 4 5 6 7 8 9 10; do
  say "как дела $turn"
  # The phrase and its reply: the newest line is the reply, in view.
  wait_for "Человек:  Как дела $turn."
  screen | grep -A1 "Человек:  Как дела $turn\." | tail -n 1 | grep -q "Гомбрик:" ||
    fail "turn $turn: the reply is not in view under the phrase"
done

# F9 opens «Управление» on its first item; the fourth is «Режим обучения».
press F9
wait_for "Вставить команду"
press Down Down Down Enter
wait_for "Ответ №3:  Так себе."
wait_for "Вопрос:  Как дела?"
screen | grep -q "Ответ №1:  Хорошо." || fail "the first answer is not in view with the question"

press Escape
wait_for_exit
check_sanitizer_reports
echo ok
