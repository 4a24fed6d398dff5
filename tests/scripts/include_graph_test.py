#!/usr/bin/env python3
"""Tests of scripts/include_graph.py on small trees written for each case."""

import contextlib
import io
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "include_graph.py"
sys.path.insert(0, str(SCRIPT.parent))
import include_graph as ig  # noqa: E402

# A small stand-in for the real table, so that these cases do not move with it.
LAYERS = [
    ig.Layer("lib", ["lib"]),
    ig.Layer("base", ["platform/math"]),
    ig.Layer("records", ["core"], ["base", "lib"]),
    ig.Layer("middle", ["economy", "navigation"], ["records"]),
    ig.Layer("top", ["ui"], ["middle"]),
    ig.Layer("window", ["platform/sdl"], ["base"]),
]
ALLOWED = {("economy", "ui"): ig.Allow(["ui/Hub.h"], "the hub's operations")}
EXTERNAL = [
    ig.External(r"lib$", r"[a-z_]+", None, "standard library only"),
    ig.External(r"(?!platform/sdl$)", None, r"SDL", "only the window sees SDL"),
]


class Tree:
    """A throw-away src/ tree: {path under src/: text}."""

    def __init__(self, files):
        self.dir = tempfile.TemporaryDirectory()
        self.root = Path(self.dir.name)
        for rel, text in files.items():
            path = self.root / "src" / rel
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")

    def run(self, *extra):
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            code = ig.main(["--root", str(self.root), "--out", str(self.root / "graph"), *extra])
        return code, out.getvalue(), err.getvalue()

    def close(self):
        self.dir.cleanup()


CLEAN = {
    "lib/Codec.h": "#pragma once\n#include <vector>\n",
    "platform/math/Vector3.h": "#pragma once\n",
    "core/Records.h": '#pragma once\n#include "platform/math/Vector3.h"\n#include "lib/Codec.h"\n',
    "economy/Item.h": '#pragma once\n#include "core/Records.h"\n#include "Stock.h"\n',
    "economy/Stock.h": "#pragma once\n",
    "ui/Hub.h": '#pragma once\n#include "economy/Item.h"\n',
    "ui/Panel.h": '#pragma once\n#include "ui/Hub.h"\n',
    "platform/sdl/Window.cpp": '#include "platform/math/Vector3.h"\n#include <SDL.h>\n',
}


