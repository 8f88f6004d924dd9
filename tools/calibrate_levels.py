#!/usr/bin/env python3
"""Measures how hard each league battle is at a few bot levels and writes the offsets that put every battle on one
falling line of the novice's win rate, into tools/level_offsets.json (tools/level_curve.py then writes the table).

usage: tools/calibrate_levels.py BUILD_DIR --work DIR [--table DAB] [--steps=-8,-4,0,4,8] [--around=-2,0,2]
                                 [--seeds 60] [--jobs J] [--first 94] [--last 45] [--leagues L] [--battles B]
For every step s of --steps the table is played (bench/outcomes.py, the novice, seeded drawings) with each
battle's levels at the curve's plus s; --around plays it with each battle at its present offset plus s, to look
closer where the first pass put it. Every pass stays in the work folder and every one counts: each battle's win
rates by offset are pooled, made non-increasing (a stronger bot never measures as easier: adjacent offsets are
pooled, weighted by battles) and read off where they cross the battle's aim, the line from --first (the first
league's first battle) to --last (the last league's final) in play order. --leagues and --battles measure only
some battles (say after one changed its arena; use a fresh work folder, the old passes describe the old battle);
battles a folder has no measurement of keep their offsets. A whole pass takes 1.5-3.5 minutes on 15 cores at 60 to
100 seeds; run it after a change of arenas, patterns, templates or the player's stats.
"""
import argparse
import csv
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import level_curve  # noqa: E402


def table_with(offsets, table, assets_dir):
    """Writes the level table with these offsets into a copy of the assets."""
    with open(level_curve.TABLE) as f:
        lines = f.read().split("\n")
    target = os.path.join(assets_dir, "Data", "LevelTable.json")
    with open(target, "w") as f:
        f.write("\n".join(level_curve.retune(lines, {table: offsets})))


def battle_count(table):
    with open(level_curve.TABLE) as f:
        doc = json.load(f)
    rows = next(t for t in doc["levels"] if t["levelTableId"] == table)["leagues"]
    return [len(l["subLevels"]) for l in rows]


def non_increasing(points):
    """Weighted pool-adjacent-violators over (step, rate, battles) sorted by step: the closest non-increasing fit."""
    blocks = [[r, w, [s]] for s, r, w in points]
    i = 0
    while i < len(blocks) - 1:
        if blocks[i][0] < blocks[i + 1][0]:
            a, b = blocks[i], blocks.pop(i + 1)
            a[0] = (a[0] * a[1] + b[0] * b[1]) / (a[1] + b[1])
            a[1] += b[1]
            a[2] += b[2]
            i = max(0, i - 1)
        else:
            i += 1
    return [(s, b[0]) for b in blocks for s in b[2]]


def crossing(fit, aim):
    """The step where the fitted rate falls to the aim, linear between measured steps, held at the ends."""
    if aim >= fit[0][1]:
        return fit[0][0]
    for (s0, r0), (s1, r1) in zip(fit, fit[1:]):
        if r0 >= aim >= r1:
            return s1 if r0 == r1 else s0 + (s1 - s0) * (r0 - aim) / (r0 - r1)
    return fit[-1][0]


def current_offsets(table, n):
    own = level_curve.load_offsets().get(table, [])
    return [own[i] if i < len(own) else 0 for i in range(n)]


def measure(a, name, offsets, per_league):
    """One pass over the whole table at these offsets, kept in the work folder with the offsets it used."""
    out = os.path.join(a.work, f"{name}.csv")
    if os.path.exists(out):
        return
    assets = os.path.join(a.work, "assets-" + name)
    shutil.rmtree(assets, ignore_errors=True)
    shutil.copytree(os.path.join(ROOT, "assets"), assets)
    table_with(offsets, a.table, assets)
    subprocess.run([sys.executable, os.path.join(ROOT, "bench", "outcomes.py"), a.build, "--assets", assets,
                    "--table", a.table, "--profiles", "novice", "--shapes", "seeded",
                    "--leagues", a.leagues or f"1-{len(per_league)}", "--battles", a.battles,
                    "--seeds", str(a.seeds), "--jobs", str(a.jobs), "--csv", out + ".part"],
                   check=False, stdout=subprocess.DEVNULL)
    with open(os.path.join(a.work, f"{name}.json"), "w") as f:
        json.dump(offsets, f)
    os.replace(out + ".part", out)
    shutil.rmtree(assets, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--table", default="DAB")
    ap.add_argument("--steps", help="measure the whole table at the curve plus each of these steps")
    ap.add_argument("--around", help="measure at each battle's present offset plus each of these steps")
    ap.add_argument("--seeds", type=int, default=60)
    ap.add_argument("--jobs", type=int, default=min(14, os.cpu_count() or 2))
    ap.add_argument("--first", type=float, default=94.0)
    ap.add_argument("--last", type=float, default=45.0)
    ap.add_argument("--leagues", help="measure only these leagues (1-based, as bench/outcomes.py takes them)")
    ap.add_argument("--battles", default="1-3", help="and only these battles of them")
    ap.add_argument("--work", required=True, help="the measurements, kept: every pass there counts in the fit")
    a = ap.parse_args()
    per_league = battle_count(a.table)
    n = sum(per_league)
    os.makedirs(a.work, exist_ok=True)
    for step in [int(s) for s in a.steps.split(",")] if a.steps else []:
        measure(a, f"step{step:+d}-s{a.seeds}", [step] * n, per_league)
    if a.around:
        base = current_offsets(a.table, n)
        tag = "%08x" % (hash(tuple(base)) & 0xFFFFFFFF)
        for d in [int(s) for s in a.around.split(",")]:
            measure(a, f"around{tag}{d:+d}-s{a.seeds}", [o + d for o in base], per_league)
    points = {}  # play index -> {offset: [wins, battles]}
    for name in sorted(os.listdir(a.work)):
        if not name.endswith(".csv"):
            continue
        with open(os.path.join(a.work, name[:-4] + ".json")) as f:
            used = json.load(f)
        with open(os.path.join(a.work, name)) as f:
            for c in csv.DictReader(f):
                if c["win_rate"] == "" or c["table"] != a.table or c["profile"] != "novice":
                    continue
                i = sum(per_league[:int(c["league"]) - 1]) + int(c["battle"]) - 1
                p = points.setdefault(i, {}).setdefault(used[i], [0, 0])
                p[0] += int(c["wins"])
                p[1] += int(c["ended"])
    offsets, present = [], current_offsets(a.table, n)
    for i in range(n):
        aim = a.first + (a.last - a.first) * i / max(1, n - 1)
        measured = sorted((s, 100.0 * w / b, b) for s, (w, b) in points.get(i, {}).items() if b)
        # A battle this folder never measured keeps its offset: a pass over a few leagues re-fits only those.
        offsets.append(round(crossing(non_increasing(measured), aim)) if measured else present[i])
    doc = level_curve.load_offsets()
    doc[a.table] = offsets
    level_curve.save_offsets(doc)
    print(f"{a.table}: offsets {offsets}; measurements in {a.work}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
