# Helpers for the end-to-end tests of zorvan-tui: each test copies the real
# program into a throwaway program folder, runs it in a private tmux server,
# types into it with send-keys and reads the screen with capture-pane.
#
# Usage in a test: source this file with the program's path as $1, then
#   start_program; say "привет"; wait_for "Не понял"; press Escape;
#   wait_for_exit; expect_file Log.txt "$expected"
set -euo pipefail
# Run from inside tmux, the tests still talk only to their own server.
unset TMUX

program="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/zorvan-tui-e2e.XXXXXX")"
# A Cyrillic folder name: the path goes through Windows-1251 and back.
folder="$work/Зорван"
mkdir -p "$folder"
cp "$program" "$folder/zorvan-tui"
socket="$work/tmux.sock"
session=zorvan
pid=""
# Generous: the sanitizer build on a busy machine is slow.
timeout_seconds=60

printf 'set -g remain-on-exit on\nset -g status off\nset -g history-limit 0\n' > "$work/tmux.conf"

cleanup() {
  local status=$?
  tmux -S "$socket" kill-server 2>/dev/null || true
  if [ -n "$pid" ] && program_running; then kill -KILL "$pid" 2>/dev/null || true; fi
  if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "kept for a look: $work" >&2; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if tmux -S "$socket" has-session -t "$session" 2>/dev/null; then
    echo "--- screen:" >&2
    tmux -S "$socket" capture-pane -p -t "$session" >&2 || true
  fi
  exit 1
}

tm() { tmux -S "$socket" "$@"; }

# Windows-1251 bytes of a UTF-8 text.
cp1251() { printf '%s' "$1" | iconv -f UTF-8 -t CP1251; }
# The same for lines of a text file on disk: each line ends in CR LF.
crlf() { cp1251 "$1"$'\n' | sed 's/$/\r/'; }

# Starts the program in an 80x24 terminal (or $1 x $2; a second start runs
# it again in the same terminal), under the locale
# $LOCALE_NAME (C.UTF-8 unless set) and TERM $TERM_NAME (tmux's own unless
# set), from a working folder that is not the program folder.
start_program() {
  start_in_terminal "${1:-80}" "${2:-24}" "$folder/zorvan-tui"
  wait_for "Гомбрик"
}

# Runs a command (its words as given) in the terminal as start_program runs
# the program, without waiting for anything.
start_in_terminal() {
  local columns="$1" rows="$2"
  shift 2
  local environment=(LANG="${LOCALE_NAME:-C.UTF-8}" LC_ALL="${LOCALE_NAME:-C.UTF-8}"
    HOME="$work" PATH="$PATH"
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:log_path=$work/sanitizer"
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-}:log_path=$work/sanitizer")
  if [ -n "${TERM_NAME:-}" ]; then environment+=(TERM="$TERM_NAME"); fi
  local command
  command="cd $(printf '%q' "$work") && exec env $(printf '%q ' "${environment[@]}" "$@")"
  if tm has-session 2>/dev/null; then
    tm respawn-pane -k -t "$session" "$command"
  else
    tm -f "$work/tmux.conf" new-session -d -s "$session" -x "$columns" -y "$rows" "$command"
  fi
  pid="$(tm display -p -t "$session" '#{pane_pid}')"
}

screen() { tm capture-pane -p -t "$session"; }

# Waits until the screen shows text (a fixed string).
wait_for() {
  local text="$1" deadline=$((SECONDS + timeout_seconds))
  until screen | grep -qF -- "$text"; do
    if [ "$SECONDS" -ge "$deadline" ]; then fail "the screen never showed: $text"; fi
    if [ "$(tm display -p -t "$session" '#{pane_dead}')" = 1 ]; then
      fail "the program ended before the screen showed: $text"
    fi
    sleep 0.1
  done
}

# The screen's bottom row (the hint row), without trailing blanks.
bottom_line() { screen | tail -n 1 | sed 's/ *$//'; }

