#!/usr/bin/env bash
# The second look at phrases nothing matched: with "Понимать похожие слова"
# on (as a new program folder ships it), a taught "жираф" also answers
# "жирафа?" and "жираф)"; the menu item shows its check mark and switches it
# off, and then the bot does not understand them; the setting is kept in
# "Nastroyki.ini" and survives a restart. Where the file cannot be written,
# the switch stays as it was and the status line says so.
source "$(dirname "$0")/lib.sh"

answer="Гомбрик:   Жираф большой, ему видней."
not_understood="Гомбрик:   Не понял... Научи меня"
settings_on="PonimatPohozhie=1"$'\r\n'
settings_off="PonimatPohozhie=0"$'\r\n'
printf '%s' "$settings_on" > "$folder/Nastroyki.ini"

# Waits until the screen shows text exactly n times.
wait_for_times() {
  local text="$1" times="$2" deadline=$((SECONDS + timeout_seconds))
  until [ "$(screen | grep -cF -- "$text")" -eq "$times" ]; do
    if [ "$SECONDS" -ge "$deadline" ]; then fail "the screen never showed $times times: $text"; fi
    sleep 0.1
  done
}

# Opens "Управление" and waits for the item with its mark ("√" or none).
open_control_menu() {
  press F9
  wait_for "Вставить команду"
  wait_for "${1}Понимать похожие слова"
}

start_program
say "жираф"
wait_for_times "$not_understood" 1
say "жираф большой, ему видней"
wait_for "Гомбрик:  Понятно... Запомнил..."
say "жирафа?"
wait_for_times "$answer" 1
say "жираф)"
wait_for_times "$answer" 2

# Off: the fifth item.
open_control_menu "│√"
press Down Down Down Down Enter
wait_for_gone "Вставить команду"
say "жирафу"
wait_for_times "$not_understood" 2
press Enter  # nothing taught
wait_for "И я помолчу тоже..."
press Escape
wait_for_exit
printf '%s' "$settings_off" > "$work/settings-off"
expect_file Nastroyki.ini "$work/settings-off"

# The next run keeps it off; switched on again, the phrase is understood.
start_program
open_control_menu "│ "
press Down Down Down Down Enter
wait_for_gone "Вставить команду"
say "жирафу"
wait_for_times "$answer" 1
press Escape
wait_for_exit
printf '%s' "$settings_on" > "$work/settings-on"
expect_file Nastroyki.ini "$work/settings-on"

# A folder in the file's place: the switch cannot be kept, so it stays on,
# its mark shows so, and the status line says why.
start_program
rm "$folder/Nastroyki.ini"
mkdir "$folder/Nastroyki.ini"
open_control_menu "│√"
press Down Down Down Down Enter
wait_for_gone "Вставить команду"
wait_for "Не могу записать файл Nastroyki.ini"
open_control_menu "│√"
press F9
wait_for_gone "Вставить команду"
say "жирафу"
wait_for_times "$answer" 1
press Escape
wait_for_exit
[ -d "$folder/Nastroyki.ini" ] || fail "the folder in the settings file's place was replaced"
echo ok
