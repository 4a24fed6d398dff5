#!/usr/bin/env bash
# The levels played in a row by the autoplay bot from a fresh data folder, as a new player meets them: the
# first level must be won (its level-complete button pressed, the next level loaded) within LIMIT simulated
# hours (default 4), and the next level is then played on for PLAY_ON simulated hours (default 1). Prints
# the simulated minutes the first level took, what the next level started with (scene, survivors, craft
# levels, train storage) and the minutes the next level took to win (when it was won), and fails on a
# failed command, an error line in the log, a broken camp invariant (checked after every tick: among them
# a survivor held with work it cannot reach, or a job waiting while its work can be reached, for more than
# a simulated minute), a level not won in time, or a next level that did not start.
#
#   scripts/autoplay_levels.sh [LIMIT-HOURS [PLAY-ON-HOURS]]
#
# The runner is build/release/railhaven-headless unless RH_HEADLESS_EXE names another (the sanitizer build
# works but takes longer). Keep it out of ctest: a run plays five simulated hours.
#
# RH_AUTOPLAY_LEVELS=N plays N levels in a row (default 2): each level after the first is played on for
# PLAY_ON simulated hours and, when it is won, its level-complete button leads to the next; the minutes
# each level took are printed.
#
# RH_AUTOPLAY_RELOADS=N quits the game N times at random moments of the run (each chunk of play then has a
# random length) and starts it again on the same data folder, as a player closing and reopening it does:
# the camp goes on from what was saved on quitting, and must still win. RH_AUTOPLAY_SEED seeds the game and
# the choice of moments (default 1). RH_AUTOPLAY_UNTIL_WON=1 ends the next level's play at its win.
set -euo pipefail
cd "$(dirname "$0")/.."
limit_hours=${1:-4}
play_on_hours=${2:-1}
for n in "$limit_hours" "$play_on_hours"; do
    if ! [[ "$n" =~ ^[1-9][0-9]*$ ]]; then
        echo "usage: scripts/autoplay_levels.sh [LIMIT-HOURS [PLAY-ON-HOURS]] (whole numbers of hours)" >&2
        exit 64
    fi
done
exe=${RH_HEADLESS_EXE:-build/release/railhaven-headless}
if [ ! -x "$exe" ]; then
    echo "autoplay_levels: no runner at $exe (build it, or name one with RH_HEADLESS_EXE)" >&2
    exit 66
fi
chunk=300 # simulated seconds per autoplay command: the bot's moves are read back after each
reply_limit=${RH_AUTOPLAY_REPLY_LIMIT:-900}
data=$(mktemp -d)
log="$data/autoplay.log"
echo "autoplay_levels: $exe, data $data (log: $log)"

