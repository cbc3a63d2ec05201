#!/usr/bin/env bash
# The Windows build's Russian stemmer, run under Wine, against this machine's
# on every word of hunspell-ru's dictionary (which the test zorvan_stem_check
# compares word for word with Debian's libstemmer): the stems must be the
# same bytes. Needs the dev and windows presets configured and built.
set -euo pipefail
cd "$(dirname "$0")/.."

dictionary=/usr/share/hunspell/ru_RU.dic
work=$(mktemp -d)
# A Wine prefix of our own, removed at the end, as scripts/test-windows.sh
# makes one.
export WINEPREFIX="$work/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2> /dev/null || true
  wineserver -w 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cmake --build --preset dev --target zorvan_stem_words >/dev/null
cmake --build --preset windows --target zorvan_stem_words >/dev/null

# The words in small letters, Windows-1251, one a line; the count line and
# the affix flags left out, and the few words the code page cannot hold.
tail -n +2 "$dictionary" | cut -d/ -f1 |
  python3 -c 'import sys
for line in sys.stdin:
    word = line.strip().lower()
    if word and not any(c in word for c in ",.!?"):
        try:
            sys.stdout.buffer.write(word.encode("cp1251") + b"\n")
        except UnicodeEncodeError:
            pass' > "$work/words.txt"

build/dev/src/zorvan_stem_words "$work/words.txt" "$work/linux.txt"
(cd "$work" && wine "$OLDPWD/build/windows/src/zorvan_stem_words.exe" words.txt windows.txt)
words=$(wc -l < "$work/words.txt")
if cmp -s "$work/linux.txt" "$work/windows.txt"; then
  echo "stem-check-windows: the same stems for all $words words"
else
  echo "stem-check-windows: the stems differ:" >&2
  diff <(paste -d' ' "$work/words.txt" "$work/linux.txt") \
    <(paste -d' ' "$work/words.txt" "$work/windows.txt") | head -20 >&2
  exit 1
fi
