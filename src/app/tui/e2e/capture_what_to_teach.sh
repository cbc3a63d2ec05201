#!/usr/bin/env bash
# Writes the screen of «Чему научить?» in zorvan-tui to a text file, for the
# documentation: phrases the bot did not understand in two runs, a proposal
# kept for review, two rows marked and an answer being typed. Not a test.
#   bash capture_what_to_teach.sh <zorvan-tui> <output.txt>
source "$(dirname "$0")/lib.sh"
output="$2"

# Says a phrase the bot does not understand and declines to teach it.
decline() {
  local before deadline=$((SECONDS + timeout_seconds))
  before="$(screen | grep -cF "И я помолчу тоже..." || true)"
  say "$1"
  wait_for "Не понял... Научи меня"
  press Enter
  until [ "$(screen | grep -cF "И я помолчу тоже..." || true)" -gt "$before" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the phrase was never declined: $1"
    sleep 0.1
  done
}

start_program 80 24
decline "сколько у тебя пальцев"
decline "какого цвета небо"
decline "Сколько у тебя пальцев?"
press Escape
wait_for_exit
crlf 'Мурр.#Ты любишь кошек.' > "$folder/Predlozheniya.txt"
start_program 80 24
decline "где ты живёшь"
press F5
wait_for "Чему научить?"
press Down
press Space
press Down
press Down
press Space
wait_for "отмечено 2"
type_text "не скажу"
wait_for "Ответ: не скажу"
screen > "$output"
press Escape
wait_for "Ответ не записан"
type_text "н"
wait_for_gone "Чему научить?"
press Escape
wait_for_exit
