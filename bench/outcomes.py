#!/usr/bin/env python3
"""Balance simulator: many seeded battles of the real binary per league, battle, player profile and wing drawing.

usage: bench/outcomes.py BUILD_DIR [--profiles passive,novice,skilled] [--shapes wave] [--leagues 1-28]
                         [--battles 1-3] [--seeds N] [--jobs J] [--table ID] [--set NAME=VALUE]...
                         [--param KEY=VALUE]... [--csv FILE] [--png FILE] [--label TEXT] [--assets DIR]
A profile is an --autoplay profile of the game, or "passive" (nobody touches the screen). Leagues and battles
are 1-based ranges ("1-5", "1,3,7"); shapes are line, wave, scribble, circle or seeded (a drawing of each seed's
own). --table is the level table ("DAB" by default, "EASY"); --set assigns a
progress property before the battle (UpgradeSpeedLevel=3), --param a tunable parameter. Each battle is its own
process in a fresh data folder, seed 1..N; run the whole command under `taskset -c 0-11` next to timings.
Prints one line a cell, then one a profile over all its battles (median play time, battles over 90 s), and
writes the cells as CSV (appending to a file that has a header already) and a picture of the win rate by
league, one line per profile (and table, when the CSV holds several).
"""
import argparse
import concurrent.futures
import csv
import json
import math
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(os.path.dirname(HERE), "assets")


def circle(cx, cy, r, n):
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n + 1)]


