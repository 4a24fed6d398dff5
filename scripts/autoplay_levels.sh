#!/usr/bin/env bash
# The levels played in a row by the autoplay bot from a fresh data folder, as a new player meets them: the
# first level must be won (its level-complete button pressed, the next level loaded) within LIMIT simulated
# hours (default 4), and the next level is then played on for PLAY_ON simulated hours (default 1). Prints
# the simulated minutes the first level took and what the next level started with (scene, survivors, craft
# levels, train storage), and fails on a failed command, an error line in the log, a broken camp invariant
# (checked after every tick), a level not won in time, or a next level that did not start.
#
#   scripts/autoplay_levels.sh [LIMIT-HOURS [PLAY-ON-HOURS]]
#
# The runner is build/release/railhaven-headless unless RH_HEADLESS_EXE names another (the sanitizer build
# works but takes far longer). Keep it out of ctest: a run plays five simulated hours.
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

coproc RUNNER { exec "$exe" --data-dir "$data" 2>>"$log"; }
pid=$RUNNER_PID
in=${RUNNER[1]}
out=${RUNNER[0]}
# Sends one command and copies its output to the log until a line matching the pattern; that line is kept
# in $last.
last=""
ask() {
    local command=$1 pattern=$2 line
    printf '%s\n' "$command" >&"$in"
    while IFS= read -r -t "$reply_limit" line <&"$out"; do
        printf '%s\n' "$line" >>"$log"
        case "$line" in
        *"bot: now playing "*) ended_line=$line ;;
        esac
        if [[ "$line" == $pattern ]]; then
            last=$line
            return 0
        fi
    done
    echo "autoplay_levels: no answer to \"$command\" within ${reply_limit}s (see $log)" >&2
    return 1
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
ask "check on" '{"breakCount"*' >/dev/null
first_scene=""
played=0
limit=$((limit_hours * 3600))
while [ -z "$ended_line" ] && [ "$played" -lt "$limit" ]; do
    ask "autoplay $chunk" '*bot moves:*'
    played=$((played + chunk))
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
        "$ended_line" "$played" "$chunk")
    read -r won_minutes first_scene next_scene <<<"$minutes"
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
    for ((i = 0; i < play_on_hours * 3600 / chunk; i++)); do
        ask "autoplay $chunk" '*bot moves:*'
    done
    echo "autoplay_levels: $next_scene played on for $play_on_hours simulated hour(s)"
fi
ask "check" '{"breakCount"*' || status=1
breaks=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["breakCount"])' "$last")
echo quit >&"$in"
exec {in}>&-
wait "$pid" || {
    echo "autoplay_levels: the runner ended with status $? (see $log)" >&2
    status=1
}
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
