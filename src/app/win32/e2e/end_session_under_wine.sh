#!/usr/bin/env bash
# End-to-end test of zorvan.exe under Wine: the program folder is the
# executable's own, and a log-off saves everything as Escape does.
#
# The first run is started from another working folder by its bare name
# (cmd.exe finds it on PATH), is taught a record and ends with the session
# (wineboot --end-session --force): Log.txt, the history block, par.ini and
# the reordered base must be exactly those Escape leaves. The second run is
# started by its unquoted full path, asked to launch near.bat (a bare name;
# the file lies in the working folder only) and %ZV%.bat with ZV set (the
# file of that very name exists, and so does the one ZV would name): neither
# may run anything, and the bot says it cannot start them. It is closed with
# Escape. Nothing may appear in the working folder or at the root of the
# drive.
#
#   end_session_under_wine.sh <zorvan.exe> <zorvan_probe.exe>
set -euo pipefail

exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

folder="$work/bot"
elsewhere="$work/elsewhere"
mkdir -p "$folder" "$elsewhere"
cp "$exe" "$folder/zorvan.exe"
base=$'!Здравствуй, человек!#Привет'
cp1251 "$base" > "$folder/Baza.bzk"
roots_before=$(stray_at_roots)
windows_folder=$(winepath -w "$folder")

expect_nothing_astray() {
  [ "$(ls -A "$elsewhere")" = "$2" ] || fail "$1: files in the working folder: $(ls -A "$elsewhere")"
  [ "$(stray_at_roots)" = "$roots_before" ] || fail "$1: data files at a drive's root: $(stray_at_roots)"
}

# Run 1: a bare name looked up on PATH, ended by the end of the session.
start_zorvan_by "$elsewhere" env WINEPATH="$windows_folder" wine cmd /c zorvan
say "привет" " Гомбрик:   Здравствуй, человек!"
say "жираф" " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку."
say "жираф большой, ему видней" " Гомбрик:  Понятно... Запомнил..."
timeout 60 wineboot --end-session --force > /dev/null 2>&1 || true
probe closed 30 || fail "the end of the session did not close the window"
wait "$zorvan_pid" || true
zorvan_pid=""

log=$' Человек:  Привет.\r\n Гомбрик:   Здравствуй, человек!\r\n'
log+=$' Человек:  Жираф.\r\n Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку.\r\n'
log+=$' Человек:  Жираф большой, ему видней.\r\n Гомбрик:  Понятно... Запомнил...\r\n'
expect_file Log.txt "$log"
separator="========================================================="
history="${log#' '}"
history="${history//$'\r\n '/$'\r\n'}"
expect_file Log_Istoriya.txt "$separator"$'\r\n'"$history"
expect_file par.ini "-1"
# Taught during the run: reordered on closing, longest first.
expect_file Baza.bzk $'!Жираф большой, ему видней.#Жираф.\r\n!Здравствуй, человек!#Привет'
expect_nothing_astray "bare name" ""

# Run 2: the full path without quotation marks, closed with Escape. Each
# batch file would leave a mark of its own beside the folders.
launches="$work/launches"
mkdir -p "$launches"
windows_work=$(winepath -w "$work")
for name in near target '%ZV%'; do
  printf 'echo ran> "%s\\ran-%s"\r\n' "$windows_work" "${name//%/}" > "$launches/$name.bat"
done
mv "$launches/near.bat" "$elsewhere/near.bat"
windows_launches=$(winepath -w "$launches")
cp1251 $'!_ZAPYSK_near.bat#Ближний\r\n!_ZAPYSK_'"$windows_launches"$'\\%ZV%.bat#Переменная\r\n' > "$folder/Baza.bzk"
start_zorvan_by "$elsewhere" env ZV=target wine cmd /c "$windows_folder\\zorvan.exe"
say "ближний" " Гомбрик:  Я не могу запустить near.bat, так как не нашел его по адресу "
say "переменная" " Гомбрик:  Я не могу запустить %ZV%.bat, так как не нашел его по адресу ${windows_launches//\\//}"
sleep 3
ran=$(ls "$work" | grep '^ran-' || true)
[ -z "$ran" ] || fail "a launch ran what was not named: $ran"
press "main input" Escape
probe closed 30 || fail "Escape did not close the window"
wait "$zorvan_pid" || true
zorvan_pid=""
log2=$' Человек:  Ближний.\r\n Гомбрик:  Я не могу запустить near.bat, так как не нашел его по адресу \r\n'
log2+=$' Человек:  Переменная.\r\n Гомбрик:  Я не могу запустить %ZV%.bat, так как не нашел его по адресу '"${windows_launches//\\//}"$'\r\n'
expect_file Log.txt "$log2"
history2="${log2#' '}"
history2="${history2//$'\r\n '/$'\r\n'}"
expect_file Log_Istoriya.txt "$separator"$'\r\n'"$history$separator"$'\r\n'"$history2"
expect_nothing_astray "unquoted path" "near.bat"

echo "PASS: zorvan.exe under Wine: its own folder by a bare name and an unquoted path; the end of the session saves as Escape"
