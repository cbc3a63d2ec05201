#!/usr/bin/env bash
# End-to-end test of zorvan.exe under Wine: what the person sees beside the
# conversation. The input box's hint is drawn on the screen whenever it
# changes (read back from the screen's pixels, against what a repaint
# draws): after «Не понял...», for each question of learning mode, and gone
# once the answer is taught. A menu closed without choosing (Escape, a click
# elsewhere, its title clicked again) gives the keyboard back to the input
# box: a phrase typed next is said, and «Отменить (запомнил)» forgets
# nothing (Baza.bzk byte for byte). The status line ends a text too wide for
# it with "..." and its tooltip shows it whole; switching learning mode off
# says so there.
#
#   menu_and_hints_under_wine.sh <zorvan.exe> <zorvan_probe.exe>
#
# ZORVAN_SCREENSHOTS, when set, names a folder for screenshots of the
# states checked.
set -euo pipefail

exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

folder="$work/Гомбрик"
mkdir -p "$folder"
cp "$exe" "$folder/zorvan.exe"
long="Жираф — самое высокое животное на земле: шея длинная, ноги длинные, а тёмный язык достаёт до верхних листьев акации, которых другие звери не достают никогда"
base=$'!Здравствуй, человек!#Привет\r\n!Меня зовут Гомбрик.#Как тебя зовут\r\n!'"$long#Какой жираф"
cp1251 "$base" > "$folder/Baza.bzk"

shot() {
  if [ -n "${ZORVAN_SCREENSHOTS:-}" ]; then import -window root "$ZORVAN_SCREENSHOTS/win32-$1.png"; fi
}

# The input box as the screen shows it must be what a repaint draws: text
# (the hint) or blank. Read once: the probe's repaint would mend a box that
# was not redrawn.
expect_drawn() {
  local got
  got=$(probe drawn input)
  [ "$got" = "$1 fresh" ] || fail "$2: the input box shows '$got', expected '$1 fresh'"
}

# Waits until no drop-down menu is open.
wait_menu_closed() {
  for _ in $(seq 50); do
    [ "$(probe popups)" = 0 ] && return 0
    sleep 0.2
  done
  fail "$1: a menu is still open"
}

# Clicks «Редактор» on the menu bar and waits for its menu.
open_editor_menu() {
  probe menubar 1 | click_at
  for _ in $(seq 25); do
    [ "$(probe popups)" = 1 ] && return 0
    sleep 0.2
  done
  fail "a click on «Редактор» opened no menu"
}

start_zorvan "$folder"
expect_drawn text "at start"
[ "$(probe cuebanner)" = "Напишите фразу и нажмите Enter" ] || fail "hint at start: '$(probe cuebanner)'"

say "кот" " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку."
expect_drawn text "after «Не понял...»"
[[ "$(probe cuebanner)" == *"«Кот.»"* ]] || fail "hint while waiting for an answer: '$(probe cuebanner)'"
shot hint-awaiting-answer
say "мяу" " Гомбрик:  Понятно... Запомнил..."
expect_drawn blank "after teaching"
[ -z "$(probe cuebanner)" ] || fail "hint after teaching: '$(probe cuebanner)'"
taught=$base$'\r\n!Мяу.#Кот.'
expect_file Baza.bzk "$taught"

# The reported sequence: «Редактор» clicked, Escape, a phrase typed and
# Enter. The keyboard is back in the input box, the phrase is said, and the
# record taught stays.
open_editor_menu
shot editor-menu-open
press menu Escape
wait_menu_closed "Escape"
wait_keyboard main input
shot after-escape
say "привет" " Гомбрик:   Здравствуй, человек!"
expect_file Baza.bzk "$taught"

# A click elsewhere, and the title clicked again, close it as well.
open_editor_menu
probe inputbox | click_at
wait_menu_closed "a click on the input box"
say "привет" " Гомбрик:   Здравствуй, человек!"
open_editor_menu
probe menubar 1 | click_at
wait_menu_closed "«Редактор» clicked again"
say "привет" " Гомбрик:   Здравствуй, человек!"
expect_file Baza.bzk "$taught"

# Escape in a submenu closes the submenu alone: F10, Down opens
# «Управление», Right «Вставить команду».
press "main input" F10
press menu Down Right
expect_probe 2 popups
press menu Escape
expect_probe 1 popups
probe focused 5 menu > /dev/null || fail "Escape in the submenu closed the whole menu"
press menu Escape
expect_probe 0 popups
wait_keyboard main input

# A reply too wide for the status line ends there in "...", whole in the
# pane and in the tooltip over the line.
say "какой жираф" " Гомбрик:   $long"
[ "$(probe status)" = " $long" ] || fail "the status line's text: '$(probe status)'"
[ "$(probe ending status)" = dots ] || fail "the status line ends in '$(probe ending status)', not in dots"
read -r status_x status_y < <(probe statusbox)
xdotool mousemove "$status_x" "$status_y"
tip=""
for _ in $(seq 50); do
  tip=$(probe tooltip)
  [ -n "$tip" ] && break
  sleep 0.2
done
[ "$tip" = " $long" ] || fail "the status line's tooltip: '$tip'"
shot status-tooltip
xdotool mousemove 5 700
say "привет" " Гомбрик:   Здравствуй, человек!"
[ "$(probe ending status)" = letters ] || fail "a short status ends in '$(probe ending status)'"

# Learning mode: Alt+У opens «Управление», its fourth item switches the
# mode. The hint follows each question.
press "main input" alt+Cyrillic_u
expect_probe 1 popups
press menu Down Down Down Return
expect_last_line " Ответ №1:  Здравствуй, человек!"
expect_drawn text "at the first question"
[[ "$(probe cuebanner)" == *"«Привет»"* ]] || fail "hint at the first question: '$(probe cuebanner)'"
shot hint-learning
say "добрый день" " Ответ №1:  Меня зовут Гомбрик."
expect_drawn text "at the second question"
[[ "$(probe cuebanner)" == *"«Как тебя зовут»"* ]] || fail "hint at the second question: '$(probe cuebanner)'"
pane=$(probe pane)
press "main input" alt+Cyrillic_u
expect_probe 1 popups
press menu Down Down Down Return
expect_probe " Режим обучения выключен." status
expect_probe "Гомбрик" caption
[ "$(probe pane)" = "$pane" ] || fail "switching learning mode off changed the pane"
expect_drawn blank "after learning mode"
shot learning-off

press "main input" Escape
probe closed 30 || fail "Escape did not close the window"
wait_zorvan_exit 30
# Nothing was forgotten: the records taught are all there, reordered on
# closing.
for record in $'!Мяу.#Кот.' $'!Добрый день.#Привет'; do
  LC_ALL=C grep -q -a -F -- "$(cp1251 "$record")" "$folder/Baza.bzk" || fail "Baza.bzk lost $record"
done

echo "PASS: zorvan.exe under Wine: hints drawn as they change, menus give the keyboard back, the status line cut with an ellipsis"
