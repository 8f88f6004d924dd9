#!/usr/bin/env python3
"""Instructions per battle frame under callgrind: a figure that a busy machine does not change.

usage: bench/battle_instructions.py BUILD_DIR [--league L] [--battle B] [--seeds 1-6] [--jobs J]
Plays seeded autoplay battles as game_runs.py does (league and battle numbered from 1) and counts, with
valgrind's callgrind, the instructions of every frame while the battle scene is active (its set-up frame
included), through the game's --profile-scene. Prints the total per frame and the functions that cost most.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import tempfile

import game_runs


def parse_seeds(text):
    if "-" in text:
        lo, hi = text.split("-")
        return list(range(int(lo), int(hi) + 1))
    return [int(s) for s in text.split(",")]


def one(binary, league, battle, seed, out_dir):
    out = os.path.join(out_dir, f"callgrind.{seed}.out")
    prefix = ["valgrind", "--tool=callgrind", "--collect-atstart=no", f"--callgrind-out-file={out}"]
    code, _, evs = game_runs.run(binary, game_runs.battle_script(league - 1, battle - 1, "set UpgradePowerLevel 6"),
                                 ["--autoplay", "--seed", str(seed), "--profile-scene", "InGame"] + game_runs.NO_CARDS,
                                 prefix=prefix)
    end = game_runs.first(evs, "run_end") or {}
    frames = (end.get("sceneFrameMs") or {}).get("frames", 0)
    if code != 0 or not frames or not os.path.exists(out):
        return None
    return out, frames


def annotate(path, inclusive):
    text = subprocess.run(["callgrind_annotate", "--auto=no", f"--inclusive={'yes' if inclusive else 'no'}", path],
                          capture_output=True, text=True).stdout
    rows = []
    for line in text.splitlines():
        m = re.match(r"\s*([\d,]+) \([ \d.]+%\)\s+(\S.*)", line)
        if m:
            rows.append((int(m.group(1).replace(",", "")), m.group(2)))
    return rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--league", type=int, default=1)
    ap.add_argument("--battle", type=int, default=2)
    ap.add_argument("--seeds", default="1-6")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--top", type=int, default=12)
    a = ap.parse_args()
    binary = os.path.join(a.build, "quorvane")
    work = tempfile.mkdtemp(prefix="qv-callgrind-")
    seeds = parse_seeds(a.seeds)
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as ex:
        runs = list(ex.map(lambda s: one(binary, a.league, a.battle, s, work), seeds))
    good = [r for r in runs if r]
    if not good:
        raise SystemExit("no run finished under callgrind (is valgrind installed?)")
    total = frames = 0
    costs = {}
    for path, n in good:
        rows = annotate(path, inclusive=False)
        total += next(v for v, name in rows if name.startswith("PROGRAM TOTALS"))
        frames += n
        for v, name in rows:
            if not name.startswith("PROGRAM TOTALS"):
                costs[name] = costs.get(name, 0) + v
    print(f"league {a.league} battle {a.battle}, seeds {a.seeds} ({len(good)} of {len(seeds)} ran): "
          f"{total / frames / 1e3:.0f} K instructions per battle frame over {frames} frames")
    print("most expensive functions (own instructions per frame):")
    for name, v in sorted(costs.items(), key=lambda kv: -kv[1])[:a.top]:
        print(f"  {v / frames / 1e3:7.1f} K  {name[:150]}")
    print(f"callgrind files: {work}")


if __name__ == "__main__":
    main()
