#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests against. Quick when all are present.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++ make python3
  libbullet-dev libbox2d-dev librecast-dev
  libsdl2-dev libimgui-dev libepoxy-dev libgl-dev libegl-dev
  nlohmann-json3-dev libsimdjson-dev libspdlog-dev libsqlite3-dev libcli11-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev clang-format clang-tidy
  xvfb xauth libgl1-mesa-dri libegl-mesa0 mesa-utils xdotool
  fonts-dejavu-core
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
