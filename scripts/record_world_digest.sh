#!/usr/bin/env bash
# Records again the digests of the bot's play (tests/fixtures/world-digest.txt), which the suite's
# WorldDigest cases compare against: for a change that means to change the game (its content or its
# behaviour). A change that only makes the game faster must leave them as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "${RH_JOBS:-2}" --target railhaven_tests railhaven-headless
RH_RECORD_WORLD_DIGEST=1 RH_HEADLESS_EXE="$PWD/build/release/railhaven-headless" \
    build/release/railhaven_tests --gtest_filter='*WorldDigest.*'
git --no-pager diff --stat -- tests/fixtures/world-digest.txt