seed=${RH_AUTOPLAY_SEED:-1}
reloads=${RH_AUTOPLAY_RELOADS:-0}
RANDOM=$seed
# The runner starts in the first level; started again, it starts where a player's game does, in the
# loader, which goes on to the level the camp was saved in.
start_runner() {
    local scene=${1:-Scene_0}
    coproc RUNNER { exec "$exe" --seed "$seed" --data-dir "$data" --scene "$scene" 2>>"$log"; }
    pid=$RUNNER_PID
    in=${RUNNER[1]}
    out=${RUNNER[0]}
}
start_runner
# Sends one command and copies its output to the log until a line matching the pattern; that line is kept
# in $last.
last=""
ask() {
    local command=$1 pattern=$2 line
    printf '%s\n' "$command" >&"$in"
    while IFS= read -r -t "$reply_limit" line <&"$out"; do
        printf '%s\n' "$line" >>"$log"
        case "$line" in
        *"bot: now playing "*)
            # "bot: now playing Scene_1 (Scene_0 ended after 125 s of this run)"
            [ -z "$ended_line" ] && ended_line=$line
            local after=${line##* ended after }
            after=${after%% s of this run)}
            level_started_at=$(python3 -c 'import sys; print(float(sys.argv[1]) + float(sys.argv[2]))' "$played" "$after")
            levels_started=$((levels_started + 1))
            local now=${line##*now playing }
            current_scene=${now%% (*}
            ;;
        *"bot: "*" won after "*" s of this run")
            # "bot: Scene_1 won after 125 s of this run": a later level's win, in seconds of the run
            if [ -n "$ended_line" ] && [ -z "${won_at[$levels_started]:-}" ]; then
                local after=${line##* won after }
                after=${after%% s of this run}
                won_at[$levels_started]=$(python3 -c 'import sys; print(int(float(sys.argv[1]) + float(sys.argv[2])))' "$played" "$after")
                started_at[$levels_started]=$level_started_at
                won_scene[$levels_started]=$current_scene
                [ "$levels_started" -eq 1 ] && next_won_at=${won_at[1]}
            fi
            ;;
        esac
        if [[ "$line" == $pattern ]]; then
            last=$line
            return 0
        fi
    done
    echo "autoplay_levels: no answer to \"$command\" within ${reply_limit}s (see $log)" >&2
    return 1
}
breaks=0
# Ends the runner (the game saves the camp as it quits), adding the broken invariants it counted.
stop_runner() {
    local n
    ask "check" '{"breakCount"*' || status=1
    n=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["breakCount"])' "$last")
    breaks=$((breaks + n))
    echo quit >&"$in"
    exec {in}>&-
    wait "$pid" || {
        echo "autoplay_levels: the runner ended with status $? (see $log)" >&2
        status=1
    }
}
# The moments to quit and start again, as chunk numbers at random (a chunk is 155 s on average, the first
# level about ten of them): half of them in the first level's first 25 minutes or so, the others in the
# next level's first 50 minutes.
declare -A reload_at=()
for ((i = 0; i < reloads; i++)); do
    if ((i % 2 == 0)); then
        reload_at[$((RANDOM % 10 + 1))]=1
    else
        reload_at[$((RANDOM % 20 + 14))]=1
    fi
done
chunks_played=0
# One chunk of play: a random length when reloading, and a reload when this is one of the moments.
play_chunk() {
    local seconds=$chunk
    [ "$reloads" -gt 0 ] && seconds=$((RANDOM % (chunk - 10) + 10))
    ask "autoplay $seconds" '*bot moves:*'
    played=$((played + seconds))
    last_chunk=$seconds
    chunks_played=$((chunks_played + 1))
    if [ -n "${reload_at[$chunks_played]:-}" ]; then
        stop_runner
        echo "autoplay_levels: quit and started again after $played simulated seconds" | tee -a "$log"
        start_runner "Loading Scene"
        # The loader's first frames load the level (the bot would tell it as a level that ended).
        printf 'advance 2\n' >&"$in"
        ask "check on" '{"breakCount"*' >/dev/null
        # Quit between the press of the level-complete button and the next level's first frame: the
        # game says so in its log, and starts again in the next level.
        if [ -z "$ended_line" ] && grep -q "Main: level 0 ended" "$data/railhaven.log" 2>/dev/null; then
            ended_line="bot: now playing Scene_1 (Scene_0 ended after $seconds s of this run)"
            levels_started=1
            level_started_at=$played
            current_scene=Scene_1
        fi
    fi
}

# The whole JSON document a command prints (camp), read until its closing brace at the start of a line.
ask_json() {
    local command=$1 line doc=""
    printf '%s\n' "$command" >&"$in"
    while IFS= read -r -t "$reply_limit" line <&"$out"; do
        doc+="$line"$'\n'
        [[ "$line" == "}" ]] && break
    done
    printf '%s' "$doc" >>"$log"
    printf '%s' "$doc"
}

status=0
ended_line=""
next_won_at=""
levels=${RH_AUTOPLAY_LEVELS:-2}
if ! [[ "$levels" =~ ^[2-9]$ ]]; then
    echo "autoplay_levels: RH_AUTOPLAY_LEVELS is 2 to 9 levels in a row" >&2
    exit 64
