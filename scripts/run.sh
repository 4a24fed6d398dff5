#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on its first level.
# Extra arguments go to the game (see `railhaven --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
exec build/release/railhaven "$@"
