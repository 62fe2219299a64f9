#!/usr/bin/env bash
# Installs what building, running and testing Velorin needs, from Debian's packages only.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  build-essential clang libclang-rt-14-dev cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  nlohmann-json3-dev libssl-dev libpugixml-dev libcpp-httplib-dev libsqlite3-dev
  libbox2d-dev librecast-dev
  libnotify-dev  # reminders on the desktop's notification service
  libgtest-dev libgmock-dev libbenchmark-dev
  openssl  # the command-line program: the cipher tests check the profile file against it
  xvfb xauth
  libgl1 libgl1-mesa-dri  # the window's OpenGL renderer; without a GPU, Mesa's llvmpipe draws it on the CPU
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
