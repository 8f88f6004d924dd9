#!/usr/bin/env python3
"""The level calibration's fit: a noisy rise between steps is pooled away, and the aim is read off between steps."""
import importlib.util
import sys


def load(path):
    spec = importlib.util.spec_from_file_location("calibrate_levels", path)
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod


def main():
    cal = load(sys.argv[1])
    failures = []
    fits = [
        # (step, win rate, battles) -> the non-increasing fit
        ([(0, 90, 60), (4, 70, 60), (8, 40, 60)], [(0, 90), (4, 70), (8, 40)]),
        # a stronger bot measured as easier (noise) is pooled with its neighbour, weighted by battles
        ([(0, 90, 60), (4, 60, 60), (8, 70, 60)], [(0, 90), (4, 65), (8, 65)]),
        ([(0, 60, 100), (4, 80, 300), (8, 30, 60)], [(0, 75), (4, 75), (8, 30)]),
        ([(0, 50, 60)], [(0, 50)]),
    ]
    for points, want in fits:
        got = cal.non_increasing(points)
        if [(s, round(r, 6)) for s, r in got] != want:
            failures.append(f"non_increasing({points}) = {got}, want {want}")
    fit = [(-4, 95.0), (0, 80.0), (4, 60.0), (8, 40.0)]
    crossings = [
        (99.0, -4),   # easier than the easiest measured: the lowest step
        (80.0, 0),
        (70.0, 2),    # halfway between 80 and 60
        (45.0, 7),
        (10.0, 8),    # harder than the hardest measured: the highest step
    ]
    for aim, want in crossings:
        got = cal.crossing(fit, aim)
        if abs(got - want) > 1e-9:
            failures.append(f"crossing(aim {aim}) = {got}, want {want}")
    if cal.crossing([(0, 70.0), (4, 70.0), (8, 20.0)], 70.0) != 0:
        failures.append("a flat stretch at the aim should give its first step")
    for f in failures:
        print("FAIL", f)
    print(f"{len(fits) + len(crossings) + 1 - len(failures)} of {len(fits) + len(crossings) + 1} cases hold")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
