#!/usr/bin/env bash
# What the hint row says while the person types, at 80 and 40 columns: how to
# begin on a first start, that the next phrase will be taught (and an empty
# one declines) while the bot waits for an answer, the same in learning mode,
# and the keys of the scrolled view with Home and its position mark. An
# answer holding "#" is refused and the next one is taught whole. The
# conversation leaves exactly the files it left before there were hints.
# Then the line editor's keys, and the too-small notice at 10x3, 20x6, 39x7.
source "$(dirname "$0")/lib.sh"

# The hint row at 80 columns, then at 40, back at 80.
expect_hints() {
  expect_bottom_line "$1"
  tm resize-window -t "$session" -x 40 -y 24
  expect_bottom_line "$2"
  tm resize-window -t "$session" -x 80 -y 24
  expect_bottom_line "$1"
}

write_data_file Baza.bzk "!Привет.#Здравствуй."

start_program 80 24
expect_hints "Напишите фразу и нажмите Enter  F9 меню  Esc выход  F4 база  F3 почему?" \
  "Напишите фразу и нажмите Enter  F9 меню"

say "жираф"
wait_for "Не понял..."
expect_hints "Следующая фраза станет ответом на «Жираф.». Пустая строка — не учить.  F9 меню" \
  "Ответ на «Жираф.»; пусто — не учить"

say "пятнистый # зверь"
wait_for 'Знак "#" в ответе я запомнить не могу'
expect_bottom_line "Следующая фраза станет ответом на «Жираф.». Пустая строка — не учить.  F9 меню"
say "пятнистый зверь"
wait_for "Гомбрик:  Понятно... Запомнил..."
expect_hints "F9 меню  Esc выход  F4 база  F3 почему?  PgUp/PgDn прокрутка  ↑↓ прежние фразы" \
  "F9 меню  Esc выход  F4 база  F3 почему?"

# Learning mode: «Управление», its fourth item.
press F9
wait_for "Вставить команду"
press Down Down Down Enter
wait_for "Вопрос:  Здравствуй."
expect_hints "Фраза станет ответом на вопрос «Здравствуй.». Пустая строка — пропустить." \
  "Ответ на «Здравст…»; пусто — пропустить"
say "добрый день"
wait_for "Больше вопросов не имею. Спасибо."

# Enough lines to scroll: Home goes to the first, the mark says how far back.
for i in $(seq 1 8); do say "жираф $i"; done
wait_for "Человек:  Жираф 8."
press PPage
expect_hints "End к концу  Home к началу  PgUp/PgDn прокрутка  F9 меню  Esc выход" \
  "End к концу  Home к началу"
press Home
wait_for "Человек:  Жираф."
screen | grep -qE '↑ ([0-9]+) из \1 ' || fail "no position mark at the first line"
press End
wait_for_gone "Человек:  Жираф."
press Escape
wait_for_exit

# The files are those the same conversation left before there were hints:
# the refusal is the only new line.
{
  crlf " Человек:  Жираф.
 Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку.
 Человек:  Пятнистый # зверь.
 Гомбрик:  Знак \"#\" в ответе я запомнить не могу: он разделяет вопросы в базе. Напиши ответ без него или отправь пустую строку.
 Человек:  Пятнистый зверь.
 Гомбрик:  Понятно... Запомнил...
 Гомбрик:  Включен режим обучения. Теперь я буду задавать вопросы.

 Вопрос:  Здравствуй.
 Ответ №1:  Привет.
 Человек:  Добрый день.
 Гомбрик:  Понятно... Запомнил...
 Гомбрик:  Больше вопросов не имею. Спасибо."
  for i in $(seq 1 8); do crlf " Человек:  Жираф $i.
 Гомбрик:   Пятнистый зверь."; done
} > "$work/expected-log"
expect_file Log.txt "$work/expected-log"
expect_file par.ini <(printf '%s' -1)
# Reordered at closing, the longest record first.
crlf "!Добрый день.#Здравствуй.
!Пятнистый зверь.#Жираф.
!Привет.#Здравствуй." | head -c -2 > "$work/expected-base"
expect_file Baza.bzk "$work/expected-base"

# The line editor: Home/End and Ctrl+A/E, Ctrl+U, Ctrl+K, Ctrl+W and the
# word moves. Each phrase is sent and shows in the pane as edited.
rm -f "$folder"/*.txt "$folder"/*.bzk "$folder"/par.ini
write_data_file Baza.bzk "!Да.#Раз"
start_program 80 24
type_text "два три"
press Home
type_text "раз "
press End
type_text " четыре"
press Enter
wait_for "Человек:  Раз два три четыре."
type_text "один два три"
press C-a
type_text "ноль "
press C-e
press C-w C-w BSpace
press Enter
wait_for "Человек:  Ноль один."
type_text "один два три"
press C-Left C-Left
press C-k
press Enter
wait_for "Человек:  Один ."
type_text "один два три"
press C-Left C-Left C-Right
press C-u
press Enter
wait_for "Человек:   три."
press Escape
wait_for_exit

# Too small: the notice fits and names the smallest size that works; at the
# full size the screen comes back.
rm -f "$folder"/*.txt "$folder"/*.bzk "$folder"/par.ini
start_program 80 24
tm resize-window -t "$session" -x 10 -y 3
wait_for "нужно 40×8"
tm resize-window -t "$session" -x 20 -y 6
wait_for "не меньше 40×8"
tm resize-window -t "$session" -x 39 -y 7
wait_for "меньше 40×8 (столбцов × строк)."
wait_for "Окно терминала слишком мало. Нужно не"
tm resize-window -t "$session" -x 80 -y 24
wait_for "Напишите фразу и нажмите Enter"
press Escape
wait_for_exit
echo ok
