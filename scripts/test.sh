#!/usr/bin/env bash
# Installs what is missing, builds and runs every test under AddressSanitizer and UndefinedBehaviorSanitizer
# (the benchmarks are built there too, so that they keep compiling), then the engine's threaded suites under
# ThreadSanitizer. RH_TEST_RELEASE=1 also builds and runs the suite in release, as a player's build is made.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
echo "== format check"
scripts/format.sh --check
echo "== the second level is what scripts/second_level.py writes from the first"
python3 scripts/second_level.py --check
echo "== every level written from a map (content/maps) is what scripts/map_level.py writes"
python3 scripts/map_level.py --check
echo "== include graph"
python3 scripts/include_graph.py --quiet --strict
jobs=${RH_JOBS:-$(nproc)}
presets=(asan-ubsan)
[ "${RH_TEST_RELEASE:-0}" = 1 ] && presets=(release asan-ubsan)
for preset in "${presets[@]}"; do
    echo "== $preset: build"
    scripts/build.sh "$preset"
    echo "== $preset: test"
    ctest --preset "$preset" -j "$jobs"
done
echo "== save kill test: SIGKILL amid saves, 200 times"
RH_HEADLESS_EXE=build/asan-ubsan/railhaven-headless scripts/kill_save_test.sh 200
echo "== soak: the first two levels for one simulated hour, saves and loads, invariants after every tick"
# The third level's hour costs almost four minutes here; the suite plays it a minute, the validator and
# scripts/map_level.py --check cover its content, and a release soak plays every level.
RH_HEADLESS_EXE=build/asan-ubsan/railhaven-headless scripts/soak.sh 1 Scene_0 Scene_1
echo "== validator: every scene, template and asset of the shipped content"
build/asan-ubsan/railhaven-headless --validate content
echo "== levels in a row, reopened four times: the bot wins the first level and the second (or plays it two hours)"
# The game is quit and started again on its data folder at four random moments (two in each level), as a
# player closing and reopening it does, so the camp must come back from every save and still win. It
# replaces the run without reloads: the same two levels, only cut at those moments.
RH_HEADLESS_EXE=build/asan-ubsan/railhaven-headless RH_AUTOPLAY_RELOADS=4 RH_AUTOPLAY_UNTIL_WON=1 \
    scripts/autoplay_levels.sh 2 2
echo "== fuzzing: 60 s per target (fuzz/CMakeLists.txt)"
scripts/fuzz.sh 60
echo "== tsan: build (tests only)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target railhaven_tests
echo "== tsan: test (navigation and threads)"
ctest --preset tsan -j "$jobs"
