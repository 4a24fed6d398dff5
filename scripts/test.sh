#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once in release, once under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the threaded suites under ThreadSanitizer.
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
echo "== tsan: build (tests only)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target railhaven_tests
echo "== tsan: test (navigation and threads)"
ctest --preset tsan -j "$jobs"
