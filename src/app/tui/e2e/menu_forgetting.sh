#!/usr/bin/env bash
# Forgetting through the menu keys: F9, then Right (which first opens the
# submenu of "Вставить команду", then moves on past the empty item to
# "Редактор"), Enter on "Отменить (запомнил)". The taught record leaves
# "Baza.bzk", and the status line names it; the editor's «Отменить правку»
# (F6) puts the file back byte for byte, and the record can be forgotten
# again; a second forget after that has nothing left to forget.
source "$(dirname "$0")/lib.sh"

write_data_file Baza.bzk "!Хорошо.#Как дела?"

start_program
say "что нового"
wait_for "Не понял"
say "ничего особенного"
wait_for "Гомбрик:  Понятно... Запомнил..."
record="!$(cp1251 'Ничего особенного.#Что нового.')"
file_holds Baza.bzk "$record" || fail "the taught record is not in Baza.bzk"
cp "$folder/Baza.bzk" "$work/taught"

forget() {
  press F9
  wait_for "Вставить команду"
  press Right
  wait_for "Вставит время"
  press Right
  wait_for "Отменить (запомнил)"
  press Enter
}
forget
wait_for "Человек:  Выбрось из головы мое последнее учение."
wait_for "Гомбрик:  Уже забыл..."
wait_for "Забыта запись «Ничего особенного.»"
if file_holds Baza.bzk "$record"; then fail "the forgotten record is still in Baza.bzk"; fi
press F4
wait_for "Найти:"
press F6
wait_for "Отменено: забывание записи «Ничего особенного.»."
expect_file Baza.bzk "$work/taught"
press Escape
wait_for_gone "Найти:"
say "что нового"
wait_for "Гомбрик:   Ничего особенного."

# Taken back, it is the record taught last again: it can be forgotten.
forget
for _ in $(seq 100); do
  file_holds Baza.bzk "$record" || break
  sleep 0.1
done
if file_holds Baza.bzk "$record"; then fail "the record taken back was not forgotten again"; fi
file_holds Baza.bzk "!$(cp1251 'Хорошо.#Как дела?')" || fail "forgetting lost an older record"

press F9
wait_for "Вставить команду"
press Left Enter  # Left wraps round from the first menu to "Редактор"
wait_for "Гомбрик:  Я уже давно забыл, а ты меня после этого ничему не научил."

press Escape
wait_for_exit
if file_holds Baza.bzk "$record"; then fail "the forgotten record came back at shut-down"; fi
echo ok
