#!/usr/bin/env bash
# The program run by an unprivileged person in a folder owned by another
# account, which the person may not write, holding data files the person may
# write: teaching, the log, the history and "par.ini" are all written (in
# place, as no temporary file can be made there), and nothing else is.
source "$(dirname "$0")/lib.sh"

if [ "$(id -u)" != 0 ] || ! command -v setpriv > /dev/null; then
  echo "skipped: needs root and setpriv to run the program as another person"
  exit 0
fi

chmod 755 "$work"
# The real program beside a starter that drops to the person's account, so
# that the program folder stays this folder.
mv "$folder/zorvan-tui" "$folder/zorvan-tui.bin"
cat > "$folder/zorvan-tui" <<'STARTER'
#!/bin/sh
exec setpriv --reuid=65534 --regid=65534 --clear-groups "$(dirname "$0")/zorvan-tui.bin"
STARTER
chmod 755 "$folder/zorvan-tui"
write_data_file Baza.bzk "!Хорошо.#Как дела?"
write_data_file Log.txt " Человек:  Прошлый раз."
: > "$folder/Log_Istoriya.txt"
printf -- '-1' > "$folder/par.ini"
chmod 666 "$folder/Baza.bzk" "$folder/Log.txt" "$folder/Log_Istoriya.txt" "$folder/par.ini"
chmod 755 "$folder"
listing_before="$(ls -A "$folder")"

start_program
say "жираф"
wait_for "Не понял... Научи меня"
say "жираф большой"
wait_for "Гомбрик:  Понятно... Запомнил..."
press F9
wait_for "Вставить команду"
press Down Down Down Enter
wait_for "Вопрос:  Как дела?"
press Escape
wait_for_exit

[ "$(ls -A "$folder")" = "$listing_before" ] || fail "files were made in the folder: $(ls -A "$folder")"
file_holds Baza.bzk "!$(cp1251 'Жираф большой.#Жираф.')" || fail "the taught record is not in Baza.bzk"
file_holds Log.txt "$(cp1251 ' Человек:  Жираф.')" || fail "Log.txt was not written"
file_holds Log.txt "$(cp1251 'Прошлый раз')" && fail "Log.txt still holds the earlier run"
file_holds Log_Istoriya.txt "$(cp1251 'Человек:  Жираф.')" || fail "the history was not written"
[ "$(cat "$folder/par.ini")" = 0 ] || fail "par.ini does not hold the position 0"

start_program
say "жираф?"
wait_for "Гомбрик:   Жираф большой."
press Escape
wait_for_exit
echo ok
