#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh <build-dir> <build-type> [extra cmake args...]
# Says "building (<type>)" and shows Ninja's [n/N] line on a terminal; says nothing when the tree is
# up to date. The configure step's output and every compiler message are shown in full on failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$1"; type="$2"; shift 2
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

if ! cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >"$log" 2>&1; then
  cat "$log" >&2
  echo "tiltrally: configuring $dir failed (output above)" >&2
  exit 1
fi
# A dry run tells whether anything is out of date, so an up-to-date tree builds in silence.
if ninja -C "$dir" -n 2>/dev/null | grep -q "^ninja: no work to do"; then
  exit 0
fi
echo "tiltrally: building ($type)"
# On a terminal Ninja keeps its progress on one line; elsewhere (CI, a log file) it writes one line
# per step. Either way its error messages come through unfiltered.
cmake --build "$dir" --parallel "$(nproc)"