# Wing drawings in drawing-panel units (0..1 across, 0..0.5 up), one point a frame.
SHAPES = {
    "line": [(0.05 + 0.9 * i / 12, 0.25) for i in range(13)],
    "wave": [(0.05, 0.25), (0.2, 0.32), (0.35, 0.34), (0.5, 0.3), (0.65, 0.22), (0.8, 0.18), (0.95, 0.2)],
    "scribble": [(0.35 + 0.3 * (i % 2), 0.15 + 0.2 * ((i // 2) % 2) + 0.01 * i) for i in range(14)],
    "circle": circle(0.5, 0.25, 0.16, 16),
    "seeded": None,  # drawn from the seed, below
}


def seeded_points(seed):
    # With one drawing for every seed an early battle (one bot, one pattern) barely feels the seed and its
    # seeds replay nearly one fight; this gives each seed a wing of its own: seven points left to right,
    # heights anywhere in the panel's band, short and long, flat and bent.
    rng = random.Random(seed)
    xs = sorted(rng.uniform(0.05, 0.95) for _ in range(7))
    return [(x, rng.uniform(0.08, 0.42)) for x in xs]

FIELDS = ["table", "profile", "shape", "setting", "league", "battle", "battles", "ended", "wins", "win_rate",
          "median_s", "longest_s", "over_60s", "over_90s", "self_falls", "early_self_falls", "player_self_falls"]


def ranges(text):
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out += list(range(int(a), int(b or a) + 1))
    return out


def battle(binary, assets, job):
    table, profile, shape, sets, params, league, sub, seed = job
    work = tempfile.mkdtemp(prefix="qv-outcome-")
    try:
        points = seeded_points(seed) if shape == "seeded" else SHAPES[shape]
        stroke = "stroke " + " ".join(f"{x:.3f},{y:.3f}" for x, y in points)
        # Balance is about battles: a fresh game's first-run tutorials are taken as done.
        lines = ["set IsTutorialEnded true", f"set CurrentLevel {league - 1}", f"set CurrentSubLevel {sub - 1}"]
        lines += [f"set {k} {v}" for k, v in sets]
        lines += ["until-scene TopScene 10", stroke, "until-ui defaultStartButton 5", "tap defaultStartButton",
                  "until-event battle_start 10", "until-event battle_end 600", "quit", ""]
        script = os.path.join(work, "s.qvs")
        with open(script, "w") as f:
            f.write("\n".join(lines))
        events = os.path.join(work, "e.jsonl")
        cmd = [binary, "--headless", "--assets", assets, "--data-dir", os.path.join(work, "d"), "--seed", str(seed),
               "--events", events, "--script", script, "--param", f"LevelTableId={table}",
               # A later league's menu opens the challenge stages' release popup over START.
               "--param", "EnableChallengeStagePopup=false"]
        cmd += [a for k, v in params for a in ("--param", f"{k}={v}")]
        if profile != "passive":
            cmd += ["--autoplay", profile]
        try:
            subprocess.run(cmd, capture_output=True, timeout=1800)
            with open(events) as f:
                log = [json.loads(line) for line in f if line.strip()]
        except (OSError, ValueError, subprocess.TimeoutExpired):
            log = []  # a run that crashed or hung counts as a battle that did not end
        end = next((e for e in log if e["event"] == "battle_end"), None)
        alone = [e for e in log if e["event"] == "top_fell" and not e["touched"]]
        falls = [e for e in alone if e["tag"] == "Bot"]
        return {"win": end["win"] if end else None, "time": end["playTime"] if end else None,
                "self_falls": len(falls), "early": sum(1 for e in falls if e["playTime"] < 3.0),
                "player_alone": sum(1 for e in alone if e["tag"] == "Player")}
    finally:
        shutil.rmtree(work, ignore_errors=True)


def summarise(key, rows):
    table, profile, shape, setting, league, sub = key
    done = [r for r in rows if r["win"] is not None]
    times = sorted(r["time"] for r in done)
    wins = sum(1 for r in done if r["win"])
    return {"table": table, "profile": profile, "shape": shape, "setting": setting, "league": league, "battle": sub,
            "battles": len(rows), "ended": len(done), "wins": wins,
            "win_rate": round(100.0 * wins / len(done), 1) if done else "",
            "median_s": round(statistics.median(times), 1) if times else "",
            "longest_s": round(times[-1], 1) if times else "",
            "over_60s": sum(1 for t in times if t > 60.0), "over_90s": sum(1 for t in times if t > 90.0),
            "self_falls": sum(r["self_falls"] for r in rows), "early_self_falls": sum(r["early"] for r in rows),
            "player_self_falls": sum(r["player_alone"] for r in rows)}


def write_csv(path, cells):
    fresh = not os.path.exists(path) or os.path.getsize(path) == 0
    with open(path, "a", newline="") as f:
        w = csv.DictWriter(f, FIELDS)
        if fresh:
            w.writeheader()
        w.writerows(cells)


def picture(csv_path, png_path, label):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    with open(csv_path) as f:
        cells = list(csv.DictReader(f))
    lines = {}
    for c in cells:
        if c["win_rate"] == "":
            continue
        key = (c["table"], c["profile"], c["shape"], c["setting"])
        lines.setdefault(key, {}).setdefault(int(c["league"]), []).append((float(c["win_rate"]), int(c["ended"])))
    fig, ax = plt.subplots(figsize=(9, 5), dpi=120)
    for key, by_league in sorted(lines.items()):
        xs = sorted(by_league)
        # The league's win rate over all its battles, each weighted by the battles that ended.
        ys = [sum(r * n for r, n in by_league[x]) / max(1, sum(n for _, n in by_league[x])) for x in xs]
        name = " ".join(k for k in key if k)
        # Leagues far apart are shown as points: a line between them would claim the leagues in between.
        style = "none" if len(xs) < 5 else ("--" if key[0] != "DAB" else "-")
        ax.plot(xs, ys, marker="o", markersize=5, label=name, linestyle=style)
    ax.set_xlabel("league")
    ax.set_ylabel("player's win rate (%)")
    ax.set_ylim(0, 100)
    ax.grid(alpha=0.3)
    ax.set_title(label or "win rate by league")
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(png_path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--profiles", default="passive,novice,skilled")
    ap.add_argument("--shapes", default="wave")
    ap.add_argument("--leagues", default="1")
    ap.add_argument("--battles", default="1-3")
    ap.add_argument("--seeds", type=int, default=100)
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 2))
    ap.add_argument("--table", default="DAB")
    ap.add_argument("--set", action="append", default=[], metavar="NAME=VALUE")
    ap.add_argument("--param", action="append", default=[], metavar="KEY=VALUE")
    ap.add_argument("--csv")
    ap.add_argument("--png")
    ap.add_argument("--label", default="")
    ap.add_argument("--assets", default=ASSETS, help="the content to play (the tree's own by default)")
    a = ap.parse_args()
    binary = os.path.join(a.build, "quorvane")
    sets = [tuple(s.split("=", 1)) for s in a.set]
    params = [tuple(p.split("=", 1)) for p in a.param]
    setting = " ".join(a.set + a.param)
    for s in a.shapes.split(","):
        if s not in SHAPES:
            ap.error(f"unknown shape '{s}' (shapes: {', '.join(SHAPES)})")
    keys = [(a.table, p, s, setting, lg, b) for p in a.profiles.split(",") for s in a.shapes.split(",")
            for lg in ranges(a.leagues) for b in ranges(a.battles)]
    jobs = [(k, (a.table, k[1], k[2], sets, params, k[4], k[5], seed)) for k in keys for seed in range(1, a.seeds + 1)]
    results = {k: [] for k in keys}
    cells = []
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as ex:
        futures = {ex.submit(battle, binary, a.assets, j): k for k, j in jobs}
        for fut in concurrent.futures.as_completed(futures):
            k = futures[fut]
            results[k].append(fut.result())
            if len(results[k]) == a.seeds:
                c = summarise(k, results[k])
                cells.append(c)
                print(f"{c['table']} {c['profile']:8} {c['shape']:8} {setting + ' ' if setting else ''}"
                      f"league {c['league']:2} battle {c['battle']}: won {c['win_rate']} % of {c['ended']}/{c['battles']}"
                      f", median {c['median_s']} s, longest {c['longest_s']} s, over 60 s {c['over_60s']}, "
                      f"over 90 s {c['over_90s']}, untouched bot falls {c['self_falls']} ({c['early_self_falls']} "
                      f"in the first 3 s), untouched player falls {c['player_self_falls']}", flush=True)
    # Over every battle of a profile, not per cell: what a player meets over the whole run.
    for profile in a.profiles.split(","):
        rows = [r for k in keys if k[1] == profile for r in results[k]]
        times = sorted(r["time"] for r in rows if r["time"] is not None)
        long_ = sum(1 for t in times if t > 90.0) + sum(1 for r in rows if r["time"] is None)
        print(f"{a.table} {profile:8} all {len(rows)} battles: median {statistics.median(times) if times else 0:.1f} s, "
              f"over 90 s or not ended {long_} ({100.0 * long_ / max(1, len(rows)):.1f} %), untouched bot falls in "
              f"the first 3 s {sum(r['early'] for r in rows)}", flush=True)
    order = {k: i for i, k in enumerate(keys)}
    cells.sort(key=lambda c: order[(c["table"], c["profile"], c["shape"], c["setting"], c["league"], c["battle"])])
    if a.csv:
        write_csv(a.csv, cells)
        if a.png:
            picture(a.csv, a.png, a.label)
    return 0 if all(c["ended"] == c["battles"] for c in cells) else 1


if __name__ == "__main__":
    sys.exit(main())
