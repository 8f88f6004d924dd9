#!/usr/bin/env python3
"""Outcomes of many seeded battles of the real binary: win rate and play time, to compare builds.

usage: bench/outcomes.py BUILD_DIR [--battles N] [--league L] [--battle B] [--passive] [--jobs J]
League and battle are 1-based. Without --passive the player's top is steered by --autoplay.
Changes that can alter play (collision shapes, physics steps) are judged by these figures, seed for seed.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(os.path.dirname(HERE), "assets")
STROKE = "stroke 0.05,0.25 0.2,0.32 0.35,0.34 0.5,0.3 0.65,0.22 0.8,0.18 0.95,0.2"


def battle(binary, seed, league, sub, passive):
    work = tempfile.mkdtemp(prefix="qv-outcome-")
    try:
        script = os.path.join(work, "s.qvs")
        with open(script, "w") as f:
            f.write("\n".join([f"set CurrentLevel {league - 1}", f"set CurrentSubLevel {sub - 1}",
                               "until-scene TopScene 10", STROKE, "until-ui defaultStartButton 5",
                               "tap defaultStartButton", "until-event battle_start 10",
                               "until-event battle_end 300", "quit", ""]))
        events = os.path.join(work, "e.jsonl")
        cmd = [binary, "--headless", "--assets", ASSETS, "--data-dir", os.path.join(work, "d"), "--seed", str(seed),
               "--events", events, "--script", script] + ([] if passive else ["--autoplay"])
        subprocess.run(cmd, capture_output=True, timeout=900)
        with open(events) as f:
            ends = [e for e in map(json.loads, f) if e["event"] == "battle_end"]
        return (seed, ends[0]["win"], ends[0]["playTime"]) if ends else (seed, None, None)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--battles", type=int, default=200)
    ap.add_argument("--league", type=int, default=1)
    ap.add_argument("--battle", type=int, default=2)
    ap.add_argument("--passive", action="store_true")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    a = ap.parse_args()
    binary = os.path.join(a.build, "quorvane")
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as ex:
        rows = list(ex.map(lambda s: battle(binary, s, a.league, a.battle, a.passive), range(1, a.battles + 1)))
    done = [r for r in rows if r[1] is not None]
    if not done:
        print("no battle ended")
        return 1
    times = sorted(r[2] for r in done)
    wins = sum(1 for r in done if r[1])
    who = "passive player" if a.passive else "autoplay"
    print(f"league {a.league} battle {a.battle}, {who}: {len(done)}/{len(rows)} battles ended; "
          f"player won {wins} ({100.0 * wins / len(done):.0f} %); play time median {statistics.median(times):.1f} s, "
          f"p90 {times[int(0.9 * (len(times) - 1))]:.1f} s, longest {times[-1]:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
