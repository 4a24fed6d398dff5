#!/usr/bin/env bash
# The benchmarks in one command: builds the release preset, runs the Google Benchmark suites (bench/),
# the headless scenarios (the bot's hour of the first level, the stress level made by
# scripts/stress_level.py) and the window's frame and memory runs under SDL's offscreen driver, and
# writes a markdown table of medians and spreads to bench/results/latest.md (with the machine's cores).
#
#   scripts/bench.sh [--quick] [--baseline DIR]
#
# --quick runs each scenario three times instead of five and the suites with fewer repetitions.
# --baseline DIR also runs the binaries in DIR (railhaven-headless, railhaven, railhaven_bench of an
# older build) interleaved with this build's, and puts their figures in a "before" column.
# RH_BENCH_CORE (default: the last core) is the core the scenarios are pinned to. Benchmarks report; they
# never fail on time.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
baseline=""
while [ $# -gt 0 ]; do
    case "$1" in
    --quick) quick=1 ;;
    --baseline)
        baseline="$(cd "$2" && pwd)"
        shift
        ;;
    *)
        echo "usage: scripts/bench.sh [--quick] [--baseline DIR]" >&2
        exit 2
        ;;
    esac
    shift
done
cmake --preset release >/dev/null
cmake --build --preset release -j "${RH_JOBS:-2}" --target railhaven-headless railhaven railhaven_bench
mkdir -p bench/results
RH_BENCH_QUICK=$quick RH_BENCH_BASELINE="$baseline" python3 - <<'PY'
import json, os, re, statistics, subprocess, sys, tempfile, time

quick = os.environ["RH_BENCH_QUICK"] == "1"
# The commit the binaries were built from: the table names it, whatever is committed while it runs.
commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], stdout=subprocess.PIPE, text=True).stdout.strip()
base_dir = os.environ["RH_BENCH_BASELINE"]
root = os.getcwd()
build = os.path.join(root, "build", "release")
cores = os.cpu_count() or 1
core = os.environ.get("RH_BENCH_CORE", str(cores - 1))
runs = 3 if quick else 5
builds = [("after", build)] + ([("before", base_dir)] if base_dir else [])


def pinned(cmd):
    return ["taskset", "-c", core] + cmd


def median_spread(values):
    values = sorted(values)
    return statistics.median(values), values[0], values[-1]


def fmt(values, unit, digits=2):
    if not values:
        return "—"
    m, lo, hi = median_spread(values)
    return f"{m:.{digits}f} {unit} ({lo:.{digits}f}–{hi:.{digits}f})"


rows = []  # (section, measure, {label: text})


def add(section, measure, texts):
    rows.append((section, measure, texts))


def timed(cmd, cwd=None, env=None):
    """Wall seconds and peak RSS (kB) of one run, with its standard output."""
    with tempfile.NamedTemporaryFile("r") as t:
        t0 = time.monotonic()
        out = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", t.name] + cmd, cwd=cwd, env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        wall = time.monotonic() - t0
        rss = int((t.read().strip().splitlines() or ["0"])[-1] or 0)
    return wall, rss, out.stdout, out.returncode


def headless_scenario(name, scene_args, script, seconds, survivors=0):
    walls = {label: [] for label, _ in builds}
    peaks = {label: [] for label, _ in builds}
    for _ in range(runs):  # interleaved, so a noisy machine hurts both builds alike
        for label, d in builds:
            exe = os.path.join(d, "railhaven-headless")
            with tempfile.TemporaryDirectory() as data:
                path = os.path.join(data, "script.txt")
                with open(path, "w") as f:
                    f.write(script)
                wall, rss, _, rc = timed(pinned([exe] + scene_args + ["--data-dir", data, "--script", path]))
                if rc == 0:
                    walls[label].append(wall)
                    peaks[label].append(rss / 1024)
    add(name, "wall time, one core", {l: fmt(v, "s") for l, v in walls.items()})
    if seconds:
        add(name, "times real time", {l: fmt([seconds / w for w in v], "x", 0) for l, v in walls.items()})
    add(name, "peak memory", {l: fmt(v, "MB", 1) for l, v in peaks.items()})
    if survivors:
        add(name, "wall time per survivor per simulated second",
            {l: fmt([w / seconds / survivors * 1e6 for w in v], "µs", 1) for l, v in walls.items()})
    return walls


# ---- headless scenarios --------------------------------------------------------------------------------
headless_scenario("Scene_0 with the bot, an hour", ["--scene", "Scene_0", "--seed", "1", "--date", "2026-06-01"],
                  "check off\nautoplay 3600\n", 3600)

stress = os.path.join(root, "scripts", "stress_level.py")
if os.path.exists(stress):
    with tempfile.TemporaryDirectory() as content:
        for survivors in (10, 1000):
            subprocess.run([sys.executable, stress, "--out", content, "--survivors", str(survivors)], check=True,
                           stdout=subprocess.DEVNULL)
            # The lesson ends and a workbench is ordered; the rest of the crowd fetches for the storages.
            # Loading is measured on its own and taken off the play's figures.
            seconds = 30
            args = ["--content", content, "--scene", "Stress", "--seed", "1", "--date", "2026-06-01"]
            load = headless_scenario(f"stress level, {survivors} survivors, loading only", args,
                                     "check off\ntutorial end\n", 0)
            walls = headless_scenario(f"stress level, {survivors} survivors, {seconds} s (loading included)", args,
                                      f"check off\ntutorial end\ncraft workbench\nadvance {seconds}\n", seconds,
                                      survivors)
            name = f"stress level, {survivors} survivors, {seconds} s of play (loading taken off)"
            play = {l: [max(w - median_spread(load[l])[0], 1e-6) for w in v] if load[l] else []
                    for l, v in walls.items()}
            add(name, "times real time", {l: fmt([seconds / w for w in v], "x", 0) for l, v in play.items()})
            add(name, "wall time per survivor per simulated second",
                {l: fmt([w / seconds / survivors * 1e6 for w in v], "µs", 1) for l, v in play.items()})

