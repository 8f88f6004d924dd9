#!/usr/bin/env python3
"""Frame times of the menu with the skin store and the brush panel opened and closed, against the idle menu.

usage: bench/panel_frames.py BUILD_DIR [--runs N] [--headless]
Each run is windowed (SDL's offscreen driver) at a fixed 1/60 s step, so both scripts pass the same frames;
the store's icons are rendered in the first seconds of both. Prints run_end's sceneFrameMs figures.
"""
import argparse
import os

from game_runs import first, run

SETTLE = "set IsTutorialEnded true\nuntil-scene TopScene 10\nwait 3\n"
# Ten visits of each panel; the store pages through its five pages and back each time.
VISIT = ("tap buttonStore\nwait 0.2\n" + "tap ButtonNext\nwait 0.1\n" * 4 + "tap ButtonBack\nwait 0.1\n" * 4 +
         "tap buttonStoreClose\nwait 0.2\ntap buttonBrush\nwait 0.2\ntap buttonBrushCancel\nwait 0.1\n")
VISIT_SECONDS = 0.2 + 0.1 * 8 + 0.2 + 0.2 + 0.1


def figures(binary, script, windowed):
    code, wall, evs = run(binary, script, ["--dt", str(1 / 60), "--param", "Quorvane_Enable_GorgeousTop=true",
                                           "--param", "EnableDailyMission=true"], windowed=windowed)
    end = first(evs, "run_end")
    return end["sceneFrameMs"] if code == 0 and end else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--headless", action="store_true")
    a = ap.parse_args()
    binary = os.path.join(a.build, "quorvane")
    panels = SETTLE + VISIT * 10 + "quit\n"
    idle = SETTLE + f"wait {VISIT_SECONDS * 10:.2f}\nquit\n"
    for label, script in (("idle menu", idle), ("store + brush panel x10", panels)):
        for i in range(a.runs):
            f = figures(binary, script, not a.headless)
            if f:
                print(f"{label:26s} run {i + 1}: {f['frames']} frames, p50 {f['p50']:.2f} ms, p90 {f['p90']:.2f} ms, "
                      f"max {f['max']:.2f} ms")


if __name__ == "__main__":
    main()