fi
# The levels after the first, counted from 1 as they start: when each started and was won (seconds).
levels_started=0
level_started_at=0
current_scene=""
declare -A won_at=() started_at=() won_scene=()
ask "check on" '{"breakCount"*' >/dev/null
first_scene=""
played=0
limit=$((limit_hours * 3600))
last_chunk=$chunk
while [ -z "$ended_line" ] && [ "$played" -lt "$limit" ]; do
    play_chunk
done
if [ -z "$ended_line" ]; then
    echo "autoplay_levels: the first level was not won within $limit_hours simulated hour(s)" >&2
    status=1
else
    # "bot: now playing Scene_1 (Scene_0 ended after 125 s of this run)"
    minutes=$(python3 -c '
import re, sys
line, played, chunk = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
m = re.search(r"now playing (\S+) \((\S+) ended after ([0-9.e+]+) s", line)
print("%.1f %s %s" % ((played - chunk + float(m.group(3))) / 60.0, m.group(2), m.group(1)))' \
        "$ended_line" "$played" "$last_chunk")
    read -r won_minutes first_scene next_scene <<<"$minutes"
    next_started_at=$(python3 -c 'import sys; print(float(sys.argv[1]) * 60)' "$won_minutes")
    echo "autoplay_levels: $first_scene won after $won_minutes simulated minutes; now in $next_scene"
    camp=$(ask_json camp)
    python3 -c '
import json, sys
camp = json.loads(sys.argv[1])
print("  survivors:", len(camp["survivors"]))
print("  items:", ", ".join("%s %d" % (i["name"], i["level"]) for i in camp["items"]))
for s in camp["storages"]:
    held = ", ".join("%s %g" % (k, v) for k, v in s["stock"].items() if v)
    print("  storage %s level %d: %s" % (s["name"], s["level"], held or "empty"))' "$camp"
    # Each later level plays on for PLAY_ON hours from its start; the run ends with the last one's.
    for ((k = 1; k < levels; k++)); do
        play_on=$((played + play_on_hours * 3600))
        while [ "$played" -lt "$play_on" ]; do
            play_chunk
            if [ -n "${won_at[$k]:-}" ]; then
                # The next level must start before its hours count; the last one ends the run when won.
                if ((k + 1 < levels)); then
                    while [ "$levels_started" -le "$k" ] && [ "$played" -lt "$play_on" ]; do play_chunk; done
                    break
                fi
                [ "${RH_AUTOPLAY_UNTIL_WON:-0}" = 1 ] && break
            fi
        done
        [ -n "${won_at[$k]:-}" ] || break
    done
    if [ "$levels" -eq 2 ]; then
        echo "autoplay_levels: $next_scene played on for $(((played - ${next_started_at%.*}) / 60)) simulated minute(s)"
    else
        echo "autoplay_levels: the levels after $first_scene played for $(((played - ${next_started_at%.*}) / 60)) simulated minute(s)"
    fi
    for ((k = 1; k < levels; k++)); do
        if [ -n "${won_at[$k]:-}" ]; then
            python3 -c 'import sys; print("autoplay_levels: %s won after %.1f simulated minutes" % (sys.argv[1], (float(sys.argv[2]) - float(sys.argv[3])) / 60))' \
                "${won_scene[$k]}" "${won_at[$k]}" "${started_at[$k]}"
        else
            echo "autoplay_levels: level $((k + 1)) was not won in its $play_on_hours simulated hour(s)"
            break
        fi
    done
fi
stop_runner
if [ "$breaks" -ne 0 ]; then
    echo "autoplay_levels: $breaks camp invariant(s) broken (see $log)" >&2
    status=1
fi
errors=$( (grep -E '^error: |\[error\]' "$log" "$data/railhaven.log" 2>/dev/null || true) | wc -l)
if [ "$errors" -ne 0 ]; then
    echo "autoplay_levels: $errors error line(s) in the logs:" >&2
    grep -hE '^error: |\[error\]' "$log" "$data/railhaven.log" 2>/dev/null | sort | uniq -c | sort -rn | head -10 >&2
    status=1
fi
[ "$status" -eq 0 ] && echo "autoplay_levels: ok"
exit $status
