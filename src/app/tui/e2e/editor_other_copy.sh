#!/usr/bin/env bash
# The knowledge editor while another copy of the program changes the same
# base: the form stays tied to the record it was opened on. The other copy
# removes that record; Save asks instead of writing over the record that
# moved into its row, asks again after Esc, and Д adds the typing as a new
# record. The other copy corrects a record: Save shows the base's text, Н
# takes it into the form, and nothing is written over it. Closing the editor
# and opening it again keeps the changes to take back.
source "$(dirname "$0")/lib.sh"

four='!Четыре ноги у стола.#сколько ног у стола'
dunno='!Ничего страшного, я тоже многого не знаю.#Не знаю.'
hello='!Привет!#привет'
cat_record='!Мяу.#кот'

expect_base() { crlf "$1" | head -c -2 > "$work/expected-base"; expect_file Baza.bzk "$work/expected-base"; }
# The other copy's change: the file replaced as its rewrite does.
other_copy_writes() { crlf "$1" | head -c -2 > "$folder/Baza.bzk.new" && mv "$folder/Baza.bzk.new" "$folder/Baza.bzk"; }

write_data_file Baza.bzk "$four
$dunno
$hello
$cat_record"
start_program 80 24

press F4
wait_for "4 из 4"
type_text "стола"
wait_for "1 из 4"
press Enter
wait_for "Вопросы (по одному в строке):"
press End
type_text " И у стула."
wait_for "Четыре ноги у стола. И у стула."

other_copy_writes "$dunno
$hello
$cat_record"

press F2
wait_for "Эту запись тем временем удалили в другой копии программы."
expect_bottom_line "д Да  н Нет  Esc Отмена"
press Escape
wait_for_gone "тем временем удалили"
wait_for "Четыре ноги у стола. И у стула."
expect_base "$dunno
$hello
$cat_record"
# Save again: asked again, never written over «Ничего страшного…».
press F2
wait_for "Эту запись тем временем удалили в другой копии программы."
press Enter
wait_for_gone "тем временем удалили"
expect_base "$dunno
$hello
$cat_record"
press F2
wait_for "Эту запись тем временем удалили в другой копии программы."
type_text "д"
wait_for "Запись добавлена в базу."
expect_base "$dunno
$hello
$cat_record
!Четыре ноги у стола. И у стула.#сколько ног у стола"

# A correction by the other copy is shown, and Н keeps it.
press C-u
wait_for "4 из 4"
type_text "Мяу"
wait_for "1 из 4"
press Enter
wait_for "Вопросы (по одному в строке):"
press End
type_text " Мур."
other_copy_writes "$dunno
$hello
!Мяу-мяу!#кот
!Четыре ноги у стола. И у стула.#сколько ног у стола"
press F2
wait_for "изменили в другой копии программы. Сейчас в базе:"
wait_for "«Мяу-мяу!», вопросы: «кот»."
type_text "н"
wait_for_gone "Сейчас в базе"
screen | grep -qx "  Мяу-мяу!" || fail "the form did not take the base's text"
expect_base "$dunno
$hello
!Мяу-мяу!#кот
!Четыре ноги у стола. И у стула.#сколько ног у стола"
press Escape
wait_for_gone "Вопросы (по одному в строке):"

# Closed and opened again: F6 still takes back the addition.
press Escape
wait_for_gone "Найти:"
press F4
wait_for "Найти:"
press F6
wait_for "Отменено: добавление записи «Четыре ноги у стола. И у стула.»."
expect_base "$dunno
$hello
!Мяу-мяу!#кот"
press F6
wait_for "Отменять нечего: в этот раз базу не правили."
press Escape
wait_for_gone "Найти:"
press Escape
wait_for_exit
check_sanitizer_reports
