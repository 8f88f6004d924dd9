#!/usr/bin/env python3
"""Renders the desktop icon from the game's own top: the menu drawn offscreen, the top cut out and scaled.

usage: tools/make_icon.py BINARY [OUT_DIR]   (OUT_DIR defaults to assets/desktop/icons)
Needs a build of the game and Debian's python3-pil (sudo apt-get install python3-pil; run it with /usr/bin/python3). Writes quorvane-SIZE.png for each
size the desktop's icon theme uses; the results are committed, so this runs only when the top's look changes.
"""
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SIZES = (256, 128, 64, 48)
# Where the top stands in a 1080 x 1920 frame of the menu, with nothing of the UI over it.
CROP = (420, 705, 660, 945)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    binary = sys.argv[1]
    out_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "assets", "desktop", "icons")
    work = tempfile.mkdtemp(prefix="qv-icon-")
    shot = os.path.join(work, "menu.png")
    script = os.path.join(work, "icon.qvs")
    with open(script, "w", encoding="utf-8") as f:
        f.write(f"until-scene TopScene 10\nwait 1\nscreenshot {shot}\nquit\n")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    proc = subprocess.run([binary, "--window", "1080x1920", "--seed", "1", "--data-dir", os.path.join(work, "data"),
                           "--script", script], env=env, capture_output=True, text=True, timeout=120)
    if proc.returncode != 0 or not os.path.exists(shot):
        print(f"the game did not take the screenshot (exit {proc.returncode}); files in {work}")
        print(proc.stderr[-2000:])
        return 1
    top = Image.open(shot).convert("RGB").crop(CROP)
    os.makedirs(out_dir, exist_ok=True)
    for size in SIZES:
        path = os.path.join(out_dir, f"quorvane-{size}.png")
        top.resize((size, size), Image.LANCZOS).save(path, optimize=True)
        print(path)
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
