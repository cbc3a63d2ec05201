#!/usr/bin/env bash
# Forgetting through the menu keys: F9, then Right (which first opens the
# submenu of "Вставить команду", then moves on past the empty item to
# "Редактор"), Enter on "Отменить (запомнил)". The taught record leaves
# "Baza.bzk"; a second forget has nothing left to forget.
source "$(dirname "$0")/lib.sh"

write_data_file Baza.bzk "!Хорошо.#Как дела?"

start_program
say "что нового"
wait_for "Не понял"
say "ничего особенного"
wait_for "Гомбрик:  Понятно... Запомнил..."
record="!$(cp1251 'Ничего особенного.#Что нового.')"
file_holds Baza.bzk "$record" || fail "the taught record is not in Baza.bzk"

press F9
wait_for "Вставить команду"
press Right
wait_for "Вставит время"
press Right
wait_for "Отменить (запомнил)"
press Enter
wait_for "Человек:  Выбрось из головы мое последнее учение."
wait_for "Гомбрик:  Уже забыл..."
if file_holds Baza.bzk "$record"; then fail "the forgotten record is still in Baza.bzk"; fi
file_holds Baza.bzk "!$(cp1251 'Хорошо.#Как дела?')" || fail "forgetting lost an older record"

press F9
wait_for "Вставить команду"
press Left Enter  # Left wraps round from the first menu to "Редактор"
wait_for "Гомбрик:  Я уже давно забыл, а ты меня после этого ничему не научил."

press Escape
wait_for_exit
if file_holds Baza.bzk "$record"; then fail "the forgotten record came back at shut-down"; fi
echo ok
