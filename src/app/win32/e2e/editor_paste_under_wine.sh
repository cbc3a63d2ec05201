#!/usr/bin/env bash
# End-to-end test of pasting into the knowledge editor's form of zorvan.exe
# under Wine: a line break pasted into the answer is one blank, a list
# pasted into the questions is one question a line, and the characters the
# base cannot hold are left out and named in the message line; the record
# then saves as shown.
#
#   editor_paste_under_wine.sh <zorvan.exe> <zorvan_probe.exe>
set -euo pipefail

exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

folder="$work/Вставка"
mkdir -p "$folder"
cp "$exe" "$folder/zorvan.exe"
base='!Мяу.#Кот'
cp1251 "$base" > "$folder/Baza.bzk"

start_zorvan "$folder"
press "main input" F4
probe wait 30 editor > /dev/null || fail "F4 did not open the editor"
probe editor at add | click_at
expect_probe "" editor answer

probe editor paste answer 'Мяу,\r\nмур\a\u2192.'
expect_probe "Мяу, мур." editor answer
expect_probe "Пропущены знаки, которых база не хранит: управляющий знак U+0007, «→» U+2192." \
  editor message
probe editor paste questions 'Кот\r\nКошка\nКиса\r'
expect_probe $'Кот\nКошка\nКиса' editor questions

probe editor at save | click_at
# «Кот» goes on being answered by the older record, and the editor says so.
expect_probe "Запись добавлена в базу. На вопрос «Кот» всегда отвечает запись «Мяу.»." \
  editor message
expect_file Baza.bzk "$base"$'\r\n!Мяу, мур.#Кот#Кошка#Киса'
press "editor" Escape
probe closed 10 editor || fail "Escape did not close the editor"

echo "PASS: zorvan.exe under Wine: pastes into the editor's form took their lines and named what they left out"
