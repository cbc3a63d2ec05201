#!/usr/bin/env bash
# Data files that are links, run through the real zorvan-tui in tmux: for
# each of «Baza.bzk», «Log.txt», «Log_Istoriya.txt» and «par.ini», a
# symbolic link to a file of the same name in another folder, one to another
# name, one to nothing, and a hard link to a file of another folder. Each run
# says a phrase, teaches one record and closes. Prints a table: whether the
# outside file kept every byte, and what the program folder holds under the
# name afterwards. Fails when an outside file changed, other than the base
# shared through a link to its own name (or a hard link of the base).
#
# Usage: bash scripts/link-cases.sh [path of zorvan-tui]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/dev/src/app/tui/zorvan-tui}"
if [ ! -x "$program" ]; then
  (cd "$root" && cmake --preset dev > /dev/null && cmake --build --preset dev --target zorvan-tui)
fi
source "$root/src/app/tui/e2e/lib.sh" "$program"

# What a name of the folder is: a link and where to, or a file, its links
# and size.
kind_of() {
  local file="$1"
  if [ -L "$file" ]; then
    if [ -e "$file" ]; then echo "symbolic link, kept"; else echo "dangling link, kept"; fi
  elif [ -f "$file" ]; then
    echo "regular file, $(stat -c %h "$file") name(s), $(stat -c %s "$file") bytes"
  else
    echo "nothing"
  fi
}

base_record="$(cp1251 '!Здравствуй.#Привет')"
outside_text="$(cp1251 '!Пока.#Пока')"$'\r\n'
printf '%s' "$outside_text" > "$work/outside.ref"
echo "| file | link | outside file | the folder holds afterwards |"
echo "|---|---|---|---|"
case_number=0
for name in Baza.bzk Log.txt Log_Istoriya.txt par.ini; do
  for link in same-name other-name dangling hard; do
    case_number=$((case_number + 1))
    folder="$work/bot$case_number"
    other="$work/other$case_number"
    mkdir -p "$folder" "$other"
    cp "$program" "$folder/zorvan-tui"
    case "$link" in
      same-name) target="$other/$name" ;;
      other-name) target="$other/notes.txt" ;;
      dangling) target="$other/gone/$name" ;;
      hard) target="$other/$name" ;;
    esac
    [ "$link" = dangling ] || printf '%s' "$outside_text" > "$target"
    if [ "$link" = hard ]; then ln "$target" "$folder/$name"; else ln -s "$target" "$folder/$name"; fi
    [ "$name" = Baza.bzk ] || printf '%s' "$base_record" > "$folder/Baza.bzk"

    start_program
    say "привет"
    wait_for "Человек:  Привет."
    say "как тебя зовут"
    wait_for "Человек:  Как тебя зовут."
    say "гомбрик"
    wait_for "Человек:  Гомбрик."
    press Escape
    wait_for_exit

    if [ "$link" = dangling ]; then
      if [ -e "$other/gone" ]; then outside="made where the link led"; else outside="not made"; fi
    elif cmp -s "$target" "$work/outside.ref"; then
      outside="unchanged"
    else
      outside="changed"
    fi
    shared=no
    if [ "$name" = Baza.bzk ] && { [ "$link" = same-name ] || [ "$link" = hard ]; }; then shared=yes; fi
    if [ "$outside" != unchanged ] && [ "$outside" != "not made" ] && [ "$shared" = no ]; then
      fail "$name, $link: the outside file $outside"
    fi
    if [ "$shared" = yes ]; then outside="$outside (the base shared)"; fi
    echo "| $name | $link | $outside | $(kind_of "$folder/$name") |"
    tm kill-server 2>/dev/null || true
  done
done
echo ok
