#!/usr/bin/env bash
# Earlier phrases and the earlier conversation: Up and Down walk through the
# phrases sent in this run, newest first, and bring back what was being
# typed; a recalled phrase is answered as if typed. After 30 turns PgUp (and
# the wheel) shows the first turn, End and the next phrase the newest lines.
# None of it changes what is written: the files of a conversation with
# recall and scrolling equal those of the same conversation typed plainly.
source "$(dirname "$0")/lib.sh"

base='!Ответ один.#Первая фраза
!Ответ два.#Вторая фраза
!Снова фраза.#Фраза'

# Waits until the input line holds exactly the text.
wait_for_input() {
  local expected deadline=$((SECONDS + timeout_seconds))
  expected="$(printf '> %s' "$1" | sed 's/ *$//')"
  until [ "$(screen | sed -n '$!{h};${x;p}' | sed 's/ *$//')" = "$expected" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the input line never held: $1"
    sleep 0.1
  done
}

write_data_file Baza.bzk "$base"
start_program
say "первая фраза"
wait_for "Гомбрик:   Ответ один."
say "вторая фраза"
wait_for "Гомбрик:   Ответ два."
type_text "черн"
press Up
wait_for_input "вторая фраза"
press Up
wait_for_input "первая фраза"
press Up  # nothing older
press Down
wait_for_input "вторая фраза"
press Down
wait_for_input "черн"
press BSpace BSpace BSpace BSpace Up Up
wait_for_input "первая фраза"
press Enter
wait_for_input ""
[ "$(screen | grep -c "Гомбрик:   Ответ один.")" -eq 2 ] || fail "the recalled phrase was not answered again"

for i in $(seq 1 30); do
  say "фраза $i"
  wait_for "Человек:  Фраза $i."
done
wait_for_gone "Человек:  Фраза 1."
for _ in $(seq 1 12); do press PPage; done
wait_for "Человек:  Первая фраза."
wait_for "Человек:  Фраза 1."
wait_for "End к концу"
press End
wait_for "Человек:  Фраза 30."
wait_for_gone "Человек:  Первая фраза."
for _ in $(seq 1 30); do send_bytes $'\e[<64;10;10M'; done  # the wheel, away from you
wait_for "Человек:  Первая фраза."
press PPage PPage NPage
say "фраза 31"
wait_for "Человек:  Фраза 31."
wait_for_gone "Человек:  Первая фраза."
press Escape
wait_for_exit

# The same conversation twice: typed plainly, then with recall and scrolling.
for way in plain recalled; do
  rm -f "$folder"/*.txt "$folder"/par.ini
  write_data_file Baza.bzk "$base"
  start_program
  say "первая фраза"
  say "вторая фраза"
  wait_for "Ответ два."
  if [ "$way" = plain ]; then
    say "первая фраза"
  else
    press PPage
    send_bytes $'\e[<64;10;10M\e[<65;10;10M'
    press Up Up Enter
  fi
  wait_for_input ""
  say "жираф"
  wait_for "Не понял"
  if [ "$way" = plain ]; then
    say "жираф большой"
  else
    type_text "жираф большой"
    press Up Down PPage Enter
  fi
  wait_for "Запомнил"
  if [ "$way" = plain ]; then
    say "жираф"
  else
    press PPage End Up Up Enter
  fi
  wait_for "Гомбрик:   Жираф большой."
  press Escape
  wait_for_exit
  mkdir -p "$work/$way"
  cp "$folder"/Baza.bzk "$folder"/Log.txt "$folder"/Log_Istoriya.txt "$folder"/par.ini "$work/$way/"
done
for name in Baza.bzk Log.txt Log_Istoriya.txt par.ini; do
  cmp "$work/plain/$name" "$work/recalled/$name" || fail "$name differs with recall and scrolling"
done
file_holds Baza.bzk "$(cp1251 '!Жираф большой.#Жираф.')" || fail "the recalled teaching is missing"
echo ok
