#!/usr/bin/env bash
# End-to-end test under Wine of the knowledge editor while another copy of
# the program changes the same base: the form stays tied to the record it
# was opened on. The other copy removes that record; «Сохранить» asks
# instead of writing over the record that moved into its row, asks again
# after «Отмена», and «Да» adds the typing as a new record. Closed and
# opened again, the editor still takes that addition back. A forgetting
# from the menu (Alt+Р, «Отменить (запомнил)») is named in the status line
# and taken back by the editor's «Отменить правку», byte for byte.
#
#   editor_other_copy_under_wine.sh <zorvan.exe> <zorvan_probe.exe>
set -euo pipefail

exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

folder="$work/Две копии"
mkdir -p "$folder"
cp "$exe" "$folder/zorvan.exe"
four=$'!Четыре ноги у стола.#Сколько ног у стола\r\n'
dunno=$'!Ничего страшного, я тоже многого не знаю.#Не знаю.\r\n'
hello='!Привет!#Привет'
cp1251 "$four$dunno$hello" > "$folder/Baza.bzk"

# Waits for the question, checks its text and answers it by its button.
answer_question() {
  local want=$1 button=$2 question
  probe wait 10 msgbox > /dev/null || fail "nothing was asked (waiting for «$want»)"
  question=$(probe msgbox)
  [[ "$question" == *"$want"* ]] || fail "the question: '$question'"
  answer "$button"
}

start_zorvan "$folder"
press "main input" F4
probe wait 30 editor > /dev/null || fail "F4 did not open the editor"
expect_probe "3 из 3" editor count
expect_probe "Четыре ноги у стола." editor answer
probe editor at answer | click_at
press "editor answer" End shift+Home BackSpace
type_text "Четыре ноги у стола. И у стула." editor answer
expect_probe "Четыре ноги у стола. И у стула." editor answer

# The other copy removes the record: the file replaced as its rewrite does.
cp1251 "$dunno$hello" > "$folder/Baza.bzk.new"
mv "$folder/Baza.bzk.new" "$folder/Baza.bzk"

removed="Эту запись тем временем удалили в другой копии программы."
probe editor at save | click_at
answer_question "$removed" cancel
expect_file Baza.bzk "$dunno$hello"
expect_probe "Четыре ноги у стола. И у стула." editor answer
probe editor at save | click_at
answer_question "$removed" yes
expect_probe "Запись добавлена в базу." editor message
expect_file Baza.bzk "$dunno$hello"$'\r\n!Четыре ноги у стола. И у стула.#Сколько ног у стола'

probe editor at close | click_at
probe closed 10 editor || fail "«Закрыть» did not close the editor"
press "main input" F4
probe wait 30 editor > /dev/null || fail "F4 did not open the editor again"
probe editor at undo | click_at
expect_probe "Отменено: добавление записи «Четыре ноги у стола. И у стула.»." editor message
expect_file Baza.bzk "$dunno$hello"
probe editor at undo | click_at
expect_probe "Отменять нечего: в этот раз базу не правили." editor message
probe editor at close | click_at
probe closed 10 editor || fail "«Закрыть» did not close the editor"

say "что нового" " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку."
say "хорошо" " Гомбрик:  Понятно... Запомнил..."
taught="$dunno$hello"$'\r\n!Хорошо.#Что нового.'
expect_file Baza.bzk "$taught"
press "main input" alt+Cyrillic_er
opened=""
for _ in $(seq 100); do
  if probe popup 0 3 > /dev/null 2>&1; then opened=yes; break; fi
  sleep 0.2
done
[ -n "$opened" ] || fail "Alt+Р opened no menu"
press menu Return
expect_last_line " Гомбрик:  Уже забыл..."
expect_probe " Забыта запись «Хорошо.». Вернуть её: «Править базу...», «Отменить правку»." status
press "main input" F4
probe wait 30 editor > /dev/null || fail "F4 did not open the editor the third time"
probe editor at undo | click_at
expect_probe "Отменено: забывание записи «Хорошо.»." editor message
expect_file Baza.bzk "$taught"
probe editor at close | click_at
probe closed 10 editor || fail "«Закрыть» did not close the editor"
echo "editor and another copy under Wine: ok"
