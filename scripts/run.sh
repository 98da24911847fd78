#!/usr/bin/env bash
# Sets up, builds (Release) and starts the game. Arguments go to the game; see scripts/run.sh --help.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build/release Release -DTILTRALLY_TESTS=OFF -DTILTRALLY_BENCH=OFF
echo "tiltrally: starting"
exec build/release/app/tiltrally --assets "$root/assets" "$@"
