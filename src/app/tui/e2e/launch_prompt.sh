#!/usr/bin/env bash
# "Запустить программу или файл" asks for a path in place of a file dialog.
# Enter takes the path (a relative one from the current folder) and a taught
# launch directive starts the file in its own folder; Escape leaves the
# directive with its hint, which cannot be launched; a path the base cannot
# store ("#" would split the record, a character without a Windows-1251 byte
# would change) is refused with a message and the input line keeps its text.
source "$(dirname "$0")/lib.sh"

tools="$folder/инструменты"
mkdir -p "$tools"
printf '#!/bin/sh\npwd > launched.txt\n' > "$tools/запуск.sh"
chmod +x "$tools/запуск.sh"

choose_launch_command() {
  press F9
  wait_for "Вставить команду"
  press Enter
  wait_for "Вставит время"
  press Up Enter  # the last item
  wait_for "Выберите запускаемый файл (*.*)"
}

start_program
say "запусти"
wait_for "Не понял"
choose_launch_command
# The program runs from $work, so this path is relative to it.
type_text "Зорван/инструменты/запуск.sh"
press Enter
wait_for_gone "Выберите запускаемый файл"
wait_for "> _ZAPYSK_$tools/запуск.sh"
press Enter
wait_for "Гомбрик:  Понятно... Запомнил..."
say "запусти"
wait_for "Гомбрик:  Запускаю..."
deadline=$((SECONDS + timeout_seconds))
until [ -s "$tools/launched.txt" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the launched file never ran"
  sleep 0.1
done
[ "$(cat "$tools/launched.txt")" = "$tools" ] || fail "the launched file ran in $(cat "$tools/launched.txt")"

say "открой"
wait_for "Не понял"
choose_launch_command
type_text "abc"
press Escape
wait_for_gone "Выберите запускаемый файл"
wait_for "> _ZAPYSK_адрес запускаемой программы или файла..."
press Enter
wait_for "Гомбрик:  Понятно... Запомнил..."
say "открой"
wait_for "Гомбрик:  Я не могу запустить адрес запускаемой программы или файла..."

for path in "Зорван/a#b.sh" "Зорван/файл✓.sh"; do
  type_text "черновик"
  choose_launch_command
  type_text "$path"
  press Enter
  wait_for "Этот путь нельзя записать в базу"
  wait_for "> черновик"
  press Escape  # takes the message away, and only that
  wait_for_gone "Этот путь нельзя"
  sleep 0.2
  screen | grep -qF "> черновик" || fail "the input line lost its text after refusing $path"
  for _ in 1 2 3 4 5 6 7 8; do press BSpace; done
  wait_for_gone "> черновик"
done

press Escape
wait_for_exit
file_holds Baza.bzk "!$(cp1251 "_ZAPYSK_$tools/запуск.sh#Запусти.")" ||
  fail "the launch directive was not taught with the full path"
if file_holds Baza.bzk "a#b"; then fail "a refused path reached the base"; fi
echo ok
