#!/usr/bin/env bash
# Terminals and input that the program cannot take as they are: a locale
# whose character set is not UTF-8 gets the screen switched to C.UTF-8, so
# Russian shows and can be typed; a terminal without cursor addressing, or
# one terminfo does not know, is refused in one line before any file is
# touched; a byte that is not UTF-8 becomes "?" and the typing after it is
# kept; a 3000-line bracketed paste is one line of input, sent only by Enter.
source "$(dirname "$0")/lib.sh"

for locale_name in C POSIX; do
  echo "locale $locale_name"
  LOCALE_NAME=$locale_name start_program
  wait_for "F9 меню"
  say "привет"
  wait_for "Человек:  Привет."
  press Escape
  wait_for_exit
  file_holds Log.txt "$(cp1251 ' Человек:  Привет.')" || fail "Russian typed under $locale_name was not logged"
done

rm -f "$folder"/*.txt "$folder"/par.ini
for term in dumb unknown-terminal-name; do
  echo "TERM=$term"
  status=0
  TERM=$term LANG=C.UTF-8 LC_ALL=C.UTF-8 "$folder/zorvan-tui" < /dev/null > "$work/out" 2> "$work/err" ||
    status=$?
  [ "$status" -ne 0 ] || fail "TERM=$term was not refused"
  [ "$(wc -l < "$work/err")" -eq 1 ] || fail "TERM=$term: not one line on standard error: $(cat "$work/err")"
  grep -qF "«$term»" "$work/err" || fail "TERM=$term: the message does not name the terminal"
  [ ! -s "$work/out" ] || fail "TERM=$term: something was drawn"
  [ "$(ls "$folder")" = zorvan-tui ] || fail "TERM=$term touched files: $(ls "$folder")"
done

start_program
send_bytes $'аб\xffвг'
wait_for "> аб?вг"
press Enter
wait_for "Человек:  Аб?в"  # the capital after "?" is the sentence-casing
wait_for "Не понял"
press Enter  # no answer to teach
wait_for "И я помолчу тоже"

# The program has asked for bracketed paste, so tmux brackets this one.
for i in $(seq 1 3000); do echo "строка $i"; done > "$work/paste"
tm load-buffer -b lines "$work/paste"
tm paste-buffer -p -d -b lines -t "$session"
deadline=$((SECONDS + timeout_seconds))
until screen | grep -q '^> .*строка [0-9]'; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the paste never reached the input line"
  sleep 0.1
done
sleep 0.5
if screen | grep -qF "Человек:  Строка"; then fail "the paste was sent before Enter"; fi
press Enter
deadline=$((SECONDS + timeout_seconds))
until screen | grep -q '^> *$'; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the pasted phrase was never sent"
  sleep 0.1
done
wait_for "пустую строку."
press Escape
wait_for_exit
phrases="$(LC_ALL=C grep -ac "$(cp1251 ' Человек:  Строка')" "$folder/Log.txt")"
[ "$phrases" -eq 1 ] || fail "the paste gave $phrases phrases"
line="$(LC_ALL=C grep -a "$(cp1251 'Человек:  Строка 1 строка 2 ')" "$folder/Log.txt" | tr -d '\r')"
# The input line holds 2999 bytes; the turn adds a full stop.
[ "${#line}" -le $((11 + 3000)) ] || fail "the pasted phrase is ${#line} bytes long"
[ ! -e "$folder/Baza.bzk" ] || fail "the paste taught something"
echo ok
