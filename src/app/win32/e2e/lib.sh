# Shared by the end-to-end scripts of zorvan.exe under Wine: a display and
# a Wine prefix of their own, the program started in a folder, its window read
# back through zorvan_probe.exe, and text typed into it with xdotool.
#
# Set probe_exe (an absolute path), then source this file: it makes the
# display and readies the prefix (WINEPREFIX, or a throwaway one), and
# removes everything again on exit. start_zorvan FOLDER starts the program.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in wine Xvfb xdotool iconv; do
  command -v "$tool" > /dev/null || fail "$tool is not installed (bash scripts/setup.sh installs it)"
done

work=$(mktemp -d)
xvfb_pid=""
zorvan_pid=""
cleanup() {
  [ -n "$zorvan_pid" ] && kill "$zorvan_pid" 2> /dev/null || true
  # Wine's own processes (the desktop) go before their display does, and
  # are gone before the next script starts Wine on the same prefix.
  wineserver -k 2> /dev/null || true
  timeout 30 wineserver -w 2> /dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# A command that stops the script says where.
set -E
trap 'echo "FAIL: line $LINENO of $(basename "${BASH_SOURCE[0]}"): $BASH_COMMAND" >&2' ERR

export WINEDEBUG=-all
# Characters, not bytes, in ${text:i:1}.
export LC_ALL=C.UTF-8
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="$work/wineprefix"
  DISPLAY= timeout 300 wineboot -i > /dev/null 2>&1 || fail "wineboot could not make a Wine prefix"
  timeout 120 wineserver -w || fail "Wine did not settle after wineboot"
fi

# A display of our own: Xvfb picks a free number and writes it to fd 3. Its
# size is screen_size when set before sourcing this file (a window at a high
# DPI needs more room).
screen_size=${screen_size:-1024x768}
Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp -ardelay 60000 3> "$work/display" 2> "$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"

# A busy machine may keep Wine from starting the probe now and then: it is
# asked again, and a probe that never answers is said, not silent. A wait
# that ran out (the probe's status 1) is an answer, and is not asked again.
probe() {
  local try status
  for try in 1 2 3; do
    status=0
    timeout 30 wine "$probe_exe" "$@" > "$work/probe.out" || status=$?
    if [ "$status" = 0 ]; then
      cat "$work/probe.out"
      return 0
    fi
    if [ "$status" = 1 ] && { [ "$1" = wait ] || [ "$1" = focused ]; }; then return 1; fi
    sleep "0.$try"
  done
  echo "FAIL: zorvan_probe.exe $* gave no answer (status $status)" >&2
  return 1
}

# Every Wine window on one virtual desktop of the display's size, with the
# captions and frames Wine draws itself: there is no window manager here.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f > /dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$screen_size" /f > /dev/null 2>&1
# The desktop is made when the first program starts: a fresh start of Wine
# makes it with the size just set, on this display.
wineserver -k 2> /dev/null || true
wineserver -w 2> /dev/null || true

cp1251() { printf '%s' "$1" | iconv -f UTF-8 -t WINDOWS-1251; }

# Waits until a key sent next reaches the window named by the words (main,
# editor, why, msgbox, or menu for a menu of the main window), in the
# control when one is named ("main input", "editor answer"): a key sent
# while the keyboard is between windows, as when a question has just
# closed, is lost.
wait_keyboard() {
  probe focused 20 "$@" > /dev/null ||
    fail "the keyboard did not come to '$*' within 20 s: $(cat "$work/probe.out")"
}

# Sends keys once the place named in the first argument ("editor search",
# "msgbox") holds the keyboard, as wait_keyboard does.
press() {
  local -a place
  read -r -a place <<< "$1"
  shift
  wait_keyboard "${place[@]}"
  xdotool key "$@"
}

# Waits until a probe's answer is the expected one.
expect_probe() {
  local want=$1 got=""
  shift
  for _ in $(seq 50); do
    got=$(probe "$@" || true)
    [ "$got" = "$want" ] && return 0
    sleep 0.2
  done
  fail "zorvan_probe.exe $*: '$got', expected '$want'"
}

# Clicks the point read from the input. What the click does is waited for
# by the step after it.
click_at() {
  local x y
  read -r x y
  xdotool mousemove "$x" "$y" click 1
}

# Answers the open question: yes, no or cancel, its button clicked.
answer() {
  probe msgbox at "$1" | click_at
  probe closed 10 msgbox || fail "«$1» did not answer the question"
}

# Starts zorvan.exe in folder (a copy of it must be there) and waits for its
# window, which then gets the keyboard.
start_zorvan() {
  start_zorvan_by "$1" wine ./zorvan.exe
}

# Runs the command (which starts zorvan.exe) in the working folder, and
# waits for the window as start_zorvan does.
start_zorvan_by() {
  local folder=$1
  shift
  (cd "$folder" && exec "$@" > "$work/zorvan.log" 2>&1) &
  zorvan_pid=$!
  probe wait 120 > /dev/null || fail "the window did not appear within 120 s"
  # Without a window manager, the window is given the keyboard by hand, and
  # a click into the input box makes it the active window.
  for x_window in $(xdotool search --name '^(Гомбрик|Default - Wine desktop)$'); do
    xdotool windowfocus "$x_window" 2> /dev/null || true
  done
  read -r input_x input_y < <(probe inputbox)
  xdotool mousemove "$input_x" "$input_y" click 1
  # Wine takes a moment to follow the first change of the keyboard mapping:
  # a letter typed (again, till it is there) and taken back before the test
  # begins.
  type_text "ё"
  press "main input" End shift+Home BackSpace
  expect_probe "" input
}

# Types text into the input box one character at a time and checks the box
# after each: xdotool maps a key for a character the keyboard lacks and
# takes it back at once, and under load Wine may miss such a key. Words
# after the text name another box, as zorvan_probe.exe reads it ("editor
# search"); the box must hold no more than the text typed so far, and
# is waited for to have the keyboard.
type_text() {
  local text=$1 i try got
  shift
  local -a box=("${@:-input}")
  if [ "${box[*]}" = input ]; then wait_keyboard main input; else wait_keyboard "${box[@]}"; fi
  for ((i = 0; i < ${#text}; i++)); do
    for try in 1 2 3 4 5 6 7 8; do
      # Slower on every try: a busy machine needs longer to follow.
      xdotool type --delay $((40 * try)) -- "${text:i:1}"
      got=$(probe "${box[@]}")
      [ "$got" = "${text:0:i+1}" ] && break
      # Dropped: try again; doubled: take the extra back.
      while [ "${#got}" -gt "$i" ] && [ "${got:0:i}" = "${text:0:i}" ]; do
        xdotool key BackSpace
        got=$(probe "${box[@]}")
      done
      [ "$got" = "${text:0:i}" ] || fail "typing '$text': the box holds '$got'"
      sleep "0.$try"
      [ "$try" -lt 4 ] || echo "typing '${text:i:1}' of '$text': try $try" >&2
    done
    [ "$got" = "${text:0:i+1}" ] || fail "could not type '${text:i:1}' of '$text'"
  done
}

# The pane's last line as the dialogue wrote it: the pane's text is the
# lines in view, and a line too long for the pane continues on lines
# indented under its text (more than the one blank a line begins with).
last_pane_line() {
  probe pane | tr -d '\r' |
    awk '/^  +[^ ]/ { sub(/^ +/, ""); line = line " " $0; next } { line = $0 } END { print line }'
}

# Waits until the pane's last line is the expected one.
expect_last_line() {
  local want=$1 got=""
  for _ in $(seq 50); do
    got=$(last_pane_line)
    [ "$got" = "$want" ] && return 0
    sleep 0.2
  done
  fail "last line of the pane: '$got', expected '$want'"
}

# Types a phrase into the input box, sends it and waits for the reply.
say() {
  type_text "$1"
  press "main input" Return
  expect_last_line "$2"
}

# The data files a copy could wrongly write outside its folder, and the
# roots they would land in: the paths of those found there, one a line.
data_names='Baza.bzk Iskluchenie.txt Log.txt Log_Istoriya.txt par.ini'
stray_at_roots() {
  local root name
  for root in / "$WINEPREFIX/drive_c"; do
    for name in $data_names; do [ -e "$root/$name" ] && echo "$root/$name"; done
  done
  return 0
}

# Checks that a file of $folder holds exactly the text, as Windows-1251 bytes.
expect_file() {
  local name=$1 want=$2
  [ -f "$folder/$name" ] || fail "$name was not written"
  if [ "$(od -An -tx1 < "$folder/$name")" != "$(cp1251 "$want" | od -An -tx1)" ]; then
    echo "--- $name as written:" >&2
    iconv -f WINDOWS-1251 -t UTF-8 < "$folder/$name" | od -c | head -40 >&2
    fail "$name differs"
  fi
}

# Waits, at most the given seconds (30 unless told), for the process of the
# started program to end once its window is gone: a program that hangs
# while saving fails the test instead of stopping it.
wait_zorvan_exit() {
  local seconds=${1:-30} pid=$zorvan_pid
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2> /dev/null && fail "zorvan.exe did not end within $seconds s of its window closing"
  wait "$pid" || true
  zorvan_pid=""
}
