#!/usr/bin/env bash
# Builds and runs every test: the layers' include check, the debug build, then
# the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, then
# the core's tests under ThreadSanitizer, then the Windows build under Wine,
# then short fuzz runs. Tests run in parallel, one job per core; the tests
# that need the machine alone (they type into windows) run on their own.
set -euo pipefail
cd "$(dirname "$0")/.."

start=$(date +%s)
bash scripts/setup.sh --tests
jobs=$(nproc 2> /dev/null || echo 2)
export CTEST_PARALLEL_LEVEL=$jobs

echo "== layers"
python3 scripts/check-layers.py src

for preset in dev asan; do
  echo "== $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j "$jobs"
done
# The programs hold no test's fault hook: faults come only from the tests'
# own file system wrapped around the real one.
bash scripts/check-no-fault-hooks.sh build/dev

# A large knowledge base is loaded on two threads: every test of the core
# (label "core"), under ThreadSanitizer.
echo "== tsan"
cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan -j "$jobs"

echo "== windows"
bash scripts/test-windows.sh

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzz"
  bash scripts/fuzz.sh --short
fi

echo "test: every stage passed in $(($(date +%s) - start)) s"
