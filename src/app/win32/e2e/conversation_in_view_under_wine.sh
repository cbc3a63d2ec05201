#!/usr/bin/env bash
# End-to-end test under Wine of what the pane shows: after each of 30 turns
# whose replies wrap to two and three lines, the newest line is in view (the
# pane's text is the lines in view; a continuation hangs under the text
# after «Гомбрик:»); learning mode switched on shows the question asked with
# its answers, and so does every later question, also when the pane is paged
# in the middle of a question's block.
#
#   conversation_in_view_under_wine.sh <zorvan.exe> <zorvan_probe.exe>
set -euo pipefail

exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

folder="$work/Разговор"
mkdir -p "$folder"
cp "$exe" "$folder/zorvan.exe"
base=""
for group in 1 2 3 4 5 6; do
  for answer in 1 2 3; do
    base+="!Ответ $answer на вопрос $group.#Вопрос номер $group"$'\r\n'
  done
done
base+="!Я умею говорить, учиться у вас, забывать выученное, упорядочивать свою базу, объяснять, почему ответил так, и запускать программы, а ещё показывать, где я живу, конец-один.#раз"$'\r\n'
base+="!Напишите фразу, на которую я не знаю ответа, а потом ответ на неё: я его запомню и в следующий раз отвечу, а если нужно много, включите режим обучения, и я сам буду спрашивать вас обо всём, что знаю, одно за другим, конец-два.#два"
cp1251 "$base" > "$folder/Baza.bzk"

start_zorvan "$folder"
last_line_ends() {
  local want=$1 got=""
  for _ in $(seq 50); do
    got=$(probe pane | tail -n 1 | tr -d '\r')
    [[ "$got" == *"$want" ]] && return 0
    sleep 0.2
  done
  fail "the newest line is not in view (waiting for «…$want»): '$got'"
}
for turn in $(seq 30); do
  if [ $((turn % 2)) = 1 ]; then
    type_text "раз"
    press "main input" Return
    last_line_ends "конец-один."
  else
    type_text "два"
    press "main input" Return
    last_line_ends "конец-два."
  fi
done
# A continuation hangs under the reply's text, not under «Гомбрик:».
probe pane | grep -q "^  *[^ Г].*конец-" || fail "no continuation hangs under the reply: $(probe pane)"

# A larger window gives the pane the room, the status line and the box
# follow; Ctrl+plus twice makes the font 125 %, kept in Nastroyki.ini; the
# newest line stays in view after each.
read -r design_pane < <(probe control pane)
read -r design_input < <(probe control input)
probe resize 1000 760 || fail "the window could not be resized"
for _ in $(seq 50); do
  [ "$(probe control pane)" != "$design_pane" ] && break
  sleep 0.2
done
wide_pane=$(probe control pane)
[ "${wide_pane%%x*}" -gt "${design_pane%%x*}" ] || fail "the pane did not grow: $design_pane, then $wide_pane"
[ "$(probe control input)" != "$design_input" ] || fail "the input box did not follow"
last_line_ends "конец-два."
press "main input" ctrl+plus
press "main input" ctrl+plus
for _ in $(seq 50); do
  [ "$(cat "$folder/Nastroyki.ini" 2> /dev/null)" = $'Masshtab=125\r' ] && break
  sleep 0.2
done
[ "$(cat "$folder/Nastroyki.ini" 2> /dev/null)" = $'Masshtab=125\r' ] ||
  fail "Ctrl+plus twice was not kept: '$(cat "$folder/Nastroyki.ini" 2> /dev/null)'"
last_line_ends "конец-два."

# Alt+У opens «Управление»; the fourth item is «Режим обучения».
# Keys sent before the menu is open would run another item.
press "main input" alt+Cyrillic_u
opened=""
for _ in $(seq 100); do
  if probe popup 0 5 > /dev/null 2>&1; then opened=yes; break; fi
  sleep 0.2
done
[ -n "$opened" ] || fail "Alt+У opened no menu"
press menu Down Down Down Return
for question in 1 2 3 4 5 6; do
  last_line_ends "Ответ №3:  Ответ 3 на вопрос $question."
  probe pane | grep -q "^ Вопрос:  Вопрос номер $question" ||
    fail "question $question is not in view with its answers: $(probe pane)"
  if [ "$question" -lt 6 ]; then
    type_text "ещё"
    press "main input" Return
  fi
done
press "main input" Escape
probe closed 30 || fail "Escape did not close the window"
echo "conversation in view under Wine: ok"
