#!/usr/bin/env bash
# End-to-end test of zorvan.exe under Wine in a program folder whose Windows
# path is about 300 characters, longer than MAX_PATH (260): the program starts
# there, reads its base, is taught, reorders its base from the menu and
# closes with Escape; every data file is read and written in that folder.
# The menu is opened by its access keys: Alt+Р («Редактор», whose first item is
# «Отменить (запомнил)») and Alt+У («Управление», whose third item is
# «Упорядочить базу»).
#
# Every step is bounded in time and says which one did not finish.
#
#   long_folder_under_wine.sh <zorvan.exe> <zorvan_probe.exe>
set -euo pipefail

exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

stage_start=$(date +%s%N)
stage() {
  local now
  now=$(date +%s%N)
  echo "long folder: $1 ($(((now - stage_start) / 1000000)) ms)" >&2
  stage_start=$now
}

# The Windows name of a folder of the Linux root: drive Z:, with backslashes.
# (winepath -w cuts a path longer than MAX_PATH at 260 characters.)
windows_name() { printf 'Z:%s' "${1//\//\\}"; }

# Folders of 40 characters, Cyrillic among them, until the Windows path of
# the program folder reaches 300 characters.
folder="$work"
while [ "$(windows_name "$folder" | wc -m)" -lt 300 ]; do
  folder+="/Папка программы Гомбрика $(printf '%014d' "${#folder}")"
done
mkdir -p "$folder"
windows_folder=$(windows_name "$folder")
echo "long folder: ${#windows_folder} characters: $windows_folder" >&2
[ "${#windows_folder}" -gt 260 ] || fail "the folder's path is only ${#windows_folder} characters"
cp "$exe" "$folder/zorvan.exe"
cp1251 $'!Здравствуй, человек!#Привет\r\n!Меня зовут Гомбрик.#Как тебя зовут' > "$folder/Baza.bzk"
cp1251 $'!и\r\n!а' > "$folder/Iskluchenie.txt"
stage "folder made"

# Waits until a drop-down menu is open: on a busy machine a key sent before
# it is would go to the menu bar instead.
wait_popup() {
  for _ in $(seq 25); do
    probe popup 0 1 > /dev/null 2>&1 && return 0
    sleep 0.2
  done
  fail "$1 opened no menu"
}

# Started by its full path from the folder above the long one: a current
# folder longer than MAX_PATH is one Windows itself refuses.
start_zorvan_by "$work" wine "$windows_folder\\zorvan.exe"
stage "window shown"

# Alt+Р opens «Редактор»; Enter chooses its one item. Nothing taught yet.
press "main input" alt+Cyrillic_er
wait_popup "Alt+Р"
press menu Return
expect_last_line " Гомбрик:  Я еще ничему новому от тебя не научился."
stage "Alt+Р chose «Отменить (запомнил)»"

say "привет" " Гомбрик:   Здравствуй, человек!"
stage "the base was read"

# Alt+У opens «Управление» with its first item selected; two down is
# «Упорядочить базу»: the longer record goes first.
press "main input" alt+Cyrillic_u
wait_popup "Alt+У"
press menu Down Down Return
reordered=$'!Меня зовут Гомбрик.#Как тебя зовут\r\n!Здравствуй, человек!#Привет'
for _ in $(seq 50); do
  [ "$(od -An -tx1 < "$folder/Baza.bzk")" = "$(cp1251 "$reordered" | od -An -tx1)" ] && break
  sleep 0.2
done
expect_file Baza.bzk "$reordered"
expect_probe " База упорядочена: 2 записи." status
stage "Alt+У reordered the base"

say "жираф" " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку."
say "жираф большой, ему видней" " Гомбрик:  Понятно... Запомнил..."
expect_file Baza.bzk "$reordered"$'\r\n!Жираф большой, ему видней.#Жираф.'
stage "taught"

press "main input" Escape
probe closed 30 || fail "Escape did not close the window"
wait_zorvan_exit 30
stage "closed"

log=$' Человек:  Выбрось из головы мое последнее учение.\r\n Гомбрик:  Я еще ничему новому от тебя не научился.\r\n'
log+=$' Человек:  Привет.\r\n Гомбрик:   Здравствуй, человек!\r\n'
log+=$' Человек:  Жираф.\r\n Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку.\r\n'
log+=$' Человек:  Жираф большой, ему видней.\r\n Гомбрик:  Понятно... Запомнил...\r\n'
expect_file Log.txt "$log"
history="${log#' '}"
history="${history//$'\r\n '/$'\r\n'}"
expect_file Log_Istoriya.txt "========================================================="$'\r\n'"$history"
expect_file par.ini "-1"
# Taught during the run: reordered again on closing, longest first.
expect_file Baza.bzk $'!Меня зовут Гомбрик.#Как тебя зовут\r\n!Жираф большой, ему видней.#Жираф.\r\n!Здравствуй, человек!#Привет'
# The base's lock file stays beside it; no temporary file is left.
[ -z "$(ls "$folder" | grep -v -x -e zorvan.exe -e Baza.bzk -e Baza.bzk.lock -e Iskluchenie.txt \
  -e Log.txt -e Log_Istoriya.txt -e par.ini || true)" ] || fail "other files in the folder: $(ls "$folder")"

echo "PASS: zorvan.exe under Wine in a folder of ${#windows_folder} characters: read, taught, reordered by Alt+У, closed with its files"
