#!/usr/bin/env bash
# End-to-end test of zorvan.exe under Wine on a virtual X display: phrases
# typed with xdotool (Cyrillic included) are answered, an unknown phrase is
# taught and written to Baza.bzk byte for byte, a menu command is chosen with
# the keyboard and one with the mouse, Up brings back the last phrase, PgUp
# and the wheel scroll back to the first turn after the pane has paged, and
# Escape closes the window with Log.txt, Log_Istoriya.txt and par.ini written exactly.
#
#   window_under_wine.sh <zorvan.exe> <zorvan_probe.exe>
#
# WINEPREFIX names a prefix made beforehand (wineboot -i); without it a
# throwaway one is made here. The window is read back through
# zorvan_probe.exe, which asks the window for its controls' texts.
set -euo pipefail

exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# The program folder: a Cyrillic name with a blank, a knowledge base of two
# records and a stop-word list of our own, Windows-1251 with CR LF.
folder="$work/Мой бот Ω 中文"
mkdir -p "$folder"
cp "$exe" "$folder/zorvan.exe"
base=$'!Здравствуй, человек!#Привет\r\n!Меня зовут Гомбрик.#Как тебя зовут\r\n'
base+=$'!_ZAPYSK_C:\\nowhere\\nothing.exe#Запусти'
cp1251 "$base" > "$folder/Baza.bzk"
cp1251 $'!и\r\n!а' > "$folder/Iskluchenie.txt"

start_zorvan "$folder"
[ "$(probe caption)" = "Гомбрик" ] || fail "caption: '$(probe caption)'"
# The input box's cue banner tells what Enter does next.
[ "$(probe cuebanner)" = "Напишите фразу и нажмите Enter" ] || fail "cue banner at start: '$(probe cuebanner)'"

say "привет" " Гомбрик:   Здравствуй, человек!"
say "жираф" " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку."
banner=$(probe cuebanner)
[[ "$banner" == *"«Жираф.»"*"не учить"* ]] || fail "cue banner while waiting for an answer: '$banner'"
say "жираф большой, ему видней" " Гомбрик:  Понятно... Запомнил..."
[ -z "$(probe cuebanner)" ] || fail "cue banner after teaching: '$(probe cuebanner)'"
want_base=$(cp1251 "$base"$'\r\n!Жираф большой, ему видней.#Жираф.' | od -An -tx1)
[ "$(od -An -tx1 < "$folder/Baza.bzk")" = "$want_base" ] || fail "Baza.bzk after teaching: $(iconv -f WINDOWS-1251 -t UTF-8 < "$folder/Baza.bzk")"
# A launch the desktop cannot carry out is told, with the folder in "/" form.
say "запусти" " Гомбрик:  Я не могу запустить nothing.exe, так как не нашел его по адресу C:/nowhere"
say "жираф?" " Гомбрик:   Жираф большой, ему видней."

# The keyboard: F10 opens the menu bar, Down opens «Управление», Right opens
# «Вставить команду», Enter chooses «Вставит время». Once the menu holds
# the keyboard, its keys are taken in the order sent.
press "main input" F10
press menu Down Right Return
for _ in $(seq 25); do [ "$(probe input)" = "_TIME_" ] && break; sleep 0.2; done
[ "$(probe input)" = "_TIME_" ] || fail "the keyboard's menu command left '$(probe input)' in the box"

# The mouse: «Управление», then «Последняя фраза» (the second of its eight
# items) brings back the last phrase in place of the directive.
read -r menu_x menu_y < <(probe menubar)
xdotool mousemove "$menu_x" "$menu_y" click 1
popup=""
for _ in $(seq 25); do popup=$(probe popup 1 8 || true); [ -n "$popup" ] && break; sleep 0.2; done
[ -n "$popup" ] || fail "a click on «Управление» opened no menu"
read -r item_x item_y <<< "$popup"
xdotool mousemove "$item_x" "$item_y" click 1
for _ in $(seq 25); do [ "$(probe input)" = "Жираф?" ] && break; sleep 0.2; done
[ "$(probe input)" = "Жираф?" ] || fail "the mouse's menu command left '$(probe input)' in the box"
press "main input" Return
expect_last_line " Гомбрик:   Жираф большой, ему видней."

