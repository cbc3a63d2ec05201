#!/usr/bin/env bash
# A record the bot would never give: added in the knowledge editor (F4, F7)
# for a question the base asks with a full stop, the editor says which
# record always answers instead and offers its set; Enter joins it (the
# base's bytes checked), and the conversation then gives the new answer,
# drawn at random among the set's.
source "$(dirname "$0")/lib.sh"

cats='!Котики — это прекрасно!#Ты любишь кошек.'
dog='!Гав!#собака'

expect_base() { crlf "$1" | head -c -2 > "$work/expected-base"; expect_file Baza.bzk "$work/expected-base"; }

write_data_file Baza.bzk "$cats
$dog"
start_program 100 30

press F4
wait_for "2 из 2"
press F7
wait_for "Новая запись"
type_text "Мурр!"
press Tab
type_text "Ты любишь кошек"
press F2
wait_for "Запись добавлена в базу. На этот вопрос всегда отвечает запись «Котики — это прекрасно!»."
wait_for "Поставить запись в набор записи «Котики — это прекрасно!»"
expect_bottom_line "Enter/д Да  Esc/н Нет"
expect_base "$cats
$dog
!Мурр!#Ты любишь кошек"
press Enter
wait_for "Запись поставлена в набор"
wait_for_gone "Поставить запись в набор"
expect_base "$cats
$dog
!Мурр!#Ты любишь кошек."
press Escape
wait_for_gone "Найти:"

# The pick is made by the time in seconds: the phrase is said again until
# the new answer comes.
deadline=$((SECONDS + timeout_seconds))
until screen | grep -qF "Гомбрик:   Мурр!"; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the joined record was never given"
  say "ты любишь кошек"
  wait_for "Человек:  Ты любишь кошек."
done
press Escape
wait_for_exit
echo ok
