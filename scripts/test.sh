#!/usr/bin/env bash
# Sets up, builds and runs every test: first a normal build, then the player's build (Release, as
# scripts/run.sh makes it) for one headless lap, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the trainer's threaded tests under ThreadSanitizer (a small
# tree: the libraries and one test program).  Extra arguments go to ctest (e.g. -L unit).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

werror=OFF
if [[ "${CI:-}" == "true" ]]; then
  werror=ON
  # Under CI a gl test that cannot open a window fails instead of skipping.
  export TILTRALLY_GL_REQUIRED=1
fi

# The gl tests need a display; a private Xvfb serves them when there is none.
xvfb_pid=""
cleanup() { [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
# It takes the first free display number and is waited for, so the gl tests never race its start.
if [[ -z "${DISPLAY:-}" ]] && command -v Xvfb >/dev/null 2>&1; then
  for n in $(seq 90 189); do
    [[ -e "/tmp/.X${n}-lock" || -e "/tmp/.X11-unix/X${n}" ]] && continue
    Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      [[ -e "/tmp/.X11-unix/X${n}" ]] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && [[ -e "/tmp/.X11-unix/X${n}" ]]; then
      export DISPLAY=":$n"
      break
    fi
    xvfb_pid=""
  done
  if [[ -z "${DISPLAY:-}" ]]; then
    if [[ -n "${TILTRALLY_GL_REQUIRED:-}" ]]; then
      echo "tiltrally: could not start Xvfb; the gl tests cannot run under CI" >&2
      exit 1
    fi
    echo "tiltrally: could not start Xvfb; the gl tests will skip"
  fi
fi
export LIBGL_ALWAYS_SOFTWARE=1

bash scripts/build.sh build/test RelWithDebInfo -DTILTRALLY_WERROR=$werror
echo "tiltrally: testing (RelWithDebInfo)"
(cd build/test && ctest --output-on-failure --timeout 300 -j "$(nproc)" "$@")

# The player's build, as scripts/run.sh makes it: an optimised build can fail to link where the
# test build links, so it is built and drives one headless lap here too.
bash scripts/build.sh build/release Release -DTILTRALLY_TESTS=OFF -DTILTRALLY_BENCH=OFF
echo "tiltrally: one headless lap on the player's build (Release)"
build/release/app/tiltrally --assets "$root/assets" --headless --race versus --track Hills --laps 1 --autopilot --seed 1 >/dev/null

bash scripts/build.sh build/asan Debug -DTILTRALLY_WERROR=$werror -DTILTRALLY_SANITIZE=ON -DTILTRALLY_BENCH=OFF
echo "tiltrally: testing under AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build/asan && ctest --output-on-failure --timeout 600 -j "$(nproc)" -LE gl "$@")
# LeakSanitizer's tracer is not reliable beside the software renderer's worker threads (it can
# crash at exit), so the gl tests keep AddressSanitizer and UBSan but not the leak check.
(cd build/asan && ASAN_OPTIONS="detect_leaks=0:abort_on_error=0" ctest --output-on-failure --timeout 600 -j "$(nproc)" -L gl "$@")

bash scripts/build.sh build/tsan RelWithDebInfo -DTILTRALLY_WERROR=$werror -DTILTRALLY_TSAN=ON -DTILTRALLY_BENCH=OFF
echo "tiltrally: testing the trainer's threads under ThreadSanitizer"
(cd build/tsan && TSAN_OPTIONS="halt_on_error=1" ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@")
echo "tiltrally: all tests passed"
