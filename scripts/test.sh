#!/usr/bin/env bash
# Builds and runs every test: the debug build, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the tests of loading
# under ThreadSanitizer, then the Windows build under Wine, then short fuzz
# runs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

for preset in dev asan; do
  echo "== $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

# A large knowledge base is loaded on two threads: the core's tests that
# load bases, under ThreadSanitizer.
echo "== tsan"
cmake --preset tsan
cmake --build --preset tsan
build/tsan/src/zorvan_core_tests --gtest_brief=1 \
  --gtest_filter='WordIndex*:KnowledgeBase*:HugeFiles*:DataFiles*:CapacityNotice*:Starter*'

echo "== windows"
bash scripts/test-windows.sh

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzz"
  bash scripts/fuzz.sh --short
fi
