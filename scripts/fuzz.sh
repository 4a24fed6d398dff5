#!/usr/bin/env bash
# Fuzzes the readers of hostile input with clang's libFuzzer (address and undefined-behaviour checks on).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Configures the project with RH_FUZZ=ON into build/fuzz, builds the targets fuzz/CMakeLists.txt lists and
# runs each named one (default: all) for SECONDS (default 60) on its own corpus: fuzz/seeds/TARGET/, the
# target's seed folders and its earlier findings. Every finding is copied into the target's regression
# folder, which the normal test suite reads back through the same entry point; the script then exits
# non-zero. RH_JOBS sets the build's parallelism (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
build=build/fuzz
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cxx" ]; then
    echo "fuzz: clang++ not found; scripts/setup.sh installs clang-14 and libclang-rt-14-dev" >&2
    exit 2
fi
mkdir -p "$build"
# Quiet unless it fails; then the end of the log, and where the whole of it is.
quietly() {
    if ! "$@" >"$build/step.log" 2>&1; then
        tail -n 40 "$build/step.log" >&2
        echo "fuzz: failed: $* (the whole output is in $build/step.log)" >&2
        exit 2
    fi
}
quietly cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DRH_FUZZ=ON -DRH_SANITIZE=ON -DRH_BUILD_TESTS=OFF \
    -DRH_BUILD_BENCH=OFF -DRH_BUILD_DESKTOP=OFF

# One line per target: name|regression folder|extension|seed folders|fuzzer flags (fuzz/CMakeLists.txt).
declare -A regressions extension seeds flags
all=()
while IFS='|' read -r name reg ext more opts; do
    all+=("$name")
    regressions[$name]=$reg
    extension[$name]=$ext
    seeds[$name]=$more
    flags[$name]=$opts
done <"$build/fuzz-targets.txt"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
for t in "${targets[@]}"; do
    if [ -z "${regressions[$t]+set}" ]; then
        echo "fuzz: no target \"$t\" (fuzz/CMakeLists.txt lists: ${all[*]})" >&2
        exit 2
    fi
done
quietly cmake --build "$build" -j "${RH_JOBS:-3}" --target "${targets[@]}"

status=0
for t in "${targets[@]}"; do
    ext=${extension[$t]}
    corpus=$build/corpus/$t
    findings=$build/findings/$t
    rm -rf "$findings"
    mkdir -p "$corpus" "$findings" "${regressions[$t]}"
    # Seeds keep their path in their name: two folders may hold files of one name.
    for dir in "fuzz/seeds/$t" ${seeds[$t]} "${regressions[$t]}"; do
        [ -d "$dir" ] || continue
        while IFS= read -r -d '' f; do
            cp "$f" "$corpus/seed-${f//\//_}"
        done < <(find "$dir" -type f -name "*.$ext" -print0)
    done
    dict=()
    [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
    echo "== fuzz: $t for ${seconds} s"
    # shellcheck disable=SC2086 # the flags are words
    "$build/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 ${flags[$t]} "${dict[@]}" \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" || status=1
    for f in "$findings"/*; do
        [ -e "$f" ] || continue
        cp "$f" "${regressions[$t]}/$(basename "$f").$ext"
        echo "fuzz: $t: kept $(basename "$f") in ${regressions[$t]}/"
        status=1
    done
done
exit "$status"
