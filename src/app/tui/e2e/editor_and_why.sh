#!/usr/bin/env bash
# The knowledge editor (F4) and «Почему такой ответ?» (F3), at 80x24 and at
# 40 columns: the search filters as it is typed, a record opens in the form,
# is edited and saved (the base's bytes checked), a removal asks once and
# Esc keeps the record, undo brings the bytes back, typing not saved is asked
# about before the form is left, a character Windows-1251 has no byte for is
# refused, and a base that may not be rewritten shows
# why and stays as it is; «Почему?» after a reply and after «Не понял...»
# opens the record that answered. Neither view leaves a trace in the
# conversation: the screen after closing is the screen before, typed text
# included, and the next phrase is answered from the edited base.
source "$(dirname "$0")/lib.sh"

giraffe1='!Жёлтый и длинный.#жираф#какой жираф'
giraffe2='!Пятнистый.#жираф#какой жираф'
hello='!Привет!#привет'
hour='!Который час?#время'
edited='!Пятнистый, как леопард.#жираф#какой жираф#кто пятнистый'
cat_record='!Мяу.#кот'

# The base as the editor writes it: CR LF between records, none at the end.
expect_base() { crlf "$1" | head -c -2 > "$work/expected-base"; expect_file Baza.bzk "$work/expected-base"; }
# Waits until the screen is the text given, as it was before a view opened.
expect_screen() {
  local expected="$1" deadline=$((SECONDS + timeout_seconds))
  until [ "$(screen)" = "$expected" ]; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      diff <(echo "$expected") <(screen) >&2 || true
      fail "the conversation's screen changed"
    fi
    sleep 0.1
  done
}
# The screen's row that holds a text, with its colours and attributes.
row_with() { tm capture-pane -p -e -t "$session" | grep -F -- "$1"; }
# True when that row is drawn in reverse video (the selection).
selected_row() { row_with "$1" | grep -qE $'\e\\[([0-9]+;)*7m'; }

write_data_file Baza.bzk "$giraffe1
$giraffe2
$hello
$hour"
start_program 80 24

# «Почему?» after «Не понял...»: nothing matched, nothing to open. The
# empty answer declines teaching.
say "абракадабра"
wait_for "Не понял..."
cp "$folder/Baza.bzk" "$work/base-before"
before="$(screen)"
press F3
wait_for "Почему такой ответ?"
wait_for "Ни один вопрос базы не набрал совпадений"
expect_bottom_line "Esc Закрыть"
press Escape
wait_for_gone "Почему такой ответ?"
expect_screen "$before"
press Enter
wait_for "Человек:  Молчу..."

# «Почему?» after a reply, with text typed and not sent: the screen comes
# back as it was, and no file changed.
say "привет"
wait_for "Гомбрик:   Привет!"
type_text "недописанная фраза"
wait_for "> недописанная фраза"
before="$(screen)"
cp "$folder/Log.txt" "$work/log-before" 2>/dev/null || true
press F3
wait_for "Ответ дала запись:"
wait_for "Ответ дала: Привет!"
expect_bottom_line "Esc Закрыть  Enter Открыть в редакторе  ↑↓ Запись  PgUp/PgDn Прокрутка"
press Escape
wait_for_gone "Ответ дала запись:"
expect_screen "$before"
cmp -s "$folder/Baza.bzk" "$work/base-before" || fail "«Почему?» changed the base"

# The editor: every record, then those the search finds as it is typed.
press F4
wait_for "Найти:"
wait_for "4 из 4"
expect_bottom_line "Esc Закрыть  Enter Править  F8 Удалить  F7 Новая запись  F6 Отменить правку"
screen | grep -qE '^ +1 из 2 Жёлтый и длинный\. +жираф / какой жираф' ||
  fail "no row of the first giraffe with its set"
