#!/usr/bin/env bash
# Soak: plays every shipped level (content/scenes/Scene_*.json) in turn for HOURS simulated hours with the
# autoplay bot, which keeps to its level (`autoplay-stay`), saving and loading the camp every simulated
# hour, with the camp's invariants checked after every fixed tick. Prints per hour the ticks, checks,
# breaks and memory (RSS), then the totals and the wall time. Fails on an invariant break, a failed
# command, or memory that grew by 5% or more between the end of the first hour and the end of the last.
#
# The runner is build/release/railhaven-headless unless RH_HEADLESS_EXE names another; the checks are
# switched on with "check on", so a release build checks too and a day of play takes minutes.
#
#   scripts/soak.sh HOURS [SCENE...]     only the levels named (e.g. Scene_0 Scene_1); default every level
set -euo pipefail
cd "$(dirname "$0")/.."
hours=${1:-}
if ! [[ "$hours" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/soak.sh HOURS [SCENE...] (a whole number of simulated hours per level)" >&2
    exit 64
fi
exe=${RH_HEADLESS_EXE:-build/release/railhaven-headless}
if [ ! -x "$exe" ]; then
    echo "soak: no runner at $exe (build it, or name one with RH_HEADLESS_EXE)" >&2
    exit 66
fi
# Wall seconds one simulated hour may take before the soak counts the runner as hung.
hour_limit=${RH_SOAK_HOUR_LIMIT:-1800}

field() { # field JSON NAME: a top-level number or boolean of a JSON line
    python3 -c 'import json,sys; v=json.loads(sys.argv[1])[sys.argv[2]]; print(str(v).lower() if isinstance(v,bool) else v)' "$1" "$2"
}

status=0
start_wall=$(date +%s)
total_hours=0 total_ticks=0 total_checks=0 total_breaks=0
shopt -s nullglob
scenes=(content/scenes/Scene_*.json)
if [ $# -gt 1 ]; then
    scenes=()
    for name in "${@:2}"; do
        if [ ! -f "content/scenes/$name.json" ]; then
            echo "soak: no level content/scenes/$name.json" >&2
            exit 64
        fi
        scenes+=("content/scenes/$name.json")
    done
fi
if [ ${#scenes[@]} -eq 0 ]; then
    echo "soak: no levels in content/scenes" >&2
    exit 66
fi
for scene_file in "${scenes[@]}"; do
    scene=$(basename "$scene_file" .json)
    data=$(mktemp -d)
    log="$data/soak.log"
    echo "== $scene: $hours simulated hour(s) with $exe (log: $log)"
    coproc RUNNER { exec "$exe" --scene "$scene" --data-dir "$data" 2>>"$log"; }
    pid=$RUNNER_PID
    in=${RUNNER[1]}
    out=${RUNNER[0]}
    # Reads the runner's output until the verdict of a check; the other lines go to the log.
    verdict() {
        local line
        while IFS= read -r -t "$hour_limit" line <&"$out"; do
            if [[ "$line" == '{"breakCount"'* ]]; then
                printf '%s\n' "$line"
                return 0
            fi
            printf '%s\n' "$line" >>"$log"
        done
        return 1
    }
    echo "check on" >&"$in"
    if ! verdict >/dev/null; then
        echo "soak: $scene: the runner did not answer (see $log)" >&2
        status=1
        continue
    fi
    first_rss=0 rss=0 peak=0 ticks=0 checks=0 breaks=0 played=0
    for ((h = 1; h <= hours; h++)); do
        printf 'autoplay-stay 3600\ncheck\nsave\nload\n' >&"$in"
        if ! v=$(verdict); then
            echo "soak: $scene: no verdict after hour $h within ${hour_limit}s (see $log)" >&2
            status=1
            break
        fi
        ticks=$(field "$v" fixedSteps)
        checks=$(field "$v" checks)
        breaks=$(field "$v" breakCount)
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
        peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
        [ "$h" -eq 1 ] && first_rss=$rss
        played=$h
        printf '%s hour %d: ticks %d, checks %d, breaks %d, rss %d KiB, peak %d KiB\n' \
            "$scene" "$h" "$ticks" "$checks" "$breaks" "$rss" "$peak"
        if [ "$breaks" -ne 0 ]; then
            python3 -c 'import json,sys; [print("  broken:", b["rule"], b["object"], b["detail"], "t=%s" % b["time"]) for b in json.loads(sys.argv[1])["breaks"]]' "$v"
            status=1
        fi
    done
    echo quit >&"$in"
    exec {in}>&-
    wait "$pid" || {
        echo "soak: $scene: the runner ended with status $? (see $log)" >&2
        status=1
    }
    if grep -q '^error: ' "$log"; then
        echo "soak: $scene: a command failed:" >&2
        grep '^error: ' "$log" | head -5 >&2
        status=1
    fi
    growth=$(python3 -c 'import sys; a,b=int(sys.argv[1]),int(sys.argv[2]); print("%.2f" % (100.0*(b-a)/a if a else 0))' \
        "$first_rss" "$rss")
    echo "$scene: $played simulated hour(s) done, ticks $ticks, checks $checks, breaks $breaks," \
        "final rss $rss KiB, peak $peak KiB, growth from the first hour ${growth}%"
    if python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) >= 5 else 1)' "$growth"; then
        echo "soak: $scene: memory grew by ${growth}% (5% allowed)" >&2
        status=1
    fi
    total_hours=$((total_hours + played))
    total_ticks=$((total_ticks + ticks))
    total_checks=$((total_checks + checks))
    total_breaks=$((total_breaks + breaks))
done
wall=$(($(date +%s) - start_wall))
echo "soak: ${#scenes[@]} level(s), $total_hours simulated hour(s), $total_ticks ticks, $total_checks checks," \
    "$total_breaks breaks, wall ${wall}s"
exit $status
