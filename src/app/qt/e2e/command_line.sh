#!/usr/bin/env bash
# zorvan --help and --version answer and end without a display and without
# touching the program folder; an unknown option is an error with the usage
# and exit status 2. Qt's own options stay Qt's.
# Usage: command_line.sh <path of zorvan>
set -euo pipefail

program="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/zorvan-window-e2e.XXXXXX")"
cleanup() {
  local status=$?
  if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "kept for a look: $work" >&2; fi
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

folder="$work/program"
mkdir -p "$folder"
cp "$program" "$folder/zorvan"
run() { (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$@" > "$work/out" 2> "$work/err"); }
folder_is_untouched() {
  [ "$(ls -A "$folder")" = zorvan ] || fail "the program folder changed: $(ls -A "$folder")"
}

run "$folder/zorvan" --help || fail "--help ended with status $?"
grep -qF "Использование: zorvan [--help | --version]" "$work/out" || fail "no usage: $(cat "$work/out")"
grep -qxF "  $folder" "$work/out" || fail "the usage does not name the program folder"
grep -qF "Enter" "$work/out" || fail "the usage does not list the keys"
folder_is_untouched

run "$folder/zorvan" --version || fail "--version ended with status $?"
grep -qxE "zorvan [0-9]+(\.[0-9]+)*" "$work/out" || fail "no version: $(cat "$work/out")"
folder_is_untouched

for wrong in --verbose extra "--help --version"; do
  # shellcheck disable=SC2086
  status=0
  run env QT_QPA_PLATFORM=offscreen "$folder/zorvan" $wrong || status=$?
  [ "$status" = 2 ] || fail "'$wrong' ended with status $status, not 2"
  grep -qF "Использование: zorvan" "$work/err" || fail "'$wrong' gave no usage"
  folder_is_untouched
done
echo ok
