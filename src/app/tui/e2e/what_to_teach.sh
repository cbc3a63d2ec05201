#!/usr/bin/env bash
# «Чему научить?»: a phrase the bot did not understand and the person
# declined to teach is offered in the next run (F5), answered there, and
# then given; a proposal kept for review is accepted; an answer typed but
# not saved is asked about before leaving; the editor opens the view too.
source "$(dirname "$0")/lib.sh"

start_program
say "сколько тебе лет"
wait_for "Не понял... Научи меня"
press Enter
wait_for "И я помолчу тоже..."
say "какого цвета небо"
wait_for "Гомбрик:   Не понял... Научи меня"
press Enter
deadline=$((SECONDS + timeout_seconds))
until [ "$(screen | grep -cF "И я помолчу тоже...")" -ge 2 ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the second phrase was never declined"
  sleep 0.1
done
press Escape
wait_for_exit
cp "$folder/Log_Istoriya.txt" "$work/history.before"
# A teaching kept for review by the setting «с проверкой».
crlf 'Мурр.#Ты любишь кошек.' > "$folder/Predlozheniya.txt"

start_program
press F5
wait_for "Чему научить?"
wait_for "Ты любишь кошек. — Мурр."
wait_for "Какого цвета небо.                  1 раз, в прошлый раз"
# The proposal is selected first, its answer in the answer line.
wait_for "Ответ: Мурр."
press Enter
wait_for "Предложение принято и записано в базу: Мурр.#Ты любишь кошек."
file_holds Baza.bzk "!$(cp1251 'Мурр.#Ты любишь кошек.')" ||
  fail "the accepted proposal is not in Baza.bzk"
[ ! -s "$folder/Predlozheniya.txt" ] || fail "the accepted proposal is still in Predlozheniya.txt"

type_text "синего"
press Enter
wait_for "Записано в базу: Синего.#Какого цвета небо."
wait_for_gone "Какого цвета небо.                  1 раз"

# F4: the row as a new record in the knowledge editor, saved there.
wait_for "Сколько тебе лет."
press F4
wait_for "Новая запись"
wait_for "  Сколько тебе лет."
type_text "много"
press F2
wait_for "Запись добавлена в базу."
press Escape
wait_for "Чему научить?"
wait_for_gone "Сколько тебе лет."
file_holds Baza.bzk "!$(cp1251 'много#Сколько тебе лет.')" ||
  fail "the record saved from the editor is not in Baza.bzk"
file_holds Baza.bzk "!$(cp1251 'Синего.#Какого цвета небо.')" ||
  fail "the answer is not in Baza.bzk"

# An answer typed and not saved: Esc asks, «н» drops it and leaves.
type_text "что-то"
press Escape
wait_for "Ответ не записан. Записать его?"
type_text "н"
wait_for_gone "Чему научить?"

say "какого цвета небо"
wait_for "Гомбрик:   Синего."
say "ты любишь кошек"
wait_for "Гомбрик:   Мурр."

# From the knowledge editor's list, F5 opens the view too.
press F4
wait_for "Править базу"
press F5
wait_for "Чему научить?"
press Escape
wait_for "Править базу"
press Escape
wait_for_gone "Править базу"
press Escape
wait_for_exit
# The history only grew by this run's block.
cmp -s -n "$(stat -c %s "$work/history.before")" "$work/history.before" \
  "$folder/Log_Istoriya.txt" || fail "the history's earlier runs were changed"
echo ok
