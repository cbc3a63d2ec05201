#!/usr/bin/env bash
# End-to-end test of the knowledge editor and «Почему такой ответ?» of
# zorvan.exe under Wine: F4 opens the editor over the conversation; typing
# in its search line filters the list and the count follows; a row clicked
# fills the form; Del asks once, and a "no" writes nothing, a "yes" removes
# the record from Baza.bzk byte for byte; Ctrl+Z puts the bytes back; a
# record saved from the form is rewritten in its place; an answer with a
# character Windows-1251 has no byte for is refused; «Новая запись» adds a
# record at the end; F3 after a reply explains it, and «Открыть в редакторе»
# opens its record; the menu opens the editor too. Typing left unsaved in
# the form is asked about before another row, a new record or the close
# drop it. Closing either leaves the pane, the status line and the input
# box as they were.
#
#   editor_under_wine.sh <zorvan.exe> <zorvan_probe.exe>
set -euo pipefail

exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

folder="$work/Редактор базы"
mkdir -p "$folder"
cp "$exe" "$folder/zorvan.exe"
# Two records ask the same question: a set of two.
greeting=$'!Здравствуй, человек!#Привет\r\n'
yellow=$'!Жёлтый и длинный.#Жираф#Какой жираф\r\n'
spotted=$'!Пятнистый.#Жираф#Какой жираф\r\n'
name='!Меня зовут Гомбрик.#Как тебя зовут'
base="$greeting$yellow$spotted$name"
cp1251 "$base" > "$folder/Baza.bzk"

start_zorvan "$folder"
say "привет" " Гомбрик:   Здравствуй, человек!"
# Something typed but not sent: it is there again after the editor.
type_text "жир"
pane=$(probe pane)
status=$(probe status)

press "main input" F4
probe wait 30 editor > /dev/null || fail "F4 did not open the editor"
expect_probe "4 из 4" editor count
expect_probe "4 0" editor rows
[ "$(probe editor answer)" = "Здравствуй, человек!" ] || fail "the form at start: '$(probe editor answer)'"

# A word in another form finds its records by likeness, marked so in the
# list as drawn.
type_text "жирафы" editor search
expect_probe "2 из 4" editor count
[ "$(probe editor cell 0 1)" = "(похоже) Жёлтый и длинный." ] ||
  fail "a row found by likeness: '$(probe editor cell 0 1)'"
[ "$(probe editor cell 1 1)" = "(похоже) Пятнистый." ] ||
  fail "a row found by likeness: '$(probe editor cell 1 1)'"
press "editor search" End shift+Home BackSpace
expect_probe "4 из 4" editor count

# The search filters as it is typed; the list's cells come from the base.
type_text "пятн" editor search
expect_probe "1 из 4" editor count
expect_probe "1 0" editor rows
[ "$(probe editor cell 0 0)" = "2 из 2" ] || fail "set cell: '$(probe editor cell 0 0)'"
[ "$(probe editor cell 0 1)" = "Пятнистый." ] || fail "answer cell: '$(probe editor cell 0 1)'"
[ "$(probe editor cell 0 2)" = "Жираф / Какой жираф" ] || fail "questions cell: '$(probe editor cell 0 2)'"
probe editor row 0 | click_at
expect_probe "Пятнистый." editor answer
expect_probe $'Жираф\nКакой жираф' editor questions
expect_probe "0" editor directive

