#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the game need, and the decimal-comma locale the
# number tests switch to; installs nothing else, and nothing that is already there.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config python3
    nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
    librecast-dev libsdl2-dev libsdl2-mixer-dev libimgui-dev libstb-dev fonts-dejavu-core
    libgl-dev libgl1-mesa-dri xvfb xauth
    clang-14 libclang-rt-14-dev clang-format-14
    locales
)
# Authored numbers must read the same whatever the player's locale; the tests show it under this one.
comma_locale=de_DE.UTF-8

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# locale -a spells de_DE.UTF-8 as de_DE.utf8.
if ! locale -a 2>/dev/null | grep -qix "${comma_locale%.UTF-8}.utf8"; then
    echo "setup: generating the locale $comma_locale"
    if ! grep -q "^$comma_locale UTF-8" /etc/locale.gen; then
        if grep -q "^# *$comma_locale UTF-8" /etc/locale.gen; then
            "${sudo_cmd[@]}" sed -i "s/^# *$comma_locale UTF-8/$comma_locale UTF-8/" /etc/locale.gen
        else
            echo "$comma_locale UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
        fi
    fi
    "${sudo_cmd[@]}" locale-gen
fi
