#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once in release, once under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${RH_JOBS:-$(nproc)}
for preset in release asan-ubsan; do
    echo "== $preset: build"
    scripts/build.sh "$preset"
    echo "== $preset: test"
    ctest --preset "$preset" -j "$jobs"
done
