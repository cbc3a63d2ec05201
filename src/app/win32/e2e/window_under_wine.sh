#!/usr/bin/env bash
# End-to-end test of zorvan.exe under Wine on a virtual X display: phrases
# typed with xdotool (Cyrillic included) are answered, an unknown phrase is
# taught and written to Baza.bzk byte for byte, a menu command is chosen with
# the keyboard and one with the mouse, and Escape closes the window with
# Log.txt, Log_Istoriya.txt and par.ini written exactly.
#
#   window_under_wine.sh <zorvan.exe> <zorvan_probe.exe>
#
# WINEPREFIX names a prefix made beforehand (wineboot -i); without it a
# throwaway one is made here. The window is read back through
# zorvan_probe.exe, which asks the window for its controls' texts.
set -euo pipefail

exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")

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
  # Wine's own processes (the desktop) go before their display does.
  wineserver -k 2> /dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export WINEDEBUG=-all
# Characters, not bytes, in ${text:i:1}.
export LC_ALL=C.UTF-8
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="$work/wineprefix"
  timeout 300 wineboot -i > /dev/null 2>&1 || fail "wineboot could not make a Wine prefix"
fi

# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -ardelay 60000 3> "$work/display" 2> "$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"

# The program folder: a Cyrillic name with a blank, a knowledge base of two
# records and a stop-word list of our own, Windows-1251 with CR LF.
folder="$work/Мой бот"
mkdir -p "$folder"
cp "$exe" "$folder/zorvan.exe"
cp1251() { printf '%s' "$1" | iconv -f UTF-8 -t WINDOWS-1251; }
cp1251 $'!Здравствуй, человек!#Привет\r\n!Меня зовут Гомбрик.#Как тебя зовут' > "$folder/Baza.bzk"
cp1251 $'!и\r\n!а' > "$folder/Iskluchenie.txt"

probe() { timeout 30 wine "$probe_exe" "$@"; }

# Every Wine window on one virtual desktop of the display's size, with the
# captions and frames Wine draws itself: there is no window manager here.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f > /dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f > /dev/null 2>&1
# The desktop is made when the first program starts: a fresh start of Wine
# makes it with the size just set, on this display.
wineserver -k 2> /dev/null || true
wineserver -w 2> /dev/null || true

(cd "$folder" && exec wine ./zorvan.exe > "$work/zorvan.log" 2>&1) &
zorvan_pid=$!
probe wait 120 > /dev/null || fail "the window did not appear within 120 s"
[ "$(probe caption)" = "Гомбрик" ] || fail "caption: '$(probe caption)'"

# Without a window manager, the window is given the keyboard by hand, and
# a click into the input box makes it the active window.
for x_window in $(xdotool search --name '^(Гомбрик|Default - Wine desktop)$'); do
  xdotool windowfocus "$x_window" 2> /dev/null || true
done
read -r input_x input_y < <(probe inputbox)
xdotool mousemove "$input_x" "$input_y" click 1
sleep 0.3
# Wine takes a moment to follow the first change of the keyboard mapping:
# a letter typed and taken back before the test begins.
xdotool type --delay 100 "ё"
sleep 0.5
xdotool key End shift+Home BackSpace
[ -z "$(probe input)" ] || xdotool key End shift+Home BackSpace