# Waits until the bottom row is exactly the text.
expect_bottom_line() {
  local expected="$1" deadline=$((SECONDS + timeout_seconds))
  until [ "$(bottom_line)" = "$expected" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the bottom line is '$(bottom_line)', not '$expected'"
    sleep 0.1
  done
}

# Waits until the screen no longer shows text.
wait_for_gone() {
  local text="$1" deadline=$((SECONDS + timeout_seconds))
  while screen | grep -qF -- "$text"; do
    if [ "$SECONDS" -ge "$deadline" ]; then fail "the screen kept showing: $text"; fi
    sleep 0.1
  done
}

# Writes bytes to the program as the terminal would, unchanged: a mouse
# report, a bracketed paste, a byte that is not UTF-8.
send_bytes() {
  printf '%s' "$1" | tm load-buffer -b raw -
  tm paste-buffer -d -r -b raw -t "$session"
}

# Types text (literally) into the terminal.
type_text() { tm send-keys -t "$session" -l -- "$1"; }
# Presses keys by tmux's names: Enter, Escape, F9, Left, C-c...
press() { tm send-keys -t "$session" "$@"; }
# Types a phrase and sends it.
say() {
  type_text "$1"
  press Enter
}

# True while the program runs (tmux keeps a dead pane's process unreaped).
program_running() {
  local state
  state="$(ps -o stat= -p "$pid" 2>/dev/null)" || return 1
  [[ "$state" != Z* ]]
}

# Waits for the program to end; checks it ended well and left no sanitizer
# report.
wait_for_exit() {
  local deadline=$((SECONDS + timeout_seconds))
  while program_running ||
    { tm has-session 2>/dev/null && [ "$(tm display -p -t "$session" '#{pane_dead}')" != 1 ]; }; do
    if [ "$SECONDS" -ge "$deadline" ]; then fail "the program did not end"; fi
    sleep 0.1
  done
  if tm has-session 2>/dev/null; then
    local status
    deadline=$((SECONDS + timeout_seconds))
    status="$(tm display -p -t "$session" '#{pane_dead_status}#{pane_dead_signal}')"
    # tmux sometimes sees the terminal close but misses the SIGCHLD that
    # carries the exit status; a nudge makes it collect the status.
    while [ -z "$status" ] && [ "$SECONDS" -lt "$deadline" ]; do
      kill -CHLD "$(tm display -p '#{pid}')" 2>/dev/null || true
      sleep 0.1
      status="$(tm display -p -t "$session" '#{pane_dead_status}#{pane_dead_signal}')"
    done
    [ "$status" = 0 ] || fail "the program ended with status or signal '$status'"
  fi
  check_sanitizer_reports
}

check_sanitizer_reports() {
  local report
  for report in "$work"/sanitizer*; do
    [ -e "$report" ] || continue
    cat "$report" >&2
    fail "sanitizer report"
  done
}

# Compares a file of the program folder with the expected bytes, byte for byte.
expect_file() {
  local name="$1" expected="$2"
  [ -f "$folder/$name" ] || fail "$name was not written"
  if ! cmp -s "$folder/$name" "$expected"; then
    echo "--- expected $name:" >&2
    xxd "$expected" >&2
    echo "--- found:" >&2
    xxd "$folder/$name" >&2
    fail "$name differs"
  fi
}

# True when the file of the program folder holds the given bytes somewhere.
file_holds() {
  local name="$1" bytes="$2"
  [ -f "$folder/$name" ] && LC_ALL=C grep -qaF -- "$bytes" "$folder/$name"
}

# The locales to type Cyrillic under: C.UTF-8, and ru_RU.UTF-8 when the
# system has it.
utf8_locales() {
  echo C.UTF-8
  if locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then echo ru_RU.UTF-8; fi
}

# Waits until the terminal's title (set by the program) is the given text.
wait_for_title() {
  local title="$1" deadline=$((SECONDS + timeout_seconds))
  until [ "$(tm display -p -t "$session" '#{pane_title}')" = "$title" ]; do
    if [ "$SECONDS" -ge "$deadline" ]; then fail "the terminal's title never became: $title"; fi
    sleep 0.1
  done
}

# Writes a data file of the program folder from UTF-8 lines, as Windows-1251
# with CR LF.
write_data_file() { crlf "$2" > "$folder/$1"; }
