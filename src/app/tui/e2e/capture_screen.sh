#!/usr/bin/env bash
# Writes the screen of a short Russian conversation with zorvan-tui to a text
# file, for the documentation. Not a test.
#   bash capture_screen.sh <zorvan-tui> <output.txt> [Baza.bzk Iskluchenie.txt]
source "$(dirname "$0")/lib.sh"
output="$2"
if [ $# -ge 4 ]; then cp "$3" "$4" "$folder/"; fi

start_program 80 24
say "привет"
wait_for "Человек:  Привет."
say "как тебя зовут"
wait_for "Человек:  Как тебя зовут."
say "жираф"
wait_for "Не понял... Научи меня"
say "жираф большой, ему видней"
wait_for "Понятно... Запомнил..."
say "жираф?"
wait_for "Гомбрик:   Жираф большой, ему видней."
type_text "пока"
screen > "$output"
press Escape
wait_for_exit
