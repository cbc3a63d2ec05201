#!/usr/bin/env bash
# Builds zorvan-windows-x64.zip: a folder "Zorvan" holding zorvan.exe (one
# statically linked program), the starter knowledge base Baza.bzk, the stop
# words Iskluchenie.txt, the settings Nastroyki.ini (the second look on), the
# forbidden-word list Zapret.txt and the Russian guide as Rukovodstvo.html (its Windows section first).
#
#   bash scripts/package-windows.sh [output.zip]
#
# The archive is written to build/zorvan-windows-x64.zip unless told.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
output=$(realpath -m "${1:-build/zorvan-windows-x64.zip}")

bash scripts/setup.sh --tests
nice cmake --preset windows > /dev/null
nice cmake --build --preset windows --target zorvan_win32 zorvan_data

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/Zorvan"
mkdir -p "$folder"
cp build/windows/src/app/win32/zorvan.exe "$folder/"
cp build/windows/starter-data/Baza.bzk build/windows/starter-data/Iskluchenie.txt \
  build/windows/starter-data/Nastroyki.ini build/windows/starter-data/Zapret.txt "$folder/"

# The guide as a web page, which Windows opens in the browser.
/usr/bin/python3 - "$root/docs/guide-ru.md" "$folder/Rukovodstvo.html" << 'PY'
import sys
import markdown
from markdown.extensions.toc import slugify_unicode

text = open(sys.argv[1], encoding="utf-8").read()
# The guide in the Windows package starts with how to unpack, start, update
# and back up on Windows; building on Linux comes after it.
first_section = next(line for line in text.splitlines() if line.startswith("## "))
if "Windows" not in first_section:
    sys.exit(f"package: the guide must start with its Windows section, not {first_section!r}")
body = markdown.markdown(
    text,
    extensions=["tables", "toc", "fenced_code"],
    extension_configs={"toc": {"slugify": slugify_unicode}},
)
page = f"""<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<title>Гомбрик: руководство пользователя</title>
<style>
body {{ font-family: sans-serif; max-width: 50em; margin: 2em auto; padding: 0 1em; line-height: 1.45; }}
table {{ border-collapse: collapse; }}
td, th {{ border: 1px solid #aaa; padding: 0.2em 0.5em; vertical-align: top; }}
pre {{ background: #f4f4f4; padding: 0.5em; overflow-x: auto; }}
</style>
</head>
<body>
{body}
</body>
</html>
"""
open(sys.argv[2], "w", encoding="utf-8", newline="\r\n").write(page)
PY

mkdir -p "$(dirname "$output")"
rm -f "$output"
(cd "$work" && TZ=UTC zip -q -X -r -9 "$output" Zorvan)
echo "package: $output ($(stat -c %s "$output") bytes)"
unzip -l "$output"
