#!/usr/bin/env bash
# Configures and builds one preset: scripts/build.sh [release|debug|asan-ubsan]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
jobs=${RH_JOBS:-$(nproc)}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
