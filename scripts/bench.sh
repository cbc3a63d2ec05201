#!/usr/bin/env bash
# Builds the optimised (release) preset and runs the speed and memory
# benchmarks on synthetic full knowledge bases. Arguments go to the benchmark
# program (Google Benchmark flags, e.g. --benchmark_filter=reply).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --tests
cmake --preset release >/dev/null
cmake --build --preset release --target zorvan_bench
exec build/release/bench/zorvan_bench "$@"
