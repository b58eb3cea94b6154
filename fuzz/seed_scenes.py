#!/usr/bin/env python3
"""Refreshes fuzz/corpus/scene/real-*.json from the game's scene files.

The fuzz target loads its input as the scene "Fuzz", so each scene file is
copied with that name (GamePlay brings the level files in by include).
Written compact, member order kept, so the seeds stay
small. Run it after the scenes change: fuzz/seed_scenes.py
"""
import json
import pathlib

root = pathlib.Path(__file__).resolve().parent.parent
scenes = root / "scenes"
out = root / "fuzz" / "corpus" / "scene"
out.mkdir(parents=True, exist_ok=True)
for old in out.glob("real-*.json"):
    old.unlink()


def write(name, doc):
    text = json.dumps(doc, separators=(",", ":"), ensure_ascii=False)
    (out / f"real-{name}.json").write_text(text, encoding="utf-8")


for path in sorted(scenes.glob("*.json")):
    doc = json.loads(path.read_text(encoding="utf-8"))
    if "objects" not in doc:
        continue  # build.json
    doc["name"] = "Fuzz"
    write(path.stem, doc)

