#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh <build-dir> <build-type> [extra cmake args...]
# Says "building (<type>)" and shows Ninja's [n/N] line on a terminal; says nothing when the tree is
# up to date. The configure step's output is shown in full when it fails; compiler messages always.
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
# Ninja's step lines become one redrawn progress line on a terminal (one line per step elsewhere);
# nothing is said when the tree is up to date; every other line (compiler errors, warnings) is
# passed through in full.
tty=0
[[ -t 1 ]] && tty=1
cmake --build "$dir" --parallel "$(nproc)" 2>&1 | awk -v type="$type" -v tty="$tty" '
  /^ninja: no work to do/ || /Re-checking globbed directories/ { next }
  /^\[[0-9]+\/[0-9]+\]/ {
    if (!started) { print "tiltrally: building (" type ")"; started = 1 }
    if (tty) { printf "\r\033[K%s", substr($0, 1, 150); open = 1 } else { print }
    fflush(); next
  }
  { if (open) { printf "\n"; open = 0 } print; fflush() }
  END { if (open) printf "\n" }'
