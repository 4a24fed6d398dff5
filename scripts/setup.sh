#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the game need; installs nothing else.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config python3
    nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
    librecast-dev libsdl2-dev libsdl2-mixer-dev libimgui-dev libstb-dev fonts-dejavu-core
    libgl-dev libgl1-mesa-dri xvfb xauth
    clang-14 libclang-rt-14-dev clang-format-14
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
echo "setup: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
