#!/usr/bin/env bash
# Learning mode switched on and off with the menu keys: the caption on the
# pane's frame and the terminal's title follow it, the bot asks its stored
# questions, a reply is taught as a further answer, and the position of the
# walk is saved in "par.ini".
source "$(dirname "$0")/lib.sh"

write_data_file Baza.bzk "!Привет.#Здравствуй.
!Хорошо.#Как дела?"

start_program
wait_for_title "Гомбрик"
# F9 opens "Управление" on its first item; the fourth is "Режим обучения".
press F9
wait_for "Вставить команду"
press Down Down Down Enter
wait_for "Гомбрик:  Включен режим обучения. Теперь я буду задавать вопросы."
wait_for "─ Гомбрик (Режим обучения) ─"
wait_for_title "Гомбрик (Режим обучения)"
wait_for "Вопрос:  Здравствуй."
wait_for "Ответ №1:  Привет."

say "добрый день"
wait_for "Гомбрик:  Понятно... Запомнил..."
wait_for "Вопрос:  Как дела?"
wait_for "Ответ №1:  Хорошо."
file_holds Baza.bzk "!$(cp1251 'Добрый день.#Здравствуй.')" ||
  fail "the reply was not taught as an answer to the question"

# Off again: the fourth item is "Режим обучения". The status line alone
# says so, and what was typed and not sent stays in the input line.
type_text "набр"
wait_for "> набр"
press F9
wait_for "Вставить команду"
press Down Down Down Enter
wait_for_gone "Гомбрик (Режим обучения)"
wait_for "─ Гомбрик ─"
wait_for_title "Гомбрик"
wait_for "Режим обучения выключен."
wait_for "> набр"
press BSpace BSpace BSpace BSpace
# Learning mode is off: a phrase is answered again.
say "как дела"
wait_for "Гомбрик:   Хорошо."

press Escape
wait_for_exit
printf '1' > "$work/expected-par"
expect_file par.ini "$work/expected-par"
echo ok
