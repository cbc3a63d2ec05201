#!/usr/bin/env bash
# Two program folders sharing one base through a link: A reorders the base at
# shut-down on a slow disk (every flush held back for a second) while B
# teaches. Both take the lock beside the shared base, so B waits, and every
# record B confirmed is in the base afterwards.
source "$(dirname "$0")/lib.sh"

if ! command -v strace > /dev/null; then
  echo "skipped: needs strace to slow the disk down"
  exit 0
fi

a="$work/a"
b="$work/b"
mkdir -p "$a" "$b"
mv "$folder/zorvan-tui" "$a/zorvan-tui.bin"
cp "$a/zorvan-tui.bin" "$b/zorvan-tui"
# A runs under strace, which delays the end of every fsync; the program
# folder stays A's own, the folder of the real program. The leak checker of
# the sanitizer build cannot work under strace.
cat > "$a/zorvan-tui" <<'STARTER'
#!/bin/sh
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" exec strace -f -o /dev/null -e trace=fsync \
  -e inject=fsync:delay_exit=1000000 "$(dirname "$0")/zorvan-tui.bin"
STARTER
chmod 755 "$a/zorvan-tui"
crlf "!Привет!#Привет" > "$a/Baza.bzk"
ln -s ../a/Baza.bzk "$b/Baza.bzk"

folder="$a"
start_program
say "жираф"
wait_for "Не понял... Научи меня"
say "жираф большой"
wait_for "Гомбрик:  Понятно... Запомнил..."
pid_a="$pid"

# B in a second terminal of the same tmux server.
command_b="cd $(printf '%q' "$work") && exec env LANG=C.UTF-8 LC_ALL=C.UTF-8 HOME=$(printf '%q' "$work") PATH=$(printf '%q' "$PATH") ASAN_OPTIONS=$(printf '%q' "${ASAN_OPTIONS:-}:log_path=$work/sanitizer") $(printf '%q' "$b/zorvan-tui")"
tm new-session -d -s other -x 80 -y 24 "$command_b"
# With the colon a target names a session only, never a window whose name
# begins the same way (tmux names windows after their programs).
session=other:
pid="$(tm display -p -t "$session" '#{pane_pid}')"
wait_for "Гомбрик"

# A closes: the shut-down reorder holds the base's lock through its slow flush.
tm send-keys -t zorvan: Escape
sleep 0.3
confirmed() { screen | grep -c 'Гомбрик:  Понятно... Запомнил' || true; }
taught=0
for animal in слон кот ёж; do
  say "$animal"
  wait_for "Человек:  ${animal^}."
  say "$animal бежит"
  taught=$((taught + 1))
  deadline=$((SECONDS + timeout_seconds))
  until [ "$(confirmed)" = "$taught" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no answer to the teaching of $animal"
    sleep 0.1
  done
done
if screen | grep -qF "записать в базу не получилось"; then fail "B gave up waiting for A"; fi
press Escape
wait_for_exit
session=zorvan:
pid="$pid_a"
wait_for_exit

for record in "Жираф большой.#Жираф." "Слон бежит.#Слон." "Кот бежит.#Кот." "Ёж бежит.#Ёж." \
  "Привет!#Привет"; do
  LC_ALL=C grep -qaF -- "!$(cp1251 "$record")" "$a/Baza.bzk" || fail "lost from the base: $record"
done
[ -L "$b/Baza.bzk" ] || fail "B's link was replaced"
[ ! -e "$b/Baza.bzk.lock" ] || fail "a lock file beside the link"
echo ok
