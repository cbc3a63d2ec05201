#!/usr/bin/env bash
# The key hints on the bottom line, whole at 80 columns and cut by whole
# hints at 40, the open menu's own hints in their place; and the mouse as
# the terminal reports it (SGR reports written to the program's terminal,
# both where curses reads them itself and where the program does): a click
# opens each menu, a click outside closes it, a click on an item chooses it
# ("Упорядочить базу" rewrites the base, "Вставит время" fills the box),
# and the wheel scrolls the conversation back and forth.
source "$(dirname "$0")/lib.sh"

# A left click at a column and row counted from 1, as press and release.
click() { send_bytes $'\e[<0;'"$1;$2"$'M\e[<0;'"$1;$2"'m'; }

write_data_file Baza.bzk "!Да.#Ну"
start_program 80 24
# Before the first phrase, how to begin leads the line.
expect_bottom_line "Напишите фразу и нажмите Enter  F9 меню  Esc выход  F4 база  F3 почему?"
say "ну"
expect_bottom_line "F9 меню  Esc выход  F4 база  F3 почему?  PgUp/PgDn прокрутка  ↑↓ прежние фразы"
tm resize-window -t "$session" -x 40 -y 24
expect_bottom_line "F9 меню  Esc выход  F4 база  F3 почему?"
press F9
expect_bottom_line "Enter выбрать  Esc назад  ↑↓ пункт"
press Escape Escape  # the menu, then the bar
expect_bottom_line "F9 меню  Esc выход  F4 база  F3 почему?"
press Escape
wait_for_exit

# Two records, the shorter first: reordering puts the longer first.
short_record='!Да.#Ну'
long_record='!Очень длинный ответ на вопрос.#Расскажи что-нибудь длинное'
wheel() { send_bytes $'\e[<'"$1"';40;10M'; }
for term in "" xterm-256color; do
  echo "TERM=${term:-the default}"
  write_data_file Baza.bzk "$short_record
$long_record"
  TERM_NAME=$term start_program 80 24

  click 18 1  # «Редактор»
  wait_for "Отменить (запомнил)"
  click 60 15  # nowhere
  wait_for_gone "Отменить (запомнил)"

  click 3 1  # «Управление»
  wait_for "Упорядочить базу"
  click 18 1  # another menu of the bar takes its place
  wait_for "Отменить (запомнил)"
  wait_for_gone "Упорядочить базу"
  click 3 1
  wait_for "Упорядочить базу"
  click 4 5  # the third item
  wait_for_gone "Упорядочить базу"
  deadline=$((SECONDS + timeout_seconds))
  until [ "$(head -c 3 "$folder/Baza.bzk" | iconv -f CP1251 -t UTF-8)" = "!Оч" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "«Упорядочить базу» did not reorder the base"
    sleep 0.1
  done
  wait_for "База упорядочена: 2 записи."

  click 3 1
  wait_for "Вставить команду"
  click 4 3  # «Вставить команду» drops its submenu down
  wait_for "Вставит время"
  click 28 3  # its first item, to the right of the menu
  wait_for "> _TIME_"
  wait_for_gone "Вставит время"

  # Ten turns of two lines overflow the 18 rows of the pane. The first
  # phrase goes where the inserted command was, so it is not sentence-cased.
  for _ in 1 2 3; do press BSpace BSpace BSpace BSpace BSpace BSpace; done
  for i in $(seq 1 10); do say "ну $i"; done
  wait_for "Человек:  Ну 10."
  wait_for_gone "Человек:  ну 1"
  wheel 64
  wheel 64  # away from you: back
  wait_for "Человек:  ну 1"
  wheel 65
  wheel 65  # towards you: forward, to the newest lines
  wait_for_gone "Человек:  ну 1"
  wait_for "Человек:  Ну 10."
  wait_for "F9 меню  Esc выход"
  press Escape
  wait_for_exit
done
echo ok
