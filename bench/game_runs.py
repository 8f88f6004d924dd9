#!/usr/bin/env python3
"""Whole-game measurements with the real binary: battle throughput, battle lengths, frame costs, start-up.

usage: bench/game_runs.py BUILD_DIR [--battles N] [--jobs J]
Prints a Markdown table for the README. Wall-clock figures vary with the machine; ratios are the point.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import statistics
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(os.path.dirname(HERE), "assets")
# The challenge stages' release card would cover START in the leagues that open them.
NO_CARDS = ["--param", "EnableChallengeStagePopup=false"]
STROKE = "stroke 0.05,0.25 0.2,0.32 0.35,0.34 0.5,0.3 0.65,0.22 0.8,0.18 0.95,0.2"


def battle_script(league=0, sub=0, extra=""):
    return "\n".join([
        # The endless mode's release card would cover START in the leagues that open it.
        f"set CurrentLevel {league}", f"set CurrentSubLevel {sub}", "set IsPopupEndlessModeReleasedShown true", extra,
        "until-scene TopScene 10", STROKE, "until-ui defaultStartButton 5", "tap defaultStartButton",
        "until-event battle_start 10", "until-event battle_end 600", "quit", ""])


def run(binary, script, args, windowed=False, prefix=()):
    work = tempfile.mkdtemp(prefix="qv-bench-")
    path = os.path.join(work, "s.qvs")
    with open(path, "w") as f:
        f.write(script)
    events = os.path.join(work, "events.jsonl")
    cmd = list(prefix) + [binary, "--assets", ASSETS, "--data-dir", os.path.join(work, "data"), "--events", events,
           "--script", path] + args
    env = dict(os.environ)
    if windowed:
        env["SDL_VIDEODRIVER"] = "offscreen"
    else:
        cmd.insert(len(prefix) + 1, "--headless")
    start = time.perf_counter()
    proc = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=1800)
    wall = time.perf_counter() - start
    evs = []
    if os.path.exists(events):
        with open(events) as f:
            evs = [json.loads(l) for l in f if l.strip()]
    # A failed run keeps its folder (save, script, events) to look into; a good one leaves nothing.
    if proc.returncode == 0:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"run failed with exit code {proc.returncode}; its files are in {work}")
    return proc.returncode, wall, evs


def first(evs, name):
    return next((e for e in evs if e["event"] == name), None)


def throughput(binary, league, sub, label, seeds=range(1, 11)):
    """Ten seeded battles run one after another: one seed is one fight, and a fight with breaks costs more."""
    game = wall = scene_s = 0.0
    frames = scene_frames = 0
    medians, p90s, bots = [], [], 0
    for seed in seeds:
        code, w, evs = run(binary, battle_script(league, sub, "set UpgradePowerLevel 6"), ["--autoplay", "--seed", str(seed)] + NO_CARDS)
        start, end = first(evs, "battle_start"), first(evs, "battle_end")
        if code != 0 or not start or not end:
            return f"| {label} | failed on seed {seed} (exit {code}) |"
        run_end = first(evs, "run_end") or {}
        game += end["t"] - start["t"]
        wall += w
        frames += run_end.get("frames", end["frame"])
        bots = start["bots"]
        scene = run_end.get("sceneFrameMs") or {}
        if scene.get("total"):
            scene_s += scene["total"] / 1e3
            scene_frames += scene["frames"]
            medians.append(scene["p50"])
            p90s.append(scene["p90"])
    n = len(list(seeds))
    row = (f"| {label}: battle game seconds per wall second, whole runs | {game / wall:,.0f}x "
           f"({game:.1f} s of game over {n} seeds in {wall:.2f} s with start-up and menu, "
           f"{1e6 * wall / max(1, frames):.0f} us per frame, {bots} bot(s)) |")
    if scene_s > 0:
        row += (f"\n| {label}: battle frames alone (the battle scene's frame wall times) | {game / scene_s:,.0f}x "
                f"(median of the seeds' median frames {1e3 * statistics.median(medians):.0f} us, of their p90 "
                f"{1e3 * statistics.median(p90s):.0f} us, {scene_frames} frames) |")
    return row


def one_battle(binary, seed):
    code, wall, evs = run(binary, battle_script(0, 1), ["--autoplay", "--seed", str(seed)] + NO_CARDS)
    start, end = first(evs, "battle_start"), first(evs, "battle_end")
    if not start or not end:
        return None
    return end["playTime"], end["win"]


def frame_cost(binary, windowed):
    script = "until-scene TopScene 10\nwait 0.5\nwait 10\nquit\n"
    code, wall, evs = run(binary, script, ["--dt", str(1 / 60)] if windowed else [], windowed=windowed)
    end = first(evs, "run_end")
    frames = end["frames"] if end else 1
    return wall, frames, evs


def richest_arena(binary, windowed):
    # League 3, battle 2 is fought on the arena with fans, pushers and falling tiles.
    script = "\n".join(["set CurrentLevel 2", "set CurrentSubLevel 1", "until-scene TopScene 10", STROKE,
                         "until-ui defaultStartButton 5", "tap defaultStartButton", "until-event battle_start 10",
                         "wait 8", "quit", ""])
    args = ["--autoplay", "--seed", "3"] + NO_CARDS + (["--dt", str(1 / 60)] if windowed else [])
    code, wall, evs = run(binary, script, args, windowed=windowed)
    start, end = first(evs, "battle_start"), first(evs, "run_end")
    if not start or not end:
        return None, None, None, []
    frames = end["frames"] - start["frame"]
    # The wall time includes start-up and the menu; measure the menu part alone and take it off.
    return wall, frames, start, evs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--battles", type=int, default=200)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    a = ap.parse_args()
    binary = os.path.join(a.build, "quorvane")
    rows = ["| measure | result |", "|---|---|"]
    rows.append(throughput(binary, 0, 1, "1 v 1"))
    rows.append(throughput(binary, 19, 2, "1 v 3"))
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as ex:
        results = [r for r in ex.map(lambda s: one_battle(binary, s), range(1, a.battles + 1)) if r]
    if results:
        lengths = sorted(r[0] for r in results)
        wins = sum(1 for r in results if r[1])
        rows.append(f"| battle length over {len(results)} seeded autoplay battles (league 1, battle 2) | median "
                    f"{statistics.median(lengths):.1f} s, longest {lengths[-1]:.1f} s, player won {wins} |")
    wall, frames, _ = frame_cost(binary, windowed=False)
    rows.append(f"| headless frame of the top scene | {1e6 * wall / frames:.0f} us ({frames / wall:,.0f} frames/s) |")
    wall, frames, evs = frame_cost(binary, windowed=True)
    fi = first(evs, "first_interactive")
    rows.append(f"| windowed frame of the top scene, 540x960, offscreen EGL (software GL here) | {1e3 * wall / frames:.1f} ms |")
    if fi:
        rows.append(f"| process start to first interactive frame of the top scene, windowed | {fi['ms']:.0f} ms |")
    for windowed in (False, True):
        w0, f0, _ = frame_cost(binary, windowed)
        wall, frames, start, evs_rich = richest_arena(binary, windowed)
        if wall:
            per_menu = w0 / f0
            per = max(0.0, wall - per_menu * start["frame"]) / max(1, frames)
            where = "windowed 540x960 offscreen EGL (software GL here)" if windowed else "headless"
            rows.append(f"| battle frame in the richest arena ({start['arena']}), {where} | {1e3 * per:.2f} ms |")
            scene = (first(evs_rich, "run_end") or {}).get("sceneFrameMs") if windowed else None
            if scene:
                rows.append(f"| battle frames in the richest arena, windowed, each frame finished | median {scene['p50']:.1f} ms, "
                            f"p90 {scene['p90']:.1f} ms, worst {scene['max']:.1f} ms over {scene['frames']} frames |")
    print("\n".join(rows))


if __name__ == "__main__":
    main()
