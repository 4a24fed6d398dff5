#!/usr/bin/env bash
# Fuzzes the save reader: builds fuzz/ with clang's libFuzzer (address and undefined-behaviour checks on)
# and runs it for SECONDS (default 60) on a corpus seeded from the test streams, the fuzz seeds and the
# earlier findings. A finding is copied into tests/persistence/fuzz-regressions/, which the normal test
# suite reads back; the script then exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cxx" ]; then
    echo "fuzz: clang++ not found; scripts/setup.sh installs clang-14 and libclang-rt-14-dev" >&2
    exit 2
fi
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${RH_JOBS:-6}" >/dev/null
corpus=$build/corpus
findings=$build/findings
mkdir -p "$corpus" "$findings"
cp tests/persistence/vectors/*.bin tests/persistence/vectors/negative/*.bin fuzz/seeds/*.bin "$corpus"/
find tests/persistence/fuzz-regressions -type f -name '*.bin' -exec cp {} "$corpus"/ \;
status=0
"$build/nrbf_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" || status=$?
for f in "$findings"/*; do
    [ -e "$f" ] || continue
    cp "$f" "tests/persistence/fuzz-regressions/$(basename "$f").bin"
    echo "fuzz: kept $(basename "$f") in tests/persistence/fuzz-regressions/"
done
exit "$status"