# Types text into the input box one character at a time and checks the box
# after each: xdotool maps a key for a character the keyboard lacks and
# takes it back at once, and under load Wine may miss such a key.
type_text() {
  local text=$1 i try got
  for ((i = 0; i < ${#text}; i++)); do
    for try in 1 2 3 4 5; do
      xdotool type --delay 40 -- "${text:i:1}"
      got=$(probe input)
      [ "$got" = "${text:0:i+1}" ] && break
      # Dropped: try again; doubled: take the extra back.
      while [ "${#got}" -gt "$i" ] && [ "${got:0:i}" = "${text:0:i}" ]; do
        xdotool key BackSpace
        got=$(probe input)
      done
      [ "$got" = "${text:0:i}" ] || fail "typing '$text': the box holds '$got'"
      sleep "0.$try"
    done
    [ "$got" = "${text:0:i+1}" ] || fail "could not type '${text:i:1}' of '$text'"
  done
}

# Waits until the pane's last line is the expected one.
expect_last_line() {
  local want=$1 got=""
  for _ in $(seq 50); do
    got=$(probe pane | tail -n 1)
    [ "$got" = "$want" ] && return 0
    sleep 0.2
  done
  fail "last line of the pane: '$got', expected '$want'"
}

say() {
  type_text "$1"
  xdotool key Return
  expect_last_line "$2"
}

say "привет" " Гомбрик:   Здравствуй, человек!"
say "жираф" " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку."
say "жираф большой, ему видней" " Гомбрик:  Понятно... Запомнил..."
want_base=$(cp1251 $'!Здравствуй, человек!#Привет\r\n!Меня зовут Гомбрик.#Как тебя зовут\r\n!Жираф большой, ему видней.#Жираф.' | od -An -tx1)
[ "$(od -An -tx1 < "$folder/Baza.bzk")" = "$want_base" ] || fail "Baza.bzk after teaching: $(iconv -f WINDOWS-1251 -t UTF-8 < "$folder/Baza.bzk")"
say "жираф?" " Гомбрик:   Жираф большой, ему видней."

# The keyboard: F10 opens the menu bar, Down opens «Управление», Right opens
# «Вставить команду», Enter chooses «Вставит время».
xdotool key F10
sleep 0.3
xdotool key Down
sleep 0.3
xdotool key Right
sleep 0.3
xdotool key Return
for _ in $(seq 25); do [ "$(probe input)" = "_TIME_" ] && break; sleep 0.2; done
[ "$(probe input)" = "_TIME_" ] || fail "the keyboard's menu command left '$(probe input)' in the box"

# The mouse: «Управление», then «Последняя фраза» (the second of its four
# items) brings back the last phrase in place of the directive.
read -r menu_x menu_y < <(probe menubar)
xdotool mousemove "$menu_x" "$menu_y" click 1
popup=""
for _ in $(seq 25); do popup=$(probe popup 1 4 || true); [ -n "$popup" ] && break; sleep 0.2; done
[ -n "$popup" ] || fail "a click on «Управление» opened no menu"
read -r item_x item_y <<< "$popup"
xdotool mousemove "$item_x" "$item_y" click 1
for _ in $(seq 25); do [ "$(probe input)" = "Жираф?" ] && break; sleep 0.2; done
[ "$(probe input)" = "Жираф?" ] || fail "the mouse's menu command left '$(probe input)' in the box"
xdotool key Return
expect_last_line " Гомбрик:   Жираф большой, ему видней."

# Up brings back the phrase sent last; the box is not sent.
xdotool key Up
for _ in $(seq 25); do [ "$(probe input)" = "Жираф?" ] && break; sleep 0.2; done
[ "$(probe input)" = "Жираф?" ] || fail "Up recalled '$(probe input)'"

xdotool key Escape
probe closed 30 || fail "Escape did not close the window"
wait "$zorvan_pid" || true
zorvan_pid=""

expect_file() {
  local name=$1 want=$2
  [ -f "$folder/$name" ] || fail "$name was not written"
  if [ "$(od -An -tx1 < "$folder/$name")" != "$(cp1251 "$want" | od -An -tx1)" ]; then
    echo "--- $name as written:" >&2
    iconv -f WINDOWS-1251 -t UTF-8 < "$folder/$name" | od -c | head -40 >&2
    fail "$name differs"
  fi
}
log=$' Человек:  Привет.\r\n Гомбрик:   Здравствуй, человек!\r\n'
log+=$' Человек:  Жираф.\r\n Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку.\r\n'
log+=$' Человек:  Жираф большой, ему видней.\r\n Гомбрик:  Понятно... Запомнил...\r\n'
log+=$' Человек:  Жираф?\r\n Гомбрик:   Жираф большой, ему видней.\r\n'
log+=$' Человек:  Жираф?\r\n Гомбрик:   Жираф большой, ему видней.\r\n'
expect_file Log.txt "$log"
# The history: the separator, then the lines without their leading blank.
history="${log#' '}"
history="${history//$'\r\n '/$'\r\n'}"
expect_file Log_Istoriya.txt "========================================================="$'\r\n'"$history"
expect_file par.ini "-1"
# Taught during the run: the base is reordered on closing, longest first.
expect_file Baza.bzk $'!Меня зовут Гомбрик.#Как тебя зовут\r\n!Жираф большой, ему видней.#Жираф.\r\n!Здравствуй, человек!#Привет'

echo "PASS: zorvan.exe under Wine: answered, taught, menu by keyboard and mouse, closed with its files"