# ---- the window ----------------------------------------------------------------------------------------
env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
cpu = {label: [] for label, _ in builds}
p99 = {label: [] for label, _ in builds}
mem = {label: {"settled": [], "end": [], "peak": []} for label, _ in builds}
for _ in range(3 if quick else 5):
    for label, d in builds:
        exe = os.path.join(d, "railhaven")
        with tempfile.TemporaryDirectory() as data:
            _, _, out, rc = timed(["taskset", "-c", f"{max(int(core) - 1, 0)},{core}", exe, "--scene", "Scene_0",
                                   "--data-dir", data, "--size", "1280x720", "--bench-frames", "600"], env=env)
            m = re.search(r"main thread CPU per frame\s+median\s+([\d.]+) ms\s+p99\s+([\d.]+) ms", out)
            if m:
                cpu[label].append(float(m.group(1)))
                p99[label].append(float(m.group(2)))
        with tempfile.TemporaryDirectory() as data:
            # The game's own loop, 2,000 frames: a build without --play-frames says so and is left out.
            wall, rss, out, rc = timed([exe, "--scene", "Scene_0", "--data-dir", data, "--size", "1280x720",
                                        "--play-frames", "2000"], env=env)
            m = re.search(r"after frame 100 (\d+) kB, at the end (\d+) kB, peak (\d+) kB", out)
            if m:
                mem[label]["settled"].append(int(m.group(1)) / 1024)
                mem[label]["end"].append(int(m.group(2)) / 1024)
                mem[label]["peak"].append(int(m.group(3)) / 1024)
section = "window, 1280 x 720, offscreen"
add(section, "main thread CPU per frame, median (2 cores)", {l: fmt(v, "ms") for l, v in cpu.items()})
add(section, "main thread CPU per frame, p99 (2 cores)", {l: fmt(v, "ms") for l, v in p99.items()})
add(section, "2,000 frames: growth after frame 100",
    {l: fmt([e - s for s, e in zip(v["settled"], v["end"])], "MB", 1) for l, v in mem.items()})
add(section, "2,000 frames: peak memory", {l: fmt(v["peak"], "MB", 0) for l, v in mem.items()})

# ---- Google Benchmark suites ---------------------------------------------------------------------------
gbench = {}
for label, d in builds:
    exe = os.path.join(d, "railhaven_bench")
    with tempfile.NamedTemporaryFile("r", suffix=".json") as out:
        subprocess.run(pinned([exe, "--benchmark_repetitions=" + ("3" if quick else "5"),
                               "--benchmark_out=" + out.name, "--benchmark_out_format=json"]),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            gbench[label] = json.load(open(out.name))["benchmarks"]
        except (ValueError, KeyError):
            gbench[label] = []
names = []
for b in gbench.get("after", []):
    if b.get("run_type") == "iteration" and b["run_name"] not in names:
        names.append(b["run_name"])
for name in names:
    texts, counters = {}, {}
    for label, _ in builds:
        reps = [b for b in gbench.get(label, []) if b.get("run_type") == "iteration" and b["run_name"] == name]
        if not reps:
            texts[label] = "—"
            continue
        unit = reps[0].get("time_unit", "ns")
        texts[label] = fmt([b["real_time"] for b in reps], unit, 3)
        skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
                "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index", "aggregate_name",
                "aggregate_unit", "label", "error_occurred", "error_message"}
        for key in reps[0]:
            if key not in skip and isinstance(reps[0][key], (int, float)):
                counters.setdefault(key, {})[label] = fmt([b[key] for b in reps if key in b], "", 3)
    add("Google Benchmark", f"`{name}`", texts)
    for key, per in counters.items():
        add("Google Benchmark", f"`{name}` {key}", {l: per.get(l, "—") for l, _ in builds})

# ---- the table -----------------------------------------------------------------------------------------
labels = [l for l, _ in builds][::-1]  # before, then after
lines = [
    "# Benchmark results",
    "",
    f"Written by `scripts/bench.sh` on {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())} at commit {commit}; "
    f"{cores} cores, scenarios pinned to core {core}; medians of {runs} interleaved runs, the spread "
    "(lowest–highest) in brackets." + (f" \"before\" is the build in `{base_dir}`." if base_dir else ""),
    "",
]
section = None
for sec, measure, texts in rows:
    if sec != section:
        section = sec
        lines += ["", f"## {sec}", "", "| measure | " + " | ".join(labels) + " |",
                  "|---|" + "---|" * len(labels)]
    lines.append(f"| {measure} | " + " | ".join(texts.get(l, "—") for l in labels) + " |")
open(os.path.join(root, "bench", "results", "latest.md"), "w").write("\n".join(lines) + "\n")
print("\n".join(lines))
PY