# Another form of a word finds its records by likeness, each row marked.
type_text "жирафы"
wait_for "Найти: жирафы"
wait_for "(похоже) Пятнистый."
screen | grep -qE '^ +1 из 2 \(похоже\) Жёлтый и длинный\. +жираф / какой жираф' ||
  fail "no row found by likeness, marked"
screen | grep -qE '^ +2 из 2 \(похоже\) Пятнистый\. +жираф / какой жираф' ||
  fail "no second row found by likeness, marked"
press C-u
wait_for "4 из 4"
type_text "жираф"
wait_for "2 из 4"
wait_for_gone "Привет!"
selected_row "Жёлтый и длинный." || fail "the first row found is not selected"
press Down
deadline=$((SECONDS + timeout_seconds))
until selected_row "Пятнистый."; do
  [ "$SECONDS" -lt "$deadline" ] || fail "Down did not select the second row"
  sleep 0.1
done

# Open, edit the answer, add a question line, save.
press Enter
wait_for "Вопросы (по одному в строке):"
wait_for "[ ] Это команда бота"
press C-u
type_text "Пятнистый, как леопард."
press Tab Tab Enter
type_text "кто пятнистый"
press F2
wait_for "Сохранено в базе."
wait_for "жираф / какой жираф / кто пятнистый"
expect_base "$giraffe1
$edited
$hello
$hour"

# A removal asks once: Esc keeps the record, Enter removes it.
press F8
wait_for "Удалить запись «Пятнистый, как леопард.»?"
expect_bottom_line "Enter Удалить  Esc Не удалять"
press Escape
wait_for_gone "Удалить запись"
wait_for "2 из 4"
press F8
wait_for "Удалить запись «Пятнистый, как леопард.»?"
press Enter
wait_for "Запись удалена из базы."
wait_for "1 из 3"
expect_base "$giraffe1
$hello
$hour"
press F6
wait_for "Отменено: удаление записи «Пятнистый, как леопард.»."
wait_for "2 из 4"
expect_base "$giraffe1
$edited
$hello
$hour"

# A new record: a character the base cannot hold is refused and nothing is
# written; without it the record is added.
press F7
wait_for "Новая запись"
type_text "Мяу.😀"
press Tab
type_text "кот"
press F2
wait_for "нет в кодировке Windows-1251"
expect_base "$giraffe1
$edited
$hello
$hour"
press Up End BSpace F2
wait_for "Запись добавлена в базу."
expect_base "$giraffe1
$edited
$hello
$hour
$cat_record"

# Typing not saved is asked about before the form is left: Esc there
# (Отмена) stays with the typing, н drops it and shows the list, д saves it;
# typing put back as it was asks nothing; a save refused on д stays in the
# form with its message.
unsaved="Правка этой записи не сохранена. Сохранить её?"
base_with_cat="$giraffe1
$edited
$hello
$hour
$cat_record"
open_cat() {
  press Enter
  wait_for "Вопросы (по одному в строке):"
  screen | grep -qx '  кот *' || fail "the form is not the cat's"
}
press C-u
type_text "мяу"
wait_for "1 из 5"
open_cat
press End
type_text " Мур."
press Escape
wait_for "$unsaved"
expect_bottom_line "Enter/д Да  н Нет  Esc Отмена"
press Escape
wait_for_gone "$unsaved"
wait_for "Мяу. Мур."
screen | grep -qF "Вопросы (по одному в строке):" || fail "Отмена left the form"
expect_base "$base_with_cat"
press Escape
wait_for "$unsaved"
type_text "н"
wait_for_gone "Вопросы (по одному в строке):"
wait_for "1 из 5"
selected_row "Мяу." || fail "Нет did not show the record's row"
screen | grep -qF "Мур." && fail "Нет kept the typing"
expect_base "$base_with_cat"
open_cat
screen | grep -qF "Мур." && fail "the form kept typing that was dropped"
type_text "x"
press BSpace Escape
wait_for_gone "Вопросы (по одному в строке):"
screen | grep -qF "$unsaved" && fail "asked about typing that was put back"
open_cat
press End
type_text " Мур."
press Escape
wait_for "$unsaved"
type_text "д"
wait_for "Сохранено в базе."
wait_for_gone "Вопросы (по одному в строке):"
expect_base "$giraffe1
$edited
$hello
$hour
!Мяу. Мур.#кот"
press F6
wait_for "Отменено: изменение записи «Мяу.»."
expect_base "$base_with_cat"
press F7
wait_for "Новая запись"
type_text "Мур.😀"
press Escape
wait_for "$unsaved"
press Enter
wait_for "нет в кодировке Windows-1251"
screen | grep -qF "Вопросы (по одному в строке):" || fail "a refused save left the form"
expect_base "$base_with_cat"
press Escape
wait_for "$unsaved"
type_text "н"
wait_for_gone "Вопросы (по одному в строке):"
expect_base "$base_with_cat"

