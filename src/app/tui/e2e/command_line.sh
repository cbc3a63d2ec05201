#!/usr/bin/env bash
# zorvan-tui --help and --version answer and end without a terminal and
# without touching the program folder; an unknown option is an error with
# the usage and exit status 2.
source "$(dirname "$0")/lib.sh"

run() { (cd "$work" && env -u TERM "$folder/zorvan-tui" "$@" > "$work/out" 2> "$work/err"); }
folder_is_untouched() {
  [ "$(ls -A "$folder")" = zorvan-tui ] || fail "the program folder changed: $(ls -A "$folder")"
}

run --help || fail "--help ended with status $?"
grep -qF "Использование: zorvan-tui [--help | --version]" "$work/out" || fail "no usage: $(cat "$work/out")"
grep -qxF "  $folder" "$work/out" || fail "the usage does not name the program folder"
grep -qF "F9" "$work/out" || fail "the usage does not list the keys"
[ ! -s "$work/err" ] || fail "--help wrote to stderr"
folder_is_untouched

run --version || fail "--version ended with status $?"
grep -qxE "zorvan-tui [0-9]+(\.[0-9]+)*" "$work/out" || fail "no version: $(cat "$work/out")"
folder_is_untouched

for wrong in --verbose -h extra "--help --version"; do
  # shellcheck disable=SC2086
  status=0; run $wrong || status=$?
  [ "$status" = 2 ] || fail "'$wrong' ended with status $status, not 2"
  grep -qF "Использование: zorvan-tui" "$work/err" || fail "'$wrong' gave no usage"
  [ ! -s "$work/out" ] || fail "'$wrong' wrote to stdout"
  folder_is_untouched
done
echo ok