# Del on the list asks once; "no" keeps the record, "yes" removes it.
press "editor list" Delete
probe wait 10 msgbox > /dev/null || fail "Del asked nothing"
question=$(probe msgbox)
[[ "$question" == *"Удалить запись «Пятнистый.»?"* ]] || fail "the question: '$question'"
press msgbox Escape
probe closed 10 msgbox || fail "Escape did not close the question"
expect_file Baza.bzk "$base"
expect_probe "1 из 4" editor count
# The question speaks Russian on any system, sits over the editor, and
# Enter alone answers «Нет».
press "editor list" Delete
probe wait 10 msgbox > /dev/null || fail "Del asked nothing the second time"
expect_probe $'&Да\n&Нет*' msgbox buttons
read -r dx dy < <(probe msgbox offset)
[ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "the question is not centred on the editor: $dx $dy"
press msgbox Return
probe closed 10 msgbox || fail "Enter did not answer the question"
expect_file Baza.bzk "$base"
press "editor list" Delete
probe wait 10 msgbox > /dev/null || fail "Del asked nothing the third time"
answer yes
expect_probe "Запись удалена из базы." editor message
expect_probe "0 из 3" editor count
expect_file Baza.bzk "$greeting$yellow$name"

# Ctrl+Z, with the list holding the keyboard, takes the removal back.
press "editor list" ctrl+z
expect_probe "Отменено: удаление записи «Пятнистый.»." editor message
expect_file Baza.bzk "$base"
expect_probe "1 из 4" editor count
expect_probe "Пятнистый." editor answer

# «Сохранить» rewrites the record in its place; a record the search no
# longer finds stays in view. Ctrl+Z in the answer box, which holds no
# typing of its own since the save filled it, takes the change back.
probe editor at answer | click_at
press "editor answer" End shift+Home BackSpace
expect_probe "" editor answer
type_text "Рыжий." editor answer
probe editor at save | click_at
expect_probe "Сохранено в базе." editor message
expect_file Baza.bzk "$greeting$yellow"$'!Рыжий.#Жираф#Какой жираф\r\n'"$name"
expect_probe "1 из 4" editor count
probe editor at answer | click_at
press "editor answer" ctrl+z
expect_probe "Отменено: изменение записи «Пятнистый.»." editor message
expect_file Baza.bzk "$base"
expect_probe "Пятнистый." editor answer

# A character the base cannot hold is refused, and nothing is written.
probe editor at answer | click_at
press "editor answer" End shift+Home BackSpace
expect_probe "" editor answer
type_text "Ω" editor answer
probe editor at save | click_at
expect_probe "В тексте есть знаки, которых нет в кодировке Windows-1251: база не может их хранить." editor message
expect_file Baza.bzk "$base"

# «Новая запись»: an empty form whose saving adds a record at the end;
# Enter in the questions box starts a new line. Ctrl+Z, with a button
# holding the keyboard, takes the addition back. The refused typing is
# still in the form: leaving it asks, and Нет drops it.
probe editor at add | click_at
probe wait 10 msgbox > /dev/null || fail "«Новая запись» over the refused typing asked nothing"
answer no
expect_probe "" editor answer
type_text "Мяу." editor answer
probe editor at questions | click_at
type_text "Кот" editor questions
press "editor questions" Return
for _ in $(seq 50); do
  questions=$(probe editor questions; echo .)
  [ "$questions" = $'Кот\n.' ] && break
  sleep 0.2
done
[ "$questions" = $'Кот\n.' ] || fail "Enter in the questions box: '${questions%.}'"
probe editor at save | click_at
expect_probe "Запись добавлена в базу." editor message
expect_file Baza.bzk "$base"$'\r\n!Мяу.#Кот'
expect_probe "2 из 5" editor count
expect_probe "Мяу." editor answer
press "editor save" ctrl+z
expect_probe "Отменено: добавление записи «Мяу.»." editor message
expect_file Baza.bzk "$base"

# Typing left in the form is never dropped without a word. Another row
# chosen asks; Отмена keeps the form and puts the list back on its record,
# Нет drops the typing, Да saves it first.
probe editor at search | click_at
press "editor search" End shift+Home BackSpace
expect_probe "4 из 4" editor count
probe editor row 2 | click_at
expect_probe "Пятнистый." editor answer
unsaved="Правка этой записи не сохранена. Сохранить её?"
# Clicks row over the typing in the form, and answers the question asked.
leave_by_row() {
  probe editor row "$1" | click_at
  probe wait 10 msgbox > /dev/null || fail "leaving typing for row $1 asked nothing"
  [[ "$(probe msgbox)" == *"$unsaved"* ]] || fail "the question: '$(probe msgbox)'"
  answer "$2"
}
probe editor at answer | click_at
press "editor answer" End shift+Home BackSpace
expect_probe "" editor answer
type_text "Ура" editor answer
leave_by_row 1 cancel
expect_probe "Ура" editor answer
expect_probe "4 2" editor rows
expect_file Baza.bzk "$base"
leave_by_row 1 no
expect_probe "Жёлтый и длинный." editor answer
expect_probe "4 1" editor rows
expect_file Baza.bzk "$base"
probe editor row 2 | click_at
expect_probe "Пятнистый." editor answer
probe editor at answer | click_at
press "editor answer" End shift+Home BackSpace
expect_probe "" editor answer
type_text "Ура" editor answer
leave_by_row 1 yes
expect_probe "Жёлтый и длинный." editor answer
expect_probe "4 1" editor rows
expect_probe "Сохранено в базе." editor message
expect_file Baza.bzk "$greeting$yellow"$'!Ура#Жираф#Какой жираф\r\n'"$name"
press editor ctrl+z
expect_probe "Отменено: изменение записи «Пятнистый.»." editor message
expect_file Baza.bzk "$base"

# Typed and typed back: nothing differs, nothing is asked.
probe editor row 2 | click_at
expect_probe "Пятнистый." editor answer
probe editor at answer | click_at
press "editor answer" End shift+Home BackSpace
expect_probe "" editor answer
type_text "Пятнистый." editor answer
probe editor row 1 | click_at
expect_probe "Жёлтый и длинный." editor answer
probe closed 3 msgbox || fail "a form typed back asked about unsaved typing"

# Да with typing the base refuses: the refusal is shown and the form stays.
probe editor at answer | click_at
press "editor answer" End shift+Home BackSpace
expect_probe "" editor answer
type_text "Ω" editor answer
leave_by_row 3 yes
expect_probe "В тексте есть знаки, которых нет в кодировке Windows-1251: база не может их хранить." editor message
expect_probe "Ω" editor answer
expect_probe "4 1" editor rows
expect_file Baza.bzk "$base"

# «Новая запись» asks too; a search that hides the record keeps the form.
probe editor at add | click_at
probe wait 10 msgbox > /dev/null || fail "«Новая запись» over typing asked nothing"
press msgbox Escape
probe closed 10 msgbox || fail "Escape did not answer the question of «Новая запись»"
expect_probe "Ω" editor answer
probe editor at search | click_at
type_text "здрав" editor search
expect_probe "1 из 4" editor count
expect_probe "Ω" editor answer

# Closing asks: Отмена keeps the editor open, with the keyboard where it
# was; Нет closes it unsaved.
press "editor search" Escape
probe wait 10 msgbox > /dev/null || fail "closing over typing asked nothing"
press msgbox Escape
probe closed 10 msgbox || fail "Escape did not answer the question on closing"
probe wait 10 editor > /dev/null || fail "Отмена on closing closed the editor"
expect_probe "Ω" editor answer
press "editor search" Escape
probe wait 10 msgbox > /dev/null || fail "closing over typing asked nothing the second time"
answer no
probe closed 10 editor || fail "Нет on closing did not close the editor"
expect_file Baza.bzk "$base"
[ "$(probe pane)" = "$pane" ] || fail "the pane changed under the editor"
[ "$(probe status)" = "$status" ] || fail "the status line changed under the editor"
expect_probe "жир" input

# «Почему?» explains the last reply and changes nothing.
press "main input" End shift+Home BackSpace F3
probe wait 30 why > /dev/null || fail "F3 did not open «Почему такой ответ?»"
why=$(probe why text)
[[ "$why" == *"Ответ дала запись:"* ]] || fail "the explanation: '$why'"
[ "$(probe why records)" -ge 1 ] || fail "«Почему?» names no record"
# Enter is «Открыть в редакторе»: the record that answered, selected.
press why Return
probe wait 30 editor > /dev/null || fail "«Открыть в редакторе» did not open the editor"
expect_probe "Здравствуй, человек!" editor answer
expect_probe "4 0" editor rows
press editor Escape
probe closed 10 editor || fail "Escape did not close the editor opened from «Почему?»"
[ "$(probe pane)" = "$pane" ] || fail "the pane changed under «Почему?»"
[ "$(probe status)" = "$status" ] || fail "the status line changed under «Почему?»"
expect_file Baza.bzk "$base"

# The menu command opens the editor as F4 does: F10, Right past the empty
# item to «Редактор», Down opens it on its first item, Down again to
# «Править базу...». Once the menu holds the keyboard, its keys are taken
# in the order sent.
press "main input" F10
press menu Right Right Down
for _ in $(seq 25); do probe popup 0 3 > /dev/null 2>&1 && break; sleep 0.2; done
probe popup 0 3 > /dev/null || fail "Down on «Редактор» opened no menu"
press menu Down Return
probe wait 30 editor > /dev/null || fail "«Править базу...» in the menu did not open the editor"
expect_probe "4 из 4" editor count
press editor Escape
probe closed 10 editor || fail "Escape did not close the editor opened from the menu"

# The conversation goes on from the same place.
say "как тебя зовут" " Гомбрик:   Меня зовут Гомбрик."

echo "PASS: zorvan.exe under Wine: the editor found, removed and restored a record, «Почему?» opened it"
