#!/usr/bin/env bash
# Installs what building and testing need (Debian 12, as root), and any
# further packages named as arguments. Quiet and idempotent: nothing is
# fetched when everything is already there.
set -euo pipefail
# Xvfb and xwd (x11-apps): the message-box test draws on an X server of its
# own and reads the screen back.
packages=(build-essential cmake pkg-config libsdl2-dev libstb-dev libgtest-dev libbenchmark-dev
          libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
          xvfb x11-apps "$@")
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
