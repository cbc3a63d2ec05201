#!/usr/bin/env bash
# End-to-end test of «Чему научить?» in zorvan.exe under Wine: a phrase the
# bot did not understand is declined with an empty line and the window
# closed; after a restart F5 shows it, with how many times and when, a
# proposal kept for review beside it. The proposal is accepted; Space marks
# and unmarks a row; an answer typed and sent with Enter is written to
# Baza.bzk as teaching writes it, and the bot gives that answer to the
# phrase. A row opened «В редактор» fills a new record's form; F5 in the
# editor comes back to the view.
# With ZORVAN_SCREENSHOTS set, the view is pictured there as teach-win32.png.
#
#   what_to_teach_under_wine.sh <zorvan.exe> <zorvan_probe.exe>
set -euo pipefail

exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

folder="$work/Чему научить"
mkdir -p "$folder"
cp "$exe" "$folder/zorvan.exe"
base=$'!Здравствуй, человек!#Привет\r\n!Меня зовут Гомбрик.#Как тебя зовут'
cp1251 "$base" > "$folder/Baza.bzk"
not_understood=" Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку."

start_zorvan "$folder"
say "сколько пальцев у кошки" "$not_understood"
press "main input" Return  # nothing taught
expect_last_line " Гомбрик:  И я помолчу тоже..."
press "main input" Escape
probe closed 30 main || fail "Escape did not close the window"
wait_zorvan_exit
expect_file Baza.bzk "$base"
cp1251 $'Мяу.#Как говорит кошка.\n' > "$folder/Predlozheniya.txt"

start_zorvan "$folder"
say "бздынь" "$not_understood"
press "main input" Return
expect_last_line " Гомбрик:  И я помолчу тоже..."
press "main input" F5
probe wait 30 teach > /dev/null || fail "F5 did not open «Чему научить?»"
rows=$(printf '%s\n' "Как говорит кошка. — Мяу. |  |  | предложено" \
  "Бздынь. | 1 раз | в этот раз | " \
  "Сколько пальцев у кошки. | 1 раз | в прошлый раз | ")
expect_probe "$rows" teach rows
# The proposal is selected first, its answer in the answer line.
expect_probe "Мяу." teach answer
if [ -n "${ZORVAN_SCREENSHOTS:-}" ]; then
  xdotool mousemove 0 0
  sleep 0.5
  import -window root -crop "$(probe teach window)" +repage "$ZORVAN_SCREENSHOTS/teach-win32.png"
fi
probe teach at accept | click_at
expect_probe "Предложение принято и записано в базу: Мяу.#Как говорит кошка." teach status

# Space marks the row selected and unmarks it again.
probe teach row 0 | click_at
press "teach list" space
expect_probe "$(printf '%s\n' "[x] Бздынь. | 1 раз | в этот раз | " \
  "Сколько пальцев у кошки. | 1 раз | в прошлый раз | ")" teach rows
press "teach list" space
expect_probe "$(printf '%s\n' "Бздынь. | 1 раз | в этот раз | " \
  "Сколько пальцев у кошки. | 1 раз | в прошлый раз | ")" teach rows

# The second row clicked; the answer typed and sent with Enter.
probe teach row 1 | click_at
expect_probe "" teach answer
xdotool key Tab
type_text "Десять." teach answer
press "teach answer" Return
status=$(probe teach status)
[[ "$status" == "Записано в базу: "* ]] || fail "after teaching, the status says '$status'"
expect_probe "Бздынь. | 1 раз | в этот раз | " teach rows

# «В редактор»: a new record of the row's phrase; F5 there comes back.
probe teach at editor | click_at
probe wait 30 editor > /dev/null || fail "«В редактор» did not open the editor"
expect_probe "Бздынь." editor questions
expect_probe "" editor answer
press "editor" F5
probe wait 10 msgbox > /dev/null || fail "the new record's typing was not asked about"
answer no
probe wait 30 teach > /dev/null || fail "F5 in the editor did not open «Чему научить?»"
press "teach" Escape
probe closed 10 teach || fail "Escape did not close «Чему научить?»"

say "сколько пальцев у кошки" " Гомбрик:   Десять."
say "как говорит кошка" " Гомбрик:   Мяу."
expect_file Baza.bzk "$base"$'\r\n!Мяу.#Как говорит кошка.\r\n!Десять.#Сколько пальцев у кошки.'
press "main input" Escape
wait_zorvan_exit
echo "what to teach under Wine: ok"
