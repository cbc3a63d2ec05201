#!/usr/bin/env bash
# Times the start-up of zorvan.exe under Wine: from starting the program to
# its window being shown (the knowledge base, the stop words and par.ini read
# by then), with the realistic synthetic base of 10000 records that the
# benchmarks use, and with an empty folder for Wine's own share. Prints the
# median of several runs and the size of zorvan.exe.
#
#   bash scripts/windows-startup.sh [runs]
#
# Builds what it needs (the windows preset); makes a throwaway Wine prefix
# and X display of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}

nice cmake --preset windows > /dev/null
nice cmake --build --preset windows --target zorvan_win32 zorvan_probe > /dev/null
exe=build/windows/src/app/win32/zorvan.exe
probe_exe=$(readlink -f build/windows/src/app/win32/zorvan_probe.exe)

export WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPREFIX
# The display, a throwaway prefix and the clean-up.
# shellcheck source=../src/app/win32/e2e/lib.sh
source src/app/win32/e2e/lib.sh

# The base: written by the benchmarks' own generator, built for this machine.
cat > "$work/write_base.cpp" << 'CPP'
#include "base_generator.h"
int main(int, char** argv) {
  zorvan::bench::writeBase(zorvan::bench::generateRealisticBase(1), argv[1]);
}
CPP
g++ -std=c++20 -O1 -Isrc -Ibench "$work/write_base.cpp" bench/base_generator.cpp \
  src/text/cp1251.cpp -o "$work/write_base"
mkdir -p "$work/realistic" "$work/empty"
"$work/write_base" "$work/realistic"
cp "$exe" "$work/realistic/"
cp "$exe" "$work/empty/"

# One start: the probe waits for the window before the program starts, so
# its own start does not count.
start_once() {
  local folder=$1
  wine "$probe_exe" wait 60 > "$work/shown" &
  local probe_pid=$!
  sleep 1
  local started
  started=$(date +%s%3N)
  (cd "$folder" && exec wine ./zorvan.exe > /dev/null 2>&1) &
  zorvan_pid=$!
  wait "$probe_pid" || { echo "the window of zorvan.exe did not appear" >&2; return 1; }
  echo $(($(cat "$work/shown") - started))
  kill "$zorvan_pid" 2> /dev/null || true
  wait "$zorvan_pid" 2> /dev/null || true
  zorvan_pid=""
  wine "$probe_exe" closed 30 || true
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

start_once "$work/empty" > /dev/null  # Wine's first start loads its own files
for folder in realistic empty; do
  times=$(for _ in $(seq "$runs"); do start_once "$work/$folder"; done)
  echo "start-up, $folder folder: median $(echo "$times" | median) ms of $runs runs ($(echo $times))"
done
echo "zorvan.exe: $(stat -c %s "$exe") bytes; Baza.bzk: $(stat -c %s "$work/realistic/Baza.bzk") bytes, $(grep -c '!' "$work/realistic/Baza.bzk") records"
