#!/usr/bin/env bash
# The keyboard at its end is a hang-up: `zorvan-tui < /dev/null` in a
# terminal closes through the cancel path at once, saving the log, the
# history and the learning position, and spends next to no processor time
# doing so (it must not spin on a read that returns nothing).
source "$(dirname "$0")/lib.sh"

times_file="$work/times"
start_in_terminal 80 24 bash -c '
  "$1" < /dev/null
  status=$?
  times > "$2.part"
  echo "$status" >> "$2.part"
  mv "$2.part" "$2"' run "$folder/zorvan-tui" "$times_file"
deadline=$((SECONDS + timeout_seconds))
until [ -e "$times_file" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the program did not end at the end of its input"
  sleep 0.1
done
check_sanitizer_reports
[ "$(tail -n 1 "$times_file")" = 0 ] || fail "ended with status $(tail -n 1 "$times_file")"
# The second line of `times`: user and system time of the program.
read -r user system < <(sed -n 2p "$times_file")
echo "processor time: user $user, system $system"
seconds() { awk -v t="$1" 'BEGIN { split(t, p, "m"); sub("s", "", p[2]); print p[1] * 60 + p[2] }'; }
awk -v u="$(seconds "$user")" -v s="$(seconds "$system")" 'BEGIN { exit !(u + s < 1) }' ||
  fail "the program spent $user + $system of processor time"

expect_file Log.txt /dev/null
crlf "=========================================================" > "$work/expected-history"
expect_file Log_Istoriya.txt "$work/expected-history"
[ -f "$folder/par.ini" ] || fail "par.ini was not written"
echo ok
