#!/usr/bin/env bash
# Builds and runs every test: the debug build, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the Windows build
# under Wine, then short fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

for preset in dev asan; do
  echo "== $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

echo "== windows"
bash scripts/test-windows.sh

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzz"
  bash scripts/fuzz.sh --short
fi
