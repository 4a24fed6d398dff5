#!/usr/bin/env python3
"""Draws the folder include graph of src/ and checks it against the layers.

Every folder under src/ is a node; an edge A -> B means some file in A includes a file in B. The
folders form layers (LAYERS, bottom first): a folder may include the folders of the layers its own
layer stands on, directly or through them, and nothing else. Folders of one layer do not include
each other. The few edges that go up or sideways on purpose are in ALLOWED, each limited to the
headers it may use and each with its reason. External (<...>) includes are checked by EXTERNAL.

    scripts/include_graph.py                 check src/, print the graph, write build/include-graph/
    scripts/include_graph.py --root DIR      check DIR/src instead
    scripts/include_graph.py --quiet         print only problems and the summary

Writes include_graph.dot (Graphviz) to --out (default build/include-graph), and include_graph.svg
beside it when Graphviz's `dot` is installed. Exits 1 when an include breaks the layers, a folder is
in no layer, or (with --strict) an entry of ALLOWED is no longer used.
"""

from __future__ import annotations

import argparse
import os
import re
import shutil
import subprocess
import sys
from dataclasses import dataclass, field
from pathlib import Path


@dataclass
class Layer:
    name: str
    folders: list[str]
    on: list[str] = field(default_factory=list)  # the layers this one stands on


@dataclass
class Allow:
    headers: list[str]  # the headers (paths under src/) the edge may use; empty: any header
    reason: str


# Bottom first. A layer names the layers it stands on; it may include them and everything they stand on.
LAYERS = [
    # The save-format library stands alone: only the standard library (see EXTERNAL).
    Layer("save format", ["persistence/nrbf"]),
    # The engine layer.
    Layer("engine base", ["platform/base", "platform/math", "platform/time"]),
    Layer("engine io", ["platform/io", "platform/text", "platform/input"], ["engine base"]),
    Layer("engine routines", ["platform/routines"], ["engine io"]),
    Layer("scene graph", ["platform/scene"], ["engine routines"]),
    Layer("reflection", ["platform/reflect"], ["scene graph"]),
    Layer("assets", ["platform/assets"], ["reflection"]),
    Layer("engine services", ["platform/services", "platform/tween"], ["assets"]),
    Layer("engine loop", ["platform/engine"], ["engine services"]),
    Layer("physics", ["platform/physics"], ["engine loop"]),
    Layer("drawing and navigation", ["platform/render", "platform/navigation"], ["physics"]),
    Layer("engine systems", ["platform/ui", "platform/audio", "platform/animation", "platform/effects",
                             "platform/navigation/recast"], ["drawing and navigation"]),
    Layer("engine", ["platform"], ["engine systems"]),
    # The desktop back end: the engine layer only, never the game.
    Layer("desktop", ["platform/sdl"], ["engine"]),
    # The game.
    Layer("records", ["core"], ["engine", "save format"]),
    Layer("configuration", ["core/config"], ["records"]),
    Layer("leaf subsystems", ["navigation", "audio", "analytics", "seasonal", "tutorial"], ["configuration"]),
    Layer("economy", ["economy"], ["leaf subsystems"]),
    Layer("survivors", ["survivors"], ["economy"]),
    Layer("sources", ["sources"], ["survivors"]),
    Layer("ui", ["ui"], ["sources"]),
    Layer("camera and input", ["camera_input"], ["ui"]),
    # Expeditions and bonuses send survivors, leave sources, fill storages and open panels.
    Layer("expeditions and bonuses", ["expeditions", "bonuses"], ["camera and input"]),
    # The lesson's step kinds: they wait on, point at and signal what the subsystems below show.
    Layer("tutorial blocks", ["tutorial/blocks"], ["expeditions and bonuses"]),
    # The save service restores every subsystem below it.
    Layer("persistence", ["persistence"], ["tutorial blocks"]),
    Layer("world", ["core/world"], ["persistence"]),
    # The executables.
    Layer("app libraries", ["app/runner", "app/save_tool"], ["world", "desktop"]),
    # The level designer's tools play levels through the runner.
    Layer("app tools", ["app/tools"], ["app libraries"]),
    Layer("app", ["app"], ["app tools"]),
]

# Edges the layers alone would refuse. Keep this short: move shared records down, forward-declare, split
# headers or invert with events and interfaces first.
WORLD_REGISTRY = ("every component asks the world registry (storages, craft items, prices, survivors); Main sits "
                  "at the top because it builds its lists from the subsystems below it")
