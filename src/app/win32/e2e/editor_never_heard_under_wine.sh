#!/usr/bin/env bash
# End-to-end test of a record the bot would never give, in zorvan.exe's
# knowledge editor under Wine: a record added for a question the base asks
# with a full stop is told about on saving, with the offer of the set that
# always answers it; «Да» gives it that set's question (Baza.bzk byte for
# byte), and the conversation then gives its answer, drawn at random among
# the set's.
#
#   editor_never_heard_under_wine.sh <zorvan.exe> <zorvan_probe.exe>
set -euo pipefail

exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

folder="$work/Никогда не слышно"
mkdir -p "$folder"
cp "$exe" "$folder/zorvan.exe"
cats=$'!Котики — это прекрасно!#Ты любишь кошек.\r\n'
dog='!Гав!#собака'
cp1251 "$cats$dog" > "$folder/Baza.bzk"

start_zorvan "$folder"
press "main input" F4
probe wait 30 editor > /dev/null || fail "F4 did not open the editor"
expect_probe "2 из 2" editor count

probe editor at add | click_at
expect_probe "" editor answer
type_text "Мурр!" editor answer
probe editor at questions | click_at
type_text "Ты любишь кошек" editor questions
probe editor at save | click_at
probe wait 10 msgbox > /dev/null || fail "saving a record never given asked nothing"
question=$(probe msgbox)
[[ "$question" == *"На этот вопрос всегда отвечает запись «Котики — это прекрасно!»."* ]] ||
  fail "the question: '$question'"
[[ "$question" == *"Поставить запись в набор записи «Котики — это прекрасно!»"* ]] ||
  fail "the question: '$question'"
expect_file Baza.bzk "$cats$dog"$'\r\n!Мурр!#Ты любишь кошек'
answer yes
expect_probe "Запись поставлена в набор: ответ на этот вопрос бот выбирает из них случайно." editor message
expect_file Baza.bzk "$cats$dog"$'\r\n!Мурр!#Ты любишь кошек.'
expect_probe "Ты любишь кошек." editor questions
press editor Escape
probe closed 10 editor || fail "Escape did not close the editor"

# The pick is made by the time in seconds: the phrase is said again until
# the new answer comes.
deadline=$((SECONDS + 300))
while :; do
  type_text "кошек"
  press "main input" Return
  # The turn empties the input box once the reply is in the pane.
  expect_probe "" input
  got=""
  for _ in $(seq 50); do
    got=$(last_pane_line)
    [[ "$got" == " Гомбрик:   "* ]] && break
    sleep 0.2
  done
  [ "$got" = " Гомбрик:   Мурр!" ] && break
  [ "$got" = " Гомбрик:   Котики — это прекрасно!" ] || fail "the reply: '$got'"
  [ "$SECONDS" -lt "$deadline" ] || fail "the joined record was never given"
done

echo "PASS: zorvan.exe under Wine: a record never given joined its set and was given"
