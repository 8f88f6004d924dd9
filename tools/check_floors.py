#!/usr/bin/env python3
"""Fails when a source file includes a folder on its own or a higher floor.

usage: check_floors.py SRC_DIR platform,state,...,progression+modes,...,app
Floors are listed lowest first (',' or ';' between them); folders joined by '+' or '|' share a floor. Includes are read as written
("battle/InGameController.h"), so every include names its folder, the engine's own included.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z0-9_]+)/')


def floors_of(order):
    rank = {}
    for i, floor in enumerate(f for f in re.split(r"[;,]", order) if f):
        for folder in re.split(r"[+|]", floor):
            rank[folder] = i
    return rank


def violations(src, rank):
    out = []
    for folder in sorted(rank):
        base = os.path.join(src, folder)
        for root, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".inc", ".inl")):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for n, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m or m.group(1) not in rank or m.group(1) == folder:
                            continue
                        if rank[m.group(1)] >= rank[folder]:
                            rel = os.path.relpath(path, src)
                            out.append(f"src/{rel}:{n}: {folder}/ may not include {m.group(1)}/ "
                                       f"({'same floor' if rank[m.group(1)] == rank[folder] else 'a higher floor'})")
    return out


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    rank = floors_of(argv[2])
    bad = violations(argv[1], rank)
    for line in bad:
        print(line, file=sys.stderr)
    if bad:
        order = " -> ".join(f for f in re.split(r"[;,]", argv[2]) if f)
        print(f"{len(bad)} include(s) climb the floors ({order}); see docs/architecture.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
