#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each one from its seed corpus in
# fuzz/corpus/<target>.
#
#   bash scripts/fuzz.sh              every target for 120 seconds
#   bash scripts/fuzz.sh --short      every target for 5 seconds (the test command's run)
#   bash scripts/fuzz.sh --seconds N  every target for N seconds
#
# Inputs that reach new code are kept in build/fuzz/corpus/<target>, so a
# later run goes on from there; an input that breaks a target is saved in
# build/fuzz/findings/<target>/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=120
while (($#)); do
  case "$1" in
    --short) seconds=5 ;;
    --seconds)
      seconds="${2:?--seconds needs a number}"
      shift
      ;;
    *)
      echo "fuzz.sh: unknown option $1 (use --short or --seconds N)" >&2
      exit 2
      ;;
  esac
  shift
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

status=0
report=()
while read -r target; do
  [ -n "$target" ] || continue
  work="build/fuzz/corpus/$target"
  findings="build/fuzz/findings/$target"
  log="build/fuzz/$target.log"
  mkdir -p "$work" "$findings"
  if "build/fuzz/fuzz/fuzz_$target" "$work" "fuzz/corpus/$target" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    report+=("$target: ${runs:-?} executions in ${seconds} s, no finding")
  else
    tail -n 40 "$log"
    report+=("$target: FINDING, see $log and $findings/")
    status=1
  fi
done <build/fuzz/fuzz-targets.txt

printf 'fuzz: %s\n' "${report[@]}"
exit "$status"
