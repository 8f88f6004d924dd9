#!/usr/bin/env python3
"""Runs the game for a while and samples its resident memory, to show it stays flat.

usage: tools/soak_rss.py [--minutes M] [--every S] [--limit-mb MB] BINARY [GAME ARGS...]

The game gets a throw-away data folder unless GAME ARGS name one, and a script that only waits
(a window on the offscreen driver needs one) unless they name a script. Prints one line per sample
and a summary; exits 1 when the peak passes the limit or the game ends early, 0 otherwise.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def rss_mb(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--minutes", type=float, default=10.0)
    ap.add_argument("--every", type=float, default=10.0, help="seconds between samples")
    ap.add_argument("--limit-mb", type=float, default=200.0)
    ap.add_argument("binary")
    ap.add_argument("game_args", nargs=argparse.REMAINDER)
    a = ap.parse_args()

    work = tempfile.mkdtemp(prefix="qv-soak-")
    args = list(a.game_args)
    if "--data-dir" not in args:
        args += ["--data-dir", os.path.join(work, "data")]
    if "--script" not in args:
        script = os.path.join(work, "idle.qvs")
        with open(script, "w", encoding="utf-8") as f:
            f.write(f"wait {int(a.minutes * 60) + 60}\n")
        args += ["--script", script]
    log = open(os.path.join(work, "game.log"), "w", encoding="utf-8")
    proc = subprocess.Popen([a.binary] + args, stdout=log, stderr=subprocess.STDOUT, cwd=work)
    start = time.monotonic()
    samples = []
    ended_early = False
    try:
        while time.monotonic() - start < a.minutes * 60.0:
            time.sleep(a.every)
            if proc.poll() is not None:
                ended_early = True
                break
            mb = rss_mb(proc.pid)
            samples.append(mb)
            print(f"{time.monotonic() - start:7.0f} s  {mb:7.1f} MB", flush=True)
    finally:
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        log.close()

    if not samples:
        print(f"no samples: the game ended with exit code {proc.returncode} (log in {work})")
        return 1
    peak, first, last = max(samples), samples[0], samples[-1]
    print(f"rss first {first:.1f} MB, last {last:.1f} MB, peak {peak:.1f} MB over {len(samples)} samples, "
          f"limit {a.limit_mb:.0f} MB; game exit code {proc.returncode}")
    if ended_early:
        print(f"the game ended early (log in {work})")
        return 1
    if peak > a.limit_mb:
        print(f"over the limit (log in {work})")
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
