#!/usr/bin/env bash
# Fuzzes one target of fuzz/: builds it with clang's libFuzzer (address and undefined-behaviour checks on)
# and runs it for SECONDS (default 60) on a corpus seeded from its seeds and its earlier findings. A
# finding is copied into the target's regression folder, which the normal test suite reads back; the
# script then exits non-zero.
#
#   scripts/fuzz.sh [SECONDS] [TARGET]
#
# TARGET: nrbf (the save reader, default) or command (the runner's command reader, played on the first
# level; its first build compiles the whole game).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
target=${2:-nrbf}
build=build/fuzz
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cxx" ]; then
    echo "fuzz: clang++ not found; scripts/setup.sh installs clang-14 and libclang-rt-14-dev" >&2
    exit 2
fi
corpus=$build/corpus-$target
findings=$build/findings-$target
options=()
case $target in
nrbf)
    regressions=tests/persistence/fuzz-regressions
    seeds=(tests/persistence/vectors/*.bin tests/persistence/vectors/negative/*.bin fuzz/seeds/*.bin)
    suffix=.bin
    options=(-max_len=65536)
    ;;
command)
    regressions=tests/runner/fuzz-regressions/command
    seeds=(fuzz/seeds/command_fuzz/*)
    suffix=
    options=(-max_len=8192 -dict=fuzz/command_fuzz.dict)
    ;;
*)
    echo "fuzz: no target \"$target\" (nrbf or command)" >&2
    exit 2
    ;;
esac
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${RH_JOBS:-3}" --target "${target}_fuzz" >/dev/null
mkdir -p "$corpus" "$findings"
cp "${seeds[@]}" "$corpus"/
find "$regressions" -type f ! -name '*.md' -exec cp {} "$corpus"/ \;
status=0
"$build/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${options[@]}" \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" || status=$?
for f in "$findings"/*; do
    [ -e "$f" ] || continue
    cp "$f" "$regressions/$(basename "$f")$suffix"
    echo "fuzz: kept $(basename "$f") in $regressions/"
done
exit "$status"
