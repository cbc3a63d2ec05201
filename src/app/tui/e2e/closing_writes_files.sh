#!/usr/bin/env bash
# Every way of closing the terminal front end runs the shut-down once: Escape,
# Ctrl+C, Ctrl+\ (SIGQUIT), SIGTERM and a hang-up of the terminal (tmux
# killing the session) all leave "Log.txt" with the conversation and "Log_Istoriya.txt" with
# exactly one block, byte for byte.
source "$(dirname "$0")/lib.sh"

expected_log="$work/expected-log"
expected_history="$work/expected-history"
crlf " Человек:  Привет.
 Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку.
 Человек:  Молчу...
 Гомбрик:  И я помолчу тоже..." > "$expected_log"
crlf "=========================================================
Человек:  Привет.
Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку.
Человек:  Молчу...
Гомбрик:  И я помолчу тоже..." > "$expected_history"

for way in escape ctrl-c ctrl-backslash sigterm hangup; do
  echo "closing by $way"
  rm -f "$folder"/*.txt "$folder"/*.bzk "$folder"/par.ini
  start_program
  say "привет"
  wait_for "Не понял"
  press Enter
  wait_for "И я помолчу тоже..."
  case "$way" in
    escape) press Escape ;;
    ctrl-c) press C-c ;;
    ctrl-backslash) press 'C-\' ;;
    sigterm) kill -TERM "$pid" ;;
    hangup) tm kill-session -t "$session" ;;
  esac
  wait_for_exit
  expect_file Log.txt "$expected_log"
  expect_file Log_Istoriya.txt "$expected_history"
  [ ! -e "$folder/Baza.bzk" ] || fail "Baza.bzk was written although nothing was taught"
done
echo ok
