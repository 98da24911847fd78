#!/usr/bin/env bash
# Fuzzes the parsers of what the game reads from outside (saved records, link records, the
# command line, the assets): scripts/fuzz.sh [SECONDS per target, default 60] [target names...]
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer in
# build/fuzz, runs each for SECONDS on its committed seeds (fuzz/corpus/<target>/) plus what earlier
# runs found (build/fuzz/corpus/<target>/), names each target as it finishes and ends with a
# one-line summary. A crash, leak or sanitizer report leaves its input in build/fuzz/findings/
# and makes the run exit 1. FUZZ_JOBS=n runs n targets at once (default 1); FUZZ_FORKS=n runs each
# target in n worker processes (libFuzzer's fork mode; its figures are the workers' sums).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || (( seconds < 1 )); then
  echo "fuzz: SECONDS must be a whole number of seconds, 1 or more (got '$seconds')" >&2
  exit 2
fi
command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (scripts/setup.sh installs clang)" >&2; exit 1; }

all=()
for source in "$root"/fuzz/*Fuzzer.cpp; do all+=("$(basename "$source" .cpp)"); done
targets=("${@:-${all[@]}}")
for t in "${targets[@]}"; do
  [[ " ${all[*]} " == *" $t "* ]] || { echo "fuzz: no target '$t' (one of: ${all[*]})" >&2; exit 2; }
done

dir="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILTRALLY_FUZZ=ON \
  -DTILTRALLY_TESTS=OFF -DTILTRALLY_BENCH=OFF >"$dir.configure.log" 2>&1 ||
  { cat "$dir.configure.log" >&2; echo "fuzz: configuring $dir failed (output above)" >&2; exit 1; }
echo "fuzz: building ${#targets[@]} targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)"
# The compiler's output is shown when the build fails; clang's warnings alone are not news here.
if ! cmake --build "$dir" --parallel "$(nproc)" --target "${targets[@]}" >"$dir.build.log" 2>&1; then
  grep -v '^\[[0-9]*/[0-9]*\]' "$dir.build.log" >&2
  echo "fuzz: building the targets failed (output above)" >&2
  exit 1
fi

mkdir -p "$dir/findings" "$dir/logs"
start=$(date +%s)

forks="${FUZZ_FORKS:-1}"
[[ "$forks" =~ ^[0-9]+$ ]] && (( forks >= 1 )) || { echo "fuzz: FUZZ_FORKS must be 1 or more (got '$forks')" >&2; exit 2; }

# Executions of one run: the final statistics of a single process; in fork mode the parent's last
# progress line ("#N: cov: ...") counts every worker's executions.
executed_units() {
  if (( forks > 1 )); then
    sed -n 's/^#\([0-9][0-9]*\): cov:.*/\1/p' "$1" | tail -1
  else
    sed -n 's/^stat::number_of_executed_units: *//p' "$1" | tail -1
  fi
}

# One target: its log in build/fuzz/logs/<target>.log, its summary line on standard output.
run_one() {
  local t="$1" i="$2" n="$3" work="$dir/corpus/$1" log="$dir/logs/$1.log"
  mkdir -p "$work"
  local status=0 fork=()
  (( forks > 1 )) && fork=(-fork="$forks")
  # -close_fd_mask=3: the parsers' own messages (the command line's errors) would drown the log.
  "$dir/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=3 -timeout=10 "${fork[@]}" \
    -artifact_prefix="$dir/findings/$t-" "$work" "$root/fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  local runs cov inputs
  runs=$(executed_units "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  inputs=$(find "$work" -type f | wc -l)
  if (( status == 0 )); then
    echo "fuzz: [$i/$n] $t: ${runs:-0} runs in ${seconds} s, coverage ${cov:-?} edges, corpus $inputs inputs, no crash"
  else
    echo "fuzz: [$i/$n] $t: FAILED after ${runs:-?} runs (exit $status); input in $dir/findings/, log $log"
    grep -m3 -iE '^==[0-9]+== ?ERROR|runtime error|deadly signal|leak|uncaught|terminate' "$log" | sed 's/^/fuzz:     /' || true
  fi
  echo "$status" >"$dir/logs/$t.status"
}

jobs_at_once="${FUZZ_JOBS:-1}"
i=0
for t in "${targets[@]}"; do
  i=$((i + 1))
  rm -f "$dir/logs/$t.status"
  run_one "$t" "$i" "${#targets[@]}" &
  while (( $(jobs -rp | wc -l) >= jobs_at_once )); do sleep 1; done
done
wait
failed=0
total=0
for t in "${targets[@]}"; do
  [[ "$(cat "$dir/logs/$t.status" 2>/dev/null || echo 1)" == 0 ]] || failed=$((failed + 1))
  runs=$(executed_units "$dir/logs/$t.log")
  total=$((total + ${runs:-0}))
done

elapsed=$(( $(date +%s) - start ))
if (( failed == 0 )); then
  echo "fuzz: ${#targets[@]} targets, $total runs, no crash, leak or sanitizer report in $elapsed s"
else
  echo "fuzz: ${#targets[@]} targets, $total runs, $failed failed (inputs in $dir/findings/) in $elapsed s"
  exit 1
fi
