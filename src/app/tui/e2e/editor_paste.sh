#!/usr/bin/env bash
# Pasting into the knowledge editor's form: a line break pasted into the
# answer is one blank, a list pasted into the questions is one question a
# line, a line break pasted inside a question takes the rest of that line
# to the next, and the characters the base cannot hold are left out and
# named by their codes.
source "$(dirname "$0")/lib.sh"

write_data_file Baza.bzk '!Мяу.#кот'
start_program 80 24
press F4
wait_for "Найти:"
press F7
wait_for "Вопросы (по одному в строке):"

send_bytes $'\e[200~Мяу,\r\nмур\a\xe2\x86\x92.\e[201~'
wait_for "Мяу, мур."
wait_for "Пропущены знаки, которых база не хранит: управляющий знак U+0007, U+2192."

press Tab
type_text "котик"
press Left Left
send_bytes $'\e[200~кошка\r\nкиса\nко\e[201~'
wait_for "кошка"
wait_for "киса"
press F2
wait_for "Запись добавлена в базу."
crlf $'!Мяу.#кот\n!Мяу, мур.#коткошка#киса#коик' | head -c -2 > "$work/expected-base"
expect_file Baza.bzk "$work/expected-base"

press Escape
wait_for_gone "Найти:"
press Escape
wait_for_exit
echo ok
