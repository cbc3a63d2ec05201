#!/usr/bin/env bash
# Fails when a program built in the given build folder, or a library of the
# project's that programs are linked from, holds one of the tests' fault
# hooks: the kill points, full-disk and refused-open switches and the kill
# of the fault-injecting file system live in the test library alone, and the
# core library never raises a signal. A stripped program (the Windows
# build's) has no symbols to look at: its libraries are what is checked.
#   bash scripts/check-no-fault-hooks.sh build/release
set -euo pipefail

build=${1:?"usage: $0 BUILD_DIR"}
[[ -d $build ]] || { echo "no build folder $build" >&2; exit 2; }

hooks='killPoint|crashAt|crashAfter|failWrites|failOpens|failFileCreation|writeOpensFail|fileCreationFails|delayFlushes|clearWriteFaults|tearWrites|holdLocksElsewhere|bytesAllowedToWrite|waitBeforeFlush|FaultyFileSystem|dieNow|write_faults'

nmFor() {
  case $1 in
    *.exe | *.dll)
      if command -v x86_64-w64-mingw32-nm > /dev/null; then echo x86_64-w64-mingw32-nm; else echo nm; fi ;;
    *) echo nm ;;
  esac
}

checked=0
stripped=0
failed=0
while IFS= read -r -d '' file; do
  symbols=$("$(nmFor "$file")" -C "$file" 2> /dev/null) || {
    echo "cannot read the symbols of $file" >&2
    failed=1
    continue
  }
  if ! grep -q '[^ ]' <<< "$symbols" || grep -q 'no symbols' <<< "$symbols"; then
    stripped=$((stripped + 1))
    continue
  fi
  checked=$((checked + 1))
  if found=$(grep -E "$hooks" <<< "$symbols"); then
    echo "$file holds fault hooks:" >&2
    head -n 20 <<< "$found" >&2
    failed=1
  fi
  if [[ $file == *zorvan_core.a ]] && grep -Eq '^ +U raise$' <<< "$symbols"; then
    echo "$file raises a signal" >&2
    failed=1
  fi
done < <(find "$build" -type f \( -name zorvan -o -name zorvan-tui -o -name zorvan.exe \
  -o -name 'libzorvan*.a' \) -print0)

if ((checked == 0)); then
  echo "no program or core library in $build to check" >&2
  exit 2
fi
if ((failed)); then exit 1; fi
echo "no fault hooks in the $checked programs and libraries of $build ($stripped stripped programs checked through their libraries)"
