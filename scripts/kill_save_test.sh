#!/usr/bin/env bash
# Kills the game (SIGKILL) at random moments while it writes its save in a loop, ROUNDS times, and checks
# after every kill that the next start loads the last save or the one before it, and never nothing, and
# that no save was ever left unreadable.
#
#   scripts/kill_save_test.sh [ROUNDS]      (default 200)
#
# RH_HEADLESS_EXE names the runner (default build/debug/railhaven-headless); RH_KILL_SEED fixes the random
# moments. Exits non-zero when any start found something else.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-200}
exe=${RH_HEADLESS_EXE:-build/debug/railhaven-headless}
RANDOM=${RH_KILL_SEED:-$$}
if [[ ! -x $exe ]]; then
    echo "kill_save_test: no runner at $exe (build first, or set RH_HEADLESS_EXE)" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/rh-kill-XXXXXX")
data=$work/data
mkdir -p "$data"
pid=
cleanup() {
    if [[ -n $pid ]]; then kill -KILL "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

printf 'save-status\nsave-loop 100000000\n' > "$work/loop.txt"

field() { # field NAME JSON-LINE: the value of a string field, or "null"
    local v
    v=$(sed -n "s/.*\"$1\":\"\\([^\"]*\\)\".*/\\1/p" <<< "$2")
    echo "${v:-null}"
}

# The first save, written without a kill: from here on a start must always find a camp.
printf 'save\nquit\n' | "$exe" --data-dir "$data" > "$work/seed.txt" 2> "$work/seed.err" || {
    echo "kill_save_test: the first save failed:" >&2
    cat "$work/seed.err" >&2
    exit 2
}
printf 'save-status\n' | "$exe" --data-dir "$data" > "$work/status.txt" 2> /dev/null
seed=$(field digest "$(grep -m1 '^{' "$work/status.txt")")
if [[ $seed == null || -z $seed ]]; then
    echo "kill_save_test: the first save cannot be loaded" >&2
    exit 2
fi

# What the next start may find: in the file the last confirmed save, or one being written when the game
# died; in the backup (read only when the file is broken) the save before, or the last one once the
# backup was renewed.
exp_last=$seed exp_pending= backup_ok=" "
failures=0 loaded_last=0 loaded_pending=0 loaded_backup=0 saves=0
killed_starting=0 killed_loaded=0 killed_saving=0

start=$SECONDS
for ((round = 1; round <= rounds; ++round)); do
    out=$work/out.txt
    : > "$out"
    "$exe" --data-dir "$data" --script "$work/loop.txt" > "$out" 2> "$work/err.txt" &
    pid=$!
    # Mostly while saving; now and then while starting, which must not harm the save either.
    if ((RANDOM % 10 == 0)); then
        sleep "0.0$((RANDOM % 90 + 10))"
    else
        for ((i = 0; i < 2000; ++i)); do
            grep -q '^saving' "$out" && break
            kill -0 "$pid" 2> /dev/null || break
            sleep 0.005
        done
        sleep "0.0$((RANDOM % 40 + 10))"
    fi
    kill -KILL "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    pid=

    status=$(grep -m1 '^{.*}$' "$out" || true)
    if [[ -z $status ]]; then
        killed_starting=$((killed_starting + 1))
        continue
    fi
    from=$(field loadedFrom "$status")
    digest=$(field digest "$status")
    verdict=
    if ! grep -q '"loadProblem":null' <<< "$status"; then
        verdict="the game found a save it could not read: $status"
    elif [[ $from == main && $digest == "$exp_last" ]]; then
        loaded_last=$((loaded_last + 1))
    elif [[ $from == main && -n $exp_pending && $digest == "$exp_pending" ]]; then
        loaded_pending=$((loaded_pending + 1))
    elif [[ $from == backup && $backup_ok == *" $digest "* ]]; then
        loaded_backup=$((loaded_backup + 1))
    else
        verdict="loaded $from $digest; the file may hold $exp_last ${exp_pending:-(nothing pending)}, the backup${backup_ok}"
    fi
    if [[ -n $verdict ]]; then
        failures=$((failures + 1))
        echo "round $round: FAIL: $verdict" >&2
    fi

    # The camp this run loaded, then the saves it confirmed, oldest first.
    mapfile -t confirmed < <(sed -n 's/^saved [0-9]* \([0-9a-f]\{16\}\)$/\1/p' "$out")
    sequence=("$digest" "${confirmed[@]}")
    saves=$((saves + ${#confirmed[@]}))
    exp_last=${sequence[-1]}
    # A save announced and not confirmed may or may not have reached the file.
    exp_pending=$(sed -n 's/^saving [0-9]* \([0-9a-f]\{16\}\)$/\1/p' "$out" | tail -n 1)
    [[ $exp_pending == "$exp_last" ]] && exp_pending=
    if ((${#sequence[@]} >= 2)); then
        backup_ok=" ${sequence[-2]} $exp_last "
        killed_saving=$((killed_saving + 1))
    else
        backup_ok+="$exp_last "
        killed_loaded=$((killed_loaded + 1))
    fi
done
elapsed=$((SECONDS - start))

unreadable=$(find "$data" -name 'SavedData.unreadable-*' | wc -l)
if ((unreadable > 0)); then
    echo "kill_save_test: FAIL: $unreadable unreadable saves were moved aside" >&2
    failures=$((failures + unreadable))
fi

echo "kill_save_test: $rounds kills in ${elapsed}s: $killed_starting while starting, $killed_loaded after" \
    "the load and before a save was confirmed, $killed_saving amid confirmed saves; $saves saves confirmed." \
    "Starts found the last confirmed save $loaded_last times, the save being written when the game died" \
    "$loaded_pending times, the backup $loaded_backup times; $failures failures"
((failures == 0))