# Closed, the conversation is as it was, and answers from the edited base.
press Escape
wait_for_gone "Найти:"
expect_screen "$before"
press C-u
say "кто пятнистый"
wait_for "Гомбрик:   Пятнистый, как леопард."
say "кот"
wait_for "Гомбрик:   Мяу."

# «Почему?» opens the record that answered in the editor, selected.
press F3
wait_for "Ответ дала: Мяу."
press Enter
wait_for "Найти:"
deadline=$((SECONDS + timeout_seconds))
until selected_row "Мяу."; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the record «Почему?» opened is not selected"
  sleep 0.1
done
press Enter
wait_for "Вопросы (по одному в строке):"
screen | grep -qx '  кот *' || fail "the form is not the record's"
press Escape
wait_for_gone "Вопросы (по одному в строке):"
press Escape
wait_for_gone "Найти:"

# The menu shows each view's key at its right and opens the editor too.
press F9
wait_for "Вставить команду"
press Left  # round to «Редактор»
wait_for "Отменить (запомнил)"
screen | grep -qE '│ Править базу\.\.\. +F4 │' || fail "the menu does not show F4"
screen | grep -qE '│ Почему такой ответ\? +F3 │' || fail "the menu does not show F3"
screen | grep -qE '│ Чему научить\? +F5 │' || fail "the menu does not show F5"
press Down Enter
wait_for "Найти:"
press Escape
wait_for_gone "Найти:"

# At 40 columns: the same work in narrower rows, the hints cut by whole hints.
tm resize-window -t "$session" -x 40 -y 24
expect_bottom_line "F9 меню  Esc выход  F4 база  F3 почему?"
press F4
wait_for "Найти:"
wait_for "5 из 5"
expect_bottom_line "Esc Закрыть  Enter Править  F8 Удалить"
type_text "мяу"
wait_for "1 из 5"
press Enter
wait_for "Ответ:"
expect_bottom_line "F2 Сохранить  Esc Закрыть  Tab Поле"
press End BSpace
type_text "-мяу!"
press F2
wait_for "Сохранено в базе."
expect_base "$giraffe1
$edited
$hello
$hour
!Мяу-мяу!#кот"
# The toggle: an answer marked as a command of the bot that is none is
# refused, the form stays open and nothing is written.
press Enter
wait_for "[ ] Это команда бота"
press Tab Tab Space
wait_for "[x] Это команда бота"
press F2
wait_for "Это не команда бота."
wait_for "[x] Это команда бота"
expect_base "$giraffe1
$edited
$hello
$hour
!Мяу-мяу!#кот"
press Space
wait_for "[ ] Это команда бота"
press Escape
wait_for_gone "Это команда бота"
press F8
wait_for "Удалить запись «Мяу-мяу!»?"
press Enter
wait_for "Запись удалена из базы."
expect_base "$giraffe1
$edited
$hello
$hour"
press F6
wait_for "Отменено: удаление записи «Мяу-мяу!»."
expect_base "$giraffe1
$edited
$hello
$hour
!Мяу-мяу!#кот"
press Escape
wait_for_gone "Найти:"
say "кот"
wait_for "Гомбрик:   Мяу-мяу!"
press F3
wait_for "Почему такой ответ?"
wait_for "Ответ дала: Мяу-мяу!"
expect_bottom_line "Esc Закрыть  Enter Открыть в редакторе"
press Escape
wait_for_gone "Почему такой ответ?"
expect_bottom_line "F9 меню  Esc выход  F4 база  F3 почему?"