ALLOWED: dict[tuple[str, str], Allow] = {
    # The game: every component reaches the services.
    **{(folder, "core/world"): Allow(["core/world/Main.h"], WORLD_REGISTRY)
       for folder in ("economy", "survivors", "sources", "persistence", "ui", "camera_input", "expeditions",
                      "bonuses", "tutorial/blocks")},
    ("ui", "expeditions"): Allow(
        ["expeditions/AbstractTransportManager.h"],
        "the hub shows the expedition button's text and state through the transport manager's interface"),
    ("camera_input", "bonuses"): Allow(
        ["bonuses/AdsHandler.h", "bonuses/AirPlane.h"],
        "a tap on the supply aircraft goes to the bonus controller that runs it"),
    ("sources", "ui"): Allow(
        ["ui/UI.h"],
        "the hub's public operations: the tap handler asks it for loot panels and opening badges, the sources "
        "for their resource panels and localised text"),
    ("survivors", "sources"): Allow(
        ["sources/AbstractResourceProducer.h", "sources/ClickablesContainersHandler.h",
         "sources/StorageResourceCollecting.h"],
        "the scheduler and the survivors work with the producer base (a trip is a survivor and a source "
        "together), ask the tap handler which tools an opening needs, and take the storages' fetching as the "
        "scheduler's idle work; the loot containers and the rest of the sources are built on the survivors"),
}

# External includes: for the folders matching `folders` (a regex over the folder), every <...> include must
# match `allowed` and none may match `forbidden`.
@dataclass
class External:
    folders: str
    allowed: str | None
    forbidden: str | None
    reason: str


EXTERNAL = [
    External(r"persistence/nrbf$", r"[a-z_]+", None,
             "the save-format library stands alone: the C++ standard library only"),
    External(r"(?!platform/sdl$|app(/|$))", None, r"(SDL|GL/|imgui|backends/)",
             "only the desktop back end and the executables see the window system"),
]

