#!/usr/bin/env bash
# The real program `zorvan` on Qt's offscreen platform, ended by SIGTERM,
# SIGHUP, SIGINT and SIGQUIT in turn: each closes the window through its cancel path,
# which saves the log, the history and the learning position once.
# Usage: close_signals.sh <path of zorvan>
set -euo pipefail

program="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/zorvan-window-e2e.XXXXXX")"
pid=""
cleanup() {
  local status=$?
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "kept for a look: $work" >&2; fi
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Whether process $1 runs the program (not the shell forked to start it,
# whose handlers are the shell's) and has a handler of its own for signal
# number $2.
catches() {
  local mask
  [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$(readlink -f "$folder/zorvan")" ] || return 1
  mask="$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null)" || return 1
  [ -n "$mask" ] && (((16#$mask >> ($2 - 1)) & 1))
}

# The line that opens each run's block in the history.
separator="$(printf '=%.0s' {1..57})"

for signal in TERM HUP INT QUIT; do
  folder="$work/$signal"
  mkdir -p "$folder"
  cp "$program" "$folder/zorvan"
  printf '!Hello!\r\n' > "$folder/Baza.bzk"
  QT_QPA_PLATFORM=offscreen "$folder/zorvan" > "$folder/output.txt" 2>&1 &
  pid=$!
  number="$(kill -l "$signal")"
  deadline=$((SECONDS + 60))
  until catches "$pid" "$number"; do
    kill -0 "$pid" 2>/dev/null || fail "SIG$signal: the program ended by itself"
    [ "$SECONDS" -lt "$deadline" ] || fail "SIG$signal: the program never took the signal over"
    sleep 0.1
  done
  kill "-$signal" "$pid"
  # Closing takes well under a second; a window that stays open fails here,
  # not at the test runner's limit.
  deadline=$((SECONDS + 30))
  while kill -0 "$pid" 2>/dev/null && [ -z "$(awk '$3 == "Z"' "/proc/$pid/stat" 2>/dev/null)" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "SIG$signal: the window was still open 30 s after the signal"
    sleep 0.1
  done
  status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "SIG$signal: exit status $status, not a clean close"
  [ -f "$folder/par.ini" ] || fail "SIG$signal: par.ini was not written"
  [ -f "$folder/Log.txt" ] || fail "SIG$signal: Log.txt was not written"
  blocks="$(grep -c -a -F -- "$separator" "$folder/Log_Istoriya.txt" || true)"
  [ "$blocks" -eq 1 ] || fail "SIG$signal: the history has $blocks blocks, not one"
done
echo ok
