#!/usr/bin/env python3
"""Checks that every #include "..." in src/ points down the layers, never up.

The layers, lowest first (the README's layout section says the same):

  text                      bytes, Windows-1251, files on disk
  core                      the controls, the program folder, time, platform seam
  base, log                 the knowledge base; the conversation's log files
  reply                     matching a phrase to a record
  state                     ChatState, composed of the parts below it
  teach                     teaching, learning mode, forgetting
  edit                      the knowledge editor, «Почему?»
  dialogue                  the dialogue: turns, commands, menu, settings
  app/common                what every front end shares
  app/qt, app/tui, app/win32  the front ends
  stemcheck                 a tool beside the front ends

A file may include its own folder and any lower layer, never a higher layer
or a sibling of its own layer. The tests' helpers in testing/ have the layer
of the highest thing they include, so a test of a low layer cannot reach a
high one through them.

  python3 scripts/check-layers.py [src]
"""
import pathlib
import re
import sys

RANKS = {
    "text": 0,
    "core": 1,
    "base": 2,
    "log": 2,
    "reply": 3,
    "state": 4,
    "teach": 5,
    "edit": 6,
    "dialogue": 7,
    "app/common": 8,
    "app/qt": 9,
    "app/tui": 9,
    "app/win32": 9,
    "stemcheck": 9,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path):
    """The layer folder of a path relative to src/, or None."""
    parts = path.split("/")
    if parts[0] == "app" and len(parts) > 2:
        return "app/" + parts[1]
    if parts[0] in RANKS or parts[0] == "testing":
        return parts[0]
    return None


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    files = {
        str(p.relative_to(src)): INCLUDE.findall(p.read_text(encoding="utf-8", errors="replace"))
        for p in src.rglob("*")
        if p.suffix in (".h", ".cpp")
    }

    testing_rank = {}

    def rank_of(path, seen=()):
        folder = folder_of(path)
        if folder is None:
            return None
        if folder != "testing":
            return RANKS[folder]
        if path in testing_rank:
            return testing_rank[path]
        if path in seen:
            return -1
        ranks = [rank_of(i, seen + (path,)) for i in files.get(path, [])]
        own = max([r for r in ranks if r is not None] + [-1])
        testing_rank[path] = own
        return own

    faults = []
    for path, includes in sorted(files.items()):
        folder = folder_of(path)
        if folder is None or folder == "testing":
            continue
        for included in includes:
            target = folder_of(included)
            if target is None or target == folder:
                continue
            target_rank = rank_of(included)
            if target_rank is None:
                continue
            if target_rank > RANKS[folder] or (target != "testing" and target_rank == RANKS[folder]):
                faults.append(f"src/{path}: includes {included} (layer {target}, rank {target_rank}) "
                              f"from {folder} (rank {RANKS[folder]})")
    for fault in faults:
        print(fault)
    if faults:
        print(f"layers: {len(faults)} include(s) run upward or sideways")
        return 1
    print(f"layers: {len(files)} files, every include runs down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
