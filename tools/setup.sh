#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing; the
# packages named as arguments too (tools/web-setup.sh names the web's).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev libstb-dev libbullet-dev librecast-dev libicu-dev
  libsdl2-dev libepoxy-dev libnotify-dev libvorbis-dev fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri xdotool
  python3
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
