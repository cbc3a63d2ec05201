#!/usr/bin/env bash
# The screen in different terminals: light grey on brown with 256 colours
# and on the Linux console, the terminal's own colours on other 8-colour
# terminals (whose colour 3 is bright yellow) and without colours; a terminal
# resized below the layout shows a notice that fits and ignores every key but
# closing, and growing it again brings the conversation back; the menus
# still fit on the smallest terminal the layout takes.
source "$(dirname "$0")/lib.sh"

coloured() { tm capture-pane -e -p -t "$session"; }

TERM_NAME=tmux-256color start_program
# tmux takes no redefined palette entry: the nearest readable pair, 251 on 52.
coloured | grep -qF $'\e[38;5;251m\e[48;5;52m' || fail "not light grey on brown with 256 colours"
press Escape
wait_for_exit

# Direct colour where the system describes such a terminal (ncurses-term).
if infocmp xterm-direct > /dev/null 2>&1; then
  TERM_NAME=xterm-direct start_program
  coloured | grep -qF $'\e[38;2;200;200;200m\e[48;2;134;62;34m' || fail "not the exact brown in direct colour"
  press Escape
  wait_for_exit
fi

TERM_NAME=linux start_program
coloured | grep -qF $'\e[37m\e[43m' || fail "not light grey on brown on the Linux console"
press Escape
wait_for_exit

for term in screen xterm vt100; do
  TERM_NAME=$term start_program
  # 39 and 49 are the terminal's own colours.
  if coloured | grep -qE $'\e\\[([0-9;]*;)?[34][0-8](;[0-9;]*)?m'; then fail "colours of our own on $term"; fi
  press Escape
  wait_for_exit
done

start_program
say "привет"
wait_for "Не понял"
for size in "30 6" "79 7" "10 1"; do
  read -r columns rows <<< "$size"
  tm resize-window -t "$session" -x "$columns" -y "$rows"
  wait_for "40×8"  # the smallest size that works, in any wording that fits
  wait_for_gone "Человек:"
  # Keys no one can see act on nothing: the menu, typing, Enter, recall.
  press F9 Right Enter
  type_text "невидимка"
  press Enter Up BSpace
done
tm resize-window -t "$session" -x 100 -y 30
wait_for "Человек:  Привет."
sleep 0.3
screen | grep -q '^> *$' || fail "keys acted while the terminal was too small"
if screen | grep -qF "Вставить команду"; then fail "the menu opened unseen"; fi
wait_for "─ Гомбрик ─"
say "ещё раз"
wait_for "Человек:  Ещё раз."

tm resize-window -t "$session" -x 40 -y 8
wait_for "Управление"
press F9
wait_for "Вставить команду"
press Enter
wait_for "Вставить местонахождение программы"
press Down Down Down
press Escape Escape Escape
wait_for_gone "Вставить местонахождение программы"
tm resize-window -t "$session" -x 80 -y 24
# Alt+key comes as Escape and the key at once: neither closes nor types.
press M-a
type_text "б"
wait_for "> б"
press BSpace
wait_for_gone "> б"
press Escape
wait_for_exit
file_holds Log.txt "$(cp1251 ' Человек:  Ещё раз.')" || fail "the turn after the resize was not logged"
echo ok