SOURCE_SUFFIXES = (".h", ".hpp", ".inl", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


@dataclass
class Include:
    file: str  # path under src/
    line: int
    target: str  # path under src/ for ours, the written name for external ones


@dataclass
class Problem:
    message: str


def scan(src: Path):
    """Returns (folders, edges, externals): edges maps (from, to) to the includes that make it."""
    folders: set[str] = set()
    edges: dict[tuple[str, str], list[Include]] = {}
    externals: dict[str, list[Include]] = {}
    for dirpath, dirnames, filenames in os.walk(src):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = Path(dirpath) / name
            rel = path.relative_to(src).as_posix()
            folder = folder_of(rel)
            folders.add(folder)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    m = INCLUDE.match(text)
                    if not m:
                        continue
                    kind, written = m.groups()
                    target = resolve(src, path.parent, written) if kind == '"' else None
                    if target is None:
                        externals.setdefault(folder, []).append(Include(rel, number, written))
                        continue
                    to = folder_of(target)
                    if to != folder:
                        edges.setdefault((folder, to), []).append(Include(rel, number, target))
    return folders, edges, externals


def folder_of(rel: str) -> str:
    parent = os.path.dirname(rel)
    return parent if parent else "."


def resolve(src: Path, here: Path, written: str) -> str | None:
    for base in (here, src):
        candidate = (base / written).resolve()
        if candidate.is_file():
            try:
                return candidate.relative_to(src.resolve()).as_posix()
            except ValueError:
                return None
    return None


def reachable_layers() -> dict[str, set[str]]:
    by_name = {layer.name: layer for layer in LAYERS}
    below: dict[str, set[str]] = {}
    for layer in LAYERS:  # bottom first, so every layer it stands on is done
        seen: set[str] = set()
        for name in layer.on:
            if name not in below:
                raise SystemExit(f"include_graph: layer {layer.name!r} stands on {name!r}, which is not "
                                 "a layer listed before it")
            seen |= {name} | below[name]
        below[layer.name] = seen
    assert set(by_name) == set(below)
    return below


def layer_of_folder() -> dict[str, str]:
    out = {}
    for layer in LAYERS:
        for folder in layer.folders:
            out[folder] = layer.name
    return out


def check(folders, edges, externals, strict: bool):
    problems: list[Problem] = []
    verdicts: dict[tuple[str, str], str] = {}  # "down", "allowed" or "forbidden"
    below = reachable_layers()
    layer = layer_of_folder()
    for folder in sorted(folders):
        if folder not in layer:
            problems.append(Problem(f"{folder}/ is in no layer: add it to LAYERS in scripts/include_graph.py"))
    used_allowed: set[tuple[str, str]] = set()
    for (a, b), includes in sorted(edges.items()):
        if a not in layer or b not in layer:
            verdicts[(a, b)] = "forbidden"
            continue
        if layer[b] in below[layer[a]]:
            verdicts[(a, b)] = "down"
            continue
        allow = ALLOWED.get((a, b))
        if allow is not None:
            used_allowed.add((a, b))
            stray = [i for i in includes if allow.headers and i.target not in allow.headers]
            if not stray:
                verdicts[(a, b)] = "allowed"
                continue
            includes = stray
        verdicts[(a, b)] = "forbidden"
        how = "up" if layer[a] in below[layer[b]] else "sideways"
        for i in includes:
            problems.append(Problem(f"src/{i.file}:{i.line}: includes {i.target}: {a}/ ({layer[a]}) may not "
                                    f"include {b}/ ({layer[b]}), which is {how} from it"))
    for key, allow in sorted(ALLOWED.items()):
        if key not in used_allowed and key in edges and verdicts.get(key) == "down":
            problems.append(Problem(f"ALLOWED {key[0]} -> {key[1]} is downward already: remove the entry"))
        elif key not in edges and strict:
            problems.append(Problem(f"ALLOWED {key[0]} -> {key[1]} is no longer used: remove the entry"))
    for rule in EXTERNAL:
        for folder, includes in sorted(externals.items()):
            if not re.match(rule.folders, folder):
                continue
            for i in includes:
                bad = (rule.allowed is not None and not re.fullmatch(rule.allowed, i.target)) or (
                    rule.forbidden is not None and re.match(rule.forbidden, i.target))
                if bad:
                    problems.append(Problem(f"src/{i.file}:{i.line}: includes <{i.target}>: {rule.reason}"))
    return verdicts, problems


def cycles(edges) -> list[list[str]]:
    """The strongly connected components with more than one folder (Tarjan, iterative)."""
    graph: dict[str, list[str]] = {}
    for a, b in edges:
        graph.setdefault(a, []).append(b)
        graph.setdefault(b, [])
    index: dict[str, int] = {}
    low: dict[str, int] = {}
    stack: list[str] = []
    on_stack: set[str] = set()
    out: list[list[str]] = []
    counter = 0
    for root in sorted(graph):
        if root in index:
            continue
        work = [(root, iter(sorted(graph[root])))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    component.append(w)
                    if w == node:
                        break
                if len(component) > 1:
                    out.append(sorted(component))
    return sorted(out)


def print_text(folders, edges, verdicts, found_cycles, quiet: bool):
    layer = layer_of_folder()
    if not quiet:
        print("Layers, top first, with what each folder includes:")
        for lay in reversed(LAYERS):
            present = [f for f in lay.folders if f in folders]
            if not present:
                continue
            print(f"  {lay.name}")
            for folder in present:
                outgoing = sorted(b for (a, b) in edges if a == folder)
                marks = []
                for b in outgoing:
                    v = verdicts[(folder, b)]
                    marks.append(b + ("" if v == "down" else " [allowed]" if v == "allowed" else " [FORBIDDEN]"))
                print(f"    {folder}/ -> {', '.join(marks) if marks else '(nothing)'}")
        stray = sorted(f for f in folders if f not in layer)
        for folder in stray:
            print(f"  (no layer) {folder}/")
    counts = {v: sum(1 for x in verdicts.values() if x == v) for v in ("down", "allowed", "forbidden")}
    print(f"{len(folders)} folders, {len(edges)} edges: {counts['down']} down the layers, "
          f"{counts['allowed']} allowed, {counts['forbidden']} forbidden")
    if found_cycles:
        for c in found_cycles:
            print(f"cycle of {len(c)} folders: {' '.join(c)}")
    else:
        print("no cycles")


def write_dot(path: Path, folders, edges, verdicts):
    layer = layer_of_folder()
    lines = ["digraph includes {", "  rankdir=BT;", "  node [shape=box, fontname=Helvetica, fontsize=10];",
             "  edge [color=gray60];"]
    for n, lay in enumerate(LAYERS):
        present = [f for f in lay.folders if f in folders]
        if not present:
            continue
        lines.append(f"  subgraph cluster_{n} {{ label=\"{lay.name}\"; style=rounded; color=gray80;")
        for folder in present:
            lines.append(f"    \"{folder}\";")
        lines.append("  }")
    for folder in sorted(f for f in folders if f not in layer):
        lines.append(f"  \"{folder}\" [color=red];")
    style = {"down": "", "allowed": " [color=darkorange, style=dashed]", "forbidden": " [color=red, penwidth=2]"}
    for (a, b), includes in sorted(edges.items()):
        lines.append(f"  \"{a}\" -> \"{b}\"{style[verdicts[(a, b)]]};  // {len(includes)} includes")
    lines.append("}")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def main(argv=None) -> int:
    here = Path(__file__).resolve().parent.parent
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--root", type=Path, default=here, help="the tree whose src/ is checked")
    p.add_argument("--out", type=Path, default=None, help="where the .dot (and .svg) go")
    p.add_argument("--quiet", action="store_true", help="print only problems and the summary")
    p.add_argument("--strict", action="store_true", help="also fail on entries of ALLOWED no longer used")
    args = p.parse_args(argv)
    src = args.root / "src"
    if not src.is_dir():
        print(f"include_graph: {src} is not a folder", file=sys.stderr)
        return 2
    folders, edges, externals = scan(src)
    verdicts, problems = check(folders, edges, externals, args.strict)
    found = cycles(edges)
    print_text(folders, edges, verdicts, found, args.quiet)
    out = args.out if args.out is not None else args.root / "build" / "include-graph"
    dot_path = out / "include_graph.dot"
    write_dot(dot_path, folders, edges, verdicts)
    if shutil.which("dot"):
        subprocess.run(["dot", "-Tsvg", str(dot_path), "-o", str(out / "include_graph.svg")], check=False)
    for problem in problems:
        print(f"include_graph: {problem.message}", file=sys.stderr)
    if problems:
        print(f"include_graph: {len(problems)} problem(s); the layers and the allowed edges are in "
              "scripts/include_graph.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
