#!/usr/bin/env python3
"""Checks that every name docs/contracts.md lists as a contract still exists in the code or the assets.

A renamed store key, event or UI name breaks saved games, scripts or tools silently; a name the page lists
that nothing spells any more means either the page or the code moved without the other.
Reads the first column of the page's table: every `name` in backticks (quotes stripped) must occur in a file
under src/ or assets/ (for a resource path: a file of that path under assets/, any extension). Skipped: texts
with spaces (commands and descriptions), numbers, links to other pages, "...". A numbered name followed by
`..` (`buttonStar1`..`5`) is built from its stem, so the stem must occur.
Fails (exit 1) with one line a missing name.
Usage: check_contracts.py REPO_ROOT
"""
import os
import re
import sys


def read_tree(folder):
    parts, names = [], set()
    for dirpath, _, files in os.walk(folder):
        for f in files:
            path = os.path.join(dirpath, f)
            names.add(os.path.splitext(os.path.relpath(path, folder))[0])
            try:
                with open(path, encoding="utf-8", errors="ignore") as fh:
                    parts.append(fh.read())
            except OSError:
                pass
    return "\n".join(parts), names


def main():
    root = sys.argv[1]
    with open(os.path.join(root, "docs", "contracts.md"), encoding="utf-8") as f:
        rows = [l for l in f if l.startswith("| ") and not l.startswith("| kind")]
    text, _ = read_tree(os.path.join(root, "src"))
    assets_text, asset_paths = read_tree(os.path.join(root, "assets"))
    text += assets_text
    missing = []
    for row in rows:
        first = row.split("|")[1]
        for m in re.finditer(r"`([^`]+)`(\.\.)?", first):
            name = m.group(1).strip('"')
            if " " in name or name.isdigit() or name.endswith(".md") or name == "...":
                continue
            if m.group(2):
                name = re.sub(r"\d+$", "", name)
            if name in asset_paths or os.path.splitext(name)[0] in asset_paths:
                continue
            if name not in text:
                missing.append(name)
    for name in missing:
        print(f"docs/contracts.md names {name}, which neither src/ nor assets/ spells")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
