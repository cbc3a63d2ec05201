#!/usr/bin/env bash
# End-to-end test of zorvan.exe under Wine: started through cmd's "start"
# with its full path unquoted, from another working folder, it keeps its files
# beside itself; of two launches of stand-in programs, the one named by its
# path runs, and «%ZV%.exe» with ZV set does not: neither the file ZV names
# nor the file literally named «%ZV%.exe», both present, may run.
#
# (The bare name on PATH, the unquoted path through cmd /c, near.bat in the
# working folder and %ZV%.bat are proven by end_session_under_wine.sh.)
#
#   launch_by_start_under_wine.sh <zorvan.exe> <zorvan_probe.exe> <C++ compiler>
set -euo pipefail

exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")
cxx=$3

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

folder="$work/bot"
elsewhere="$work/elsewhere"
launches="$work/launches"
mkdir -p "$folder" "$elsewhere" "$launches"
cp "$exe" "$folder/zorvan.exe"

# The stand-in: leaves "<its name>.ran" beside itself when it runs.
"$cxx" -O2 -s -static -mwindows -o "$launches/named.exe" "$(dirname "$0")/marker.cpp" ||
  fail "could not build the stand-in program with $cxx"
cp "$launches/named.exe" "$launches/target.exe"
cp "$launches/named.exe" "$launches/%ZV%.exe"

windows_launches=$(winepath -w "$launches")
cp1251 $'!_ZAPYSK_'"$windows_launches"$'\\named.exe#Раз\r\n!_ZAPYSK_'"$windows_launches"$'\\%ZV%.exe#Два' > "$folder/Baza.bzk"
roots_before=$(stray_at_roots)
windows_folder=$(winepath -w "$folder")

start_zorvan_by "$elsewhere" env ZV=target wine cmd /c start /wait "$windows_folder\\zorvan.exe"

say "раз" " Гомбрик:  Запускаю..."
for _ in $(seq 100); do [ -e "$launches/named.exe.ran" ] && break; sleep 0.1; done
[ -e "$launches/named.exe.ran" ] || fail "the program named by its path did not run within 10 s"

say "два" " Гомбрик:  Я не могу запустить %ZV%.exe, так как не нашел его по адресу ${windows_launches//\\//}"
sleep 3
ran=$(cd "$launches" && ls -- *.ran)
[ "$ran" = "named.exe.ran" ] || fail "a launch ran what was not named: $ran"

press "main input" Escape
probe closed 30 || fail "Escape did not close the window"
wait_zorvan_exit 30

log=$' Человек:  Раз.\r\n Гомбрик:  Запускаю...\r\n'
log+=$' Человек:  Два.\r\n Гомбрик:  Я не могу запустить %ZV%.exe, так как не нашел его по адресу '"${windows_launches//\\//}"$'\r\n'
expect_file Log.txt "$log"
[ -z "$(ls -A "$elsewhere")" ] || fail "files in the working folder: $(ls -A "$elsewhere")"
[ "$(stray_at_roots)" = "$roots_before" ] || fail "data files at a drive's root: $(stray_at_roots)"

echo "PASS: zorvan.exe under Wine: started by start with an unquoted path, its files beside it; the named program ran, %ZV%.exe did not"
