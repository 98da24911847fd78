#!/usr/bin/env bash
# Sets up, builds and runs every test: first a normal build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer.  Extra arguments go to ctest (e.g. -L unit).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON

# The gl tests need a display; a private Xvfb serves them when there is none.
xvfb_pid=""
cleanup() { [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [[ -z "${DISPLAY:-}" ]] && command -v Xvfb >/dev/null 2>&1; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  sleep 1
fi
export LIBGL_ALWAYS_SOFTWARE=1

echo "== build (RelWithDebInfo)"
bash scripts/build.sh build/test RelWithDebInfo -DTILTRALLY_WERROR=$werror
echo "== tests"
(cd build/test && ctest --output-on-failure --timeout 300 -j "$(nproc)" "$@")

echo "== build (AddressSanitizer + UndefinedBehaviorSanitizer)"
bash scripts/build.sh build/asan Debug -DTILTRALLY_WERROR=$werror -DTILTRALLY_SANITIZE=ON -DTILTRALLY_BENCH=OFF
echo "== tests under sanitizers"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build/asan && ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@")
echo "== all tests passed"