# Below the smallest size the notice applies in the editor too.
press F4
wait_for "Найти:"
tm resize-window -t "$session" -x 30 -y 6
wait_for "40×8"
tm resize-window -t "$session" -x 80 -y 24
wait_for "Найти:"
# Esc while the screen is too small to show anything closes the editor, but
# typing not saved is asked about first, once the question can be seen.
press Enter
wait_for "Вопросы (по одному в строке):"
press End
type_text " Мур."
tm resize-window -t "$session" -x 30 -y 6
wait_for "40×8"
press Escape
tm resize-window -t "$session" -x 80 -y 24
wait_for "$unsaved"
type_text "н"
wait_for_gone "$unsaved"
wait_for "F9 меню  Esc выход  F4 база  F3 почему?"
expect_base "$giraffe1
$edited
$hello
$hour
!Мяу-мяу!#кот"
press Escape
wait_for_exit

# A short terminal: the explanation scrolls under its position mark, the
# records it names scroll through their one row, and the second opens in
# the editor, selected.
write_data_file Baza.bzk "$giraffe1
$giraffe2
!Высокий.#жираф#какой жираф"
tm resize-window -t "$session" -x 40 -y 10
start_program
say "какой жираф"
wait_for "Гомбрик:"
press F3
wait_for "Почему такой ответ?"
screen | grep -qE '1–4 из [0-9]+$' || fail "no position mark over the first lines"
press PPage
press NPage
deadline=$((SECONDS + timeout_seconds))
until screen | grep -qE '4–7 из [0-9]+$'; do
  [ "$SECONDS" -lt "$deadline" ] || fail "PgDn did not scroll the explanation by a page"
  sleep 0.1
done
# One record row: Down brings the next record of the set into it.
press Down
wait_for "Из того же набора: "
other="$(screen | sed -n 's/^ Из того же набора: \(.*[^ ]\) *$/\1/p')"
[ -n "$other" ] || fail "no other record of the set"
press Enter
wait_for "Найти:"
deadline=$((SECONDS + timeout_seconds))
until selected_row "${other%% *}"; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the editor did not select «$other»"
  sleep 0.1
done
press Escape
wait_for_gone "Найти:"
press Escape
wait_for_exit
tm resize-window -t "$session" -x 80 -y 24

# A base the editor may not rewrite (saved with a byte order mark): the
# whole reason shows, and nothing changes it.
{
  printf '\xEF\xBB\xBF'
  crlf "$hello
$hour" | head -c -2
} > "$work/marked-base"
cp "$work/marked-base" "$folder/Baza.bzk"
start_program 80 24
press F4
wait_for "Только просмотр: Файл базы сохранён в другой кодировке"
wait_for "Сохраните его в Windows-1251."
# No form for a new record, nothing to undo, the reason stays.
press F7
press F6
press F8
type_text "x"
wait_for "Найти: x"
screen | grep -qF "Вопросы (по одному в строке):" && fail "a read-only base opened a new record"
screen | grep -qF "Отменено:" && fail "a read-only base undid a change"
wait_for "Только просмотр: Файл базы сохранён в другой кодировке"
press Escape
wait_for_gone "Найти:"
press Escape
wait_for_exit
expect_file Baza.bzk "$work/marked-base"
echo ok
