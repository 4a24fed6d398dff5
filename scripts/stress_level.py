#!/usr/bin/env python3
# Writes a stress level for the benchmarks: a content folder whose scene "Stress" is the first level
# grown to SURVIVORS survivors (default 1,000) on a ground of 240 x 240 units with 2,000 resource sources
# and 200 loot containers around the camp, the crowd on, every storage built and large enough for what
# the crowd brings, so that the survivors work rather than stand. Nothing of it is checked in: it is made in a
# moment, at bench time (scripts/bench.sh).
#
#   python3 scripts/stress_level.py --out DIR [--survivors N] [--sources N] [--containers N]
#
# DIR gets scenes/Stress.json and links to the shipped content's other folders.
import argparse, copy, json, math, os

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
content = os.path.join(root, "content")
ap = argparse.ArgumentParser()
ap.add_argument("--out", required=True)
ap.add_argument("--survivors", type=int, default=1000)
ap.add_argument("--sources", type=int, default=2000)
ap.add_argument("--containers", type=int, default=200)
args = ap.parse_args()

level = json.load(open(os.path.join(content, "scenes", "Scene_0.json")))
level["name"] = "Stress"
side = 240.0


def named(name):
    return next(o for o in level["objects"] if o.get("name") == name)


# The ground, and the area the navigation mesh covers, grow to the new side.
for c in named("Terrain")["components"]:
    if c.get("type") == "BoxCollider":
        c["size"] = [side, 0.1, side]
for c in named("NavMesh")["children"][0]["components"]:
    if c.get("type") == "BoxCollider":
        c["size"] = [side, 10, side]


def ring_points(count, inner, spacing, seed):
    """`count` points on rings around the camp from radius `inner` out, `spacing` apart, each ring turned."""
    out, r, k = [], inner, seed
    while len(out) < count:
        n = max(int(2 * math.pi * r / spacing), 1)
        for i in range(n):
            if len(out) == count:
                break
            a = 2 * math.pi * (i + 0.37 * k) / n
            out.append([round(r * math.cos(a), 2), 0, round(r * math.sin(a), 2)])
        r += spacing
        k += 1
    return out


# Survivors stand in a square about the lobby, a metre and a half apart.
collectors = named("Collectors")
template = collectors["children"][0]
per_row = max(int(math.ceil(math.sqrt(args.survivors))), 1)
collectors["children"] = []
for i in range(args.survivors):
    s = copy.deepcopy(template)
    s["name"] = f"Survivor {i + 1}"
    s["position"] = [round((i % per_row - per_row / 2) * 1.5, 2), 0, round(-5 - (i // per_row) * 1.5, 2)]
    collectors["children"].append(s)

# Work for everyone: every storage is built and holds what the whole crowd can bring in the run, so
# the survivors the camp's jobs leave free keep fetching (idle fetching) instead of standing at the lobby.
capacity_scale = max(args.survivors * 2, 1)
storage_assets = {}
for entry in named("Craft")["children"]:
    if entry.get("name") != "Storages":
        continue
    for storage in entry["children"]:
        tpl = json.load(open(os.path.join(content, "templates", storage["template"] + ".json")))
        for c in tpl["components"]:
            if c.get("type") == "SimpleStorage":
                storage_assets[c["SOData"]] = True
        storage.setdefault("overrides", {}).setdefault("SimpleStorage", {})["level"] = 1

# Sources and containers on rings beyond the camp's yards, each with an id of its own for the save.
world = named("World")
kinds = [
    ("world/ScrapHeap", "SimpleResourceProducer"),
    ("world/BerryBush", "SimpleResourceProducer"),
    ("world/FuelDrums", "SimpleResourceProducer"),
    ("world/ScrapCars", "SimpleResourceProducer"),
]
for i, at in enumerate(ring_points(args.sources, 45, 3.2, 0)):
    tpl, comp = kinds[i % len(kinds)]
    world["children"].append({"template": tpl, "name": f"Stress Source {i + 1}", "position": at,
                              "overrides": {comp: {"id": f"stress-source-{i + 1}"}}})
for i, at in enumerate(ring_points(args.containers, 40, 9.0, 3)):
    tpl, comp = ("world/WreckedCar", "SmallLootContainer") if i % 2 else ("world/DeadTree", "TreeLootContainer")
    world["children"].append({"template": tpl, "name": f"Stress Container {i + 1}", "position": at,
                              "overrides": {comp: {"id": f"stress-container-{i + 1}"}}})

out = os.path.abspath(args.out)
os.makedirs(os.path.join(out, "scenes"), exist_ok=True)
for entry in os.listdir(content):
    if entry in ("scenes", "assets"):
        continue
    link = os.path.join(out, entry)
    if not os.path.lexists(link):
        os.symlink(os.path.join(os.path.abspath(content), entry), link)
# The assets are the shipped ones but for the storages', whose capacity grows with the crowd.
assets = os.path.join(out, "assets")
if os.path.islink(assets):
    os.unlink(assets)
os.makedirs(assets, exist_ok=True)
for entry in os.listdir(os.path.join(content, "assets")):
    target = os.path.join(assets, entry)
    if os.path.lexists(target):
        os.unlink(target)
    name = entry[:-5] if entry.endswith(".json") else None
    if name in storage_assets:
        asset = json.load(open(os.path.join(content, "assets", entry)))
        asset["capacity"] = asset["capacity"] * capacity_scale
        with open(target, "w") as f:
            json.dump(asset, f, indent=1)
    else:
        os.symlink(os.path.join(os.path.abspath(content), "assets", entry), target)
with open(os.path.join(out, "scenes", "Stress.json"), "w") as f:
    json.dump(level, f, indent=1)
print(f"wrote {os.path.join(out, 'scenes', 'Stress.json')}: {args.survivors} survivors, {args.sources} sources, "
      f"{args.containers} containers")
