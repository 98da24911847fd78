#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need.
# Idempotent and quiet when everything is already there; apt-get update runs only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache git
  libbullet-dev libglm-dev libsdl2-dev libepoxy-dev libstb-dev fonts-dejavu-core
  libopenal-dev nlohmann-json3-dev libimgui-dev libspdlog-dev libcli11-dev libasio-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang  # scripts/fuzz.sh: libFuzzer is clang's
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl-mesa0
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "tiltrally: installing packages (${missing[*]})"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null 2>&1 || { echo "setup: need root or sudo to install packages" >&2; exit 1; }
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# apt's own chatter goes to a log that is shown in full only when something fails.
if ! { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "tiltrally: installing packages failed (output above)" >&2
  exit 1
fi