# Up brings back the phrase sent last; the box is not sent.
press "main input" Up
for _ in $(seq 25); do [ "$(probe input)" = "Жираф?" ] && break; sleep 0.2; done
[ "$(probe input)" = "Жираф?" ] || fail "Up recalled '$(probe input)'"

# Thirteen silent turns page the pane; PgUp then scrolls back to the first
# turn, read-only, and End returns to the newest lines. A silent turn is
# sent once the one before is done: its line is in the pane, or in Log.txt
# once a page has moved it there.
press "main input" End shift+Home BackSpace
silent=" Человек:  Молчу..."
silent_turns() {
  local logged shown
  # The log first: a page turned between the two readings is counted short,
  # never twice.
  logged=$(LC_ALL=C grep -a -c -F -- "$(cp1251 "$silent")" "$folder/Log.txt" 2> /dev/null || true)
  shown=$(probe pane | grep -c -x -F -- "$silent" || true)
  echo $((${logged:-0} + ${shown:-0}))
}
for turn in $(seq 13); do
  press "main input" Return
  for _ in $(seq 50); do
    [ "$(silent_turns)" -ge "$turn" ] && break
    sleep 0.2
  done
  [ "$(silent_turns)" -ge "$turn" ] || fail "silent turn $turn was not logged"
done
expect_last_line " Гомбрик:  И я помолчу тоже..."
newest=$(probe pane)
[ "$(printf '%s\n' "$newest" | head -n 1)" != " Человек:  Привет." ] || fail "the pane did not page"
# Waits until the pane's first line (or the whole pane, with "all") is the
# expected one.
expect_pane() {
  local want=$1 got=""
  for _ in $(seq 50); do
    if [ "${2:-}" = all ]; then got=$(probe pane); else got=$(probe pane | head -n 1); fi
    [ "$got" = "$want" ] && return 0
    sleep 0.2
  done
  fail "$3: the pane shows '$(printf '%s\n' "$got" | head -n 3)'"
}
press "main input" Prior Prior Prior Prior Prior Prior
expect_pane " Человек:  Привет." first "PgUp did not reach the first turn"
press "main input" End
expect_pane "$newest" all "End did not return to the newest lines"
# The wheel: back to the first turn, then forward past the newest lines.
wait_keyboard main input
xdotool click --repeat 12 --delay 50 4
expect_pane " Человек:  Привет." first "the wheel did not reach the first turn"
xdotool click --repeat 20 --delay 50 5
expect_pane "$newest" all "the wheel did not return to the newest lines"

press "main input" Escape
probe closed 30 || fail "Escape did not close the window"
wait "$zorvan_pid" || true
zorvan_pid=""

log=$' Человек:  Привет.\r\n Гомбрик:   Здравствуй, человек!\r\n'
log+=$' Человек:  Жираф.\r\n Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку.\r\n'
log+=$' Человек:  Жираф большой, ему видней.\r\n Гомбрик:  Понятно... Запомнил...\r\n'
log+=$' Человек:  Запусти.\r\n Гомбрик:  Я не могу запустить nothing.exe, так как не нашел его по адресу C:/nowhere\r\n'
log+=$' Человек:  Жираф?\r\n Гомбрик:   Жираф большой, ему видней.\r\n'
log+=$' Человек:  Жираф?\r\n Гомбрик:   Жираф большой, ему видней.\r\n'
for _ in $(seq 13); do log+=$' Человек:  Молчу...\r\n Гомбрик:  И я помолчу тоже...\r\n'; done
expect_file Log.txt "$log"
# The history: the separator, then the lines without their leading blank.
history="${log#' '}"
history="${history//$'\r\n '/$'\r\n'}"
expect_file Log_Istoriya.txt "========================================================="$'\r\n'"$history"
expect_file par.ini "-1"
# Taught during the run: the base is reordered on closing, longest first.
expect_file Baza.bzk $'!_ZAPYSK_C:\\nowhere\\nothing.exe#Запусти\r\n!Меня зовут Гомбрик.#Как тебя зовут\r\n!Жираф большой, ему видней.#Жираф.\r\n!Здравствуй, человек!#Привет'

echo "PASS: zorvan.exe under Wine: answered, taught, menu by keyboard and mouse, closed with its files"