class IncludeGraphTest(unittest.TestCase):
    def setUp(self):
        self.saved = (ig.LAYERS, ig.ALLOWED, ig.EXTERNAL)
        ig.LAYERS, ig.ALLOWED, ig.EXTERNAL = LAYERS, ALLOWED, EXTERNAL

    def tearDown(self):
        ig.LAYERS, ig.ALLOWED, ig.EXTERNAL = self.saved

    def check(self, files, *extra):
        tree = Tree(files)
        self.addCleanup(tree.close)
        return tree.run(*extra)

    def test_a_tree_that_keeps_its_layers_passes(self):
        code, out, err = self.check(CLEAN)
        self.assertEqual(code, 0, err)
        self.assertIn("no cycles", out)
        self.assertIn("ui/ -> economy", out)

    def test_an_include_up_the_layers_fails_naming_the_file_and_line(self):
        planted = dict(CLEAN, **{"core/Records.h": '#pragma once\n#include "platform/math/Vector3.h"\n'
                                                   '#include "ui/Panel.h"\n'})
        code, out, err = self.check(planted)
        self.assertEqual(code, 1)
        self.assertIn("src/core/Records.h:3: includes ui/Panel.h: core/ (records) may not include ui/ (top), "
                      "which is up from it", err)
        self.assertIn("cycle of", out)

    def test_folders_of_one_layer_do_not_include_each_other(self):
        code, _, err = self.check(dict(CLEAN, **{"navigation/Mesh.h": '#include "economy/Item.h"\n'}))
        self.assertEqual(code, 1)
        self.assertIn("navigation/ (middle) may not include economy/ (middle), which is sideways", err)

    def test_a_layer_reaches_only_what_it_stands_on(self):
        # The window stands on the engine base only: the game is neither below nor above it.
        code, _, err = self.check(dict(CLEAN, **{"platform/sdl/Hook.cpp": '#include "core/Records.h"\n'}))
        self.assertEqual(code, 1)
        self.assertIn("src/platform/sdl/Hook.cpp:1", err)

    def test_an_allowed_edge_is_limited_to_its_headers(self):
        through_hub = dict(CLEAN, **{"economy/Use.cpp": '#include "ui/Hub.h"\n'})
        self.assertEqual(self.check(through_hub)[0], 0)
        past_hub = dict(through_hub, **{"economy/Make.cpp": '#include "ui/Panel.h"\n'})
        code, _, err = self.check(past_hub)
        self.assertEqual(code, 1)
        self.assertIn("src/economy/Make.cpp:1: includes ui/Panel.h", err)
        self.assertNotIn("Use.cpp", err)

    def test_a_folder_in_no_layer_fails(self):
        code, _, err = self.check(dict(CLEAN, **{"extras/Thing.h": "#pragma once\n"}))
        self.assertEqual(code, 1)
        self.assertIn("extras/ is in no layer", err)

    def test_external_includes_follow_their_rules(self):
        cases = {
            "lib/Json.h": ("#include <nlohmann/json.hpp>\n", "standard library only"),
            "economy/Draw.cpp": ("#include <SDL.h>\n", "only the window sees SDL"),
        }
        for rel, (text, reason) in cases.items():
            with self.subTest(rel):
                code, _, err = self.check(dict(CLEAN, **{rel: text}))
                self.assertEqual(code, 1)
                self.assertIn(f"src/{rel}:1: includes <", err)
                self.assertIn(reason, err)

    def test_an_unused_allowed_edge_fails_only_when_strict(self):
        self.assertEqual(self.check(CLEAN)[0], 0)
        code, _, err = self.check(CLEAN, "--strict")
        self.assertEqual(code, 1)
        self.assertIn("ALLOWED economy -> ui is no longer used", err)

    def test_the_graph_is_written_for_graphviz(self):
        tree = Tree(CLEAN)
        self.addCleanup(tree.close)
        tree.run()
        dot = (tree.root / "graph" / "include_graph.dot").read_text()
        self.assertIn('"ui" -> "economy"', dot)
        self.assertIn('label="records"', dot)

    def test_cycles_are_found(self):
        edges = {("a", "b"): [], ("b", "c"): [], ("c", "a"): [], ("c", "d"): [], ("d", "e"): [], ("e", "d"): []}
        self.assertEqual(ig.cycles(edges), [["a", "b", "c"], ["d", "e"]])


class RealTableTest(unittest.TestCase):
    def test_every_allowed_edge_names_folders_of_the_layers_and_a_reason(self):
        layer = ig.layer_of_folder()
        below = ig.reachable_layers()
        for (a, b), allow in ig.ALLOWED.items():
            with self.subTest(edge=f"{a} -> {b}"):
                self.assertIn(a, layer)
                self.assertIn(b, layer)
                self.assertNotIn(layer[b], below[layer[a]], "a downward edge needs no entry")
                self.assertTrue(allow.reason.strip())
                for header in allow.headers:
                    self.assertTrue(header.startswith(b + "/"), header)

    def test_the_script_fails_the_build_on_a_planted_include(self):
        # As CI runs it: a separate process on a tree whose records include the hub.
        tree = Tree({"core/Records.h": '#include "ui/UI.h"\n', "ui/UI.h": "#pragma once\n"})
        self.addCleanup(tree.close)
        run = subprocess.run([sys.executable, str(SCRIPT), "--root", str(tree.root), "--quiet", "--out",
                              str(tree.root / "graph")], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn("src/core/Records.h:1: includes ui/UI.h", run.stderr)


if __name__ == "__main__":
    unittest.main()
