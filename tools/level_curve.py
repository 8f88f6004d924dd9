#!/usr/bin/env python3
"""Sets the bot levels of the league ladders in assets/Data/LevelTable.json along one smooth difficulty curve.

usage: tools/level_curve.py [--check]
Each table's battles are numbered in play order (league by league, battle by battle); a battle's speed and
power levels rise linearly with that number between the table's first and last values below, and then move
by the battle's own offset in tools/level_offsets.json (both levels by the same number of steps), which
tools/calibrate_levels.py measures: arenas and patterns differ, so one curve of levels is not one curve of
difficulty. A league's last
battle would otherwise fight with its bot template's own values whatever the league, so it gets a one-bot
enemy list at its own levels that chases the player (at a final's levels a zone pattern carries a lone bot over
the rim by itself); a final of several bots gives each a little less, keeps their patterns and puts them on
spawn points far enough apart that their wings do not touch while the tops wait for Fight. A final is fought on a
table without fans: a final's fast bot charging the player through a turning blade is flung off by it within
seconds (in over half the battles of the top leagues), so a final on a fan arena moves to a plain table; and a
lone final bot on the wide plain Stage3 ran one final in twenty past 90 s, so those move to Stage1. The other
battles' arenas and patterns stay as authored; the VIP and challenge tables are not touched. --check only says
whether the file already matches.
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(os.path.dirname(HERE), "assets", "Data", "LevelTable.json")
OFFSETS = os.path.join(HERE, "level_offsets.json")

# Per table: (speed, power) levels of its first and of its last battle, and the final's edge over the
# league's other battles.
CURVES = {
    "DAB": {"first": (0.0, 0.0), "last": (22.0, 16.0), "final_edge": 1},
    "EASY": {"first": (0.0, 0.0), "last": (8.0, 6.0), "final_edge": 0},
}
FINAL_MASS = 0.72         # the final's bot weighs what the template "Bot 6" does
# Levels each bot of a several-bot final gives up, by the number of bots: with 2 each the three-bot finals of
# leagues 20 and 25 were won by a novice 10 and 0 times in 20, against 40-60 for the finals around them.
CROWD_DISCOUNT = {2: 4, 3: 8}
CROWD_SPAWNS = {2: [1, 2], 3: [0, 1, 2]}  # spawn point indices by the number of bots
# A final's arena instead of one with fans, or of the widest plain one: a plain table close in size and outline.
FAN_FREE = {"Stage3": "Stage1", "Stage4": "Stage1", "Stage7": "Stage2", "Stage8": "Stage6"}


def levels(curve, index, count):
    t = index / max(1, count - 1)
    (s0, p0), (s1, p1) = curve["first"], curve["last"]
    return round(s0 + (s1 - s0) * t), round(p0 + (p1 - p0) * t)


def load_offsets(path=OFFSETS):
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return {k: v for k, v in json.load(f).items() if k in CURVES}


def save_offsets(offsets, path=OFFSETS):
    # One table a line: a recalibration's diff shows which table moved.
    with open(path, "w") as f:
        f.write("{\n" + ",\n".join(f'  "{k}": {json.dumps(v)}' for k, v in sorted(offsets.items())) + "\n}\n")


def retune(lines, offsets=None):
    offsets = offsets or {}
    out, table, league, battles = [], None, -1, []
    # First pass: count each table's battles so the curve spans all of them.
    counts, current = {}, None
    for line in lines:
        m = re.search(r'"levelTableId": "([^"]+)"', line)
        if m:
            current = m.group(1)
        if '"vips"' in line:
            break
        if current in CURVES and line.strip().startswith('{"stage"'):
            counts[current] = counts.get(current, 0) + 1
    index = {k: 0 for k in counts}
    in_levels = True
    for line in lines:
        if '"vips"' in line:
            in_levels = False
        m = re.search(r'"levelTableId": "([^"]+)"', line)
        if m and in_levels:
            table = m.group(1)
        if not (in_levels and table in CURVES and line.strip().startswith('{"stage"')):
            out.append(line)
            continue
        if '"subLevels"' in line:
            out.append(line)
            continue
        body = line.strip()
        comma = body.endswith(",")
        row = json.loads(body.rstrip(","))
        curve = CURVES[table]
        speed, power = levels(curve, index[table], counts[table])
        own = offsets.get(table, [])
        step = own[index[table]] if index[table] < len(own) else 0
        speed, power = max(0, speed + step), max(0, power + step)
        index[table] += 1
        final = not comma  # a league's last battle is the last line of its list
        row["battleSpeed"], row["battlePower"] = speed, power
        if final:
            row["stage"] = FAN_FREE.get(row["stage"], row["stage"])
            speed, power = speed + curve["final_edge"], power + curve["final_edge"]
            row["battleSpeed"], row["battlePower"] = speed, power
            enemies = row.get("status", {}).get("enemies", [])
            if len(enemies) > 1:
                spawns = CROWD_SPAWNS[len(enemies)]
                for e, spawn in zip(enemies, spawns):
                    e["speed"] = max(0, speed - CROWD_DISCOUNT[len(enemies)])
                    e["power"] = max(0, power - CROWD_DISCOUNT[len(enemies)])
                    e["spawnPointIndex"] = spawn
            else:
                # A lone final bot chases: a zone pattern at a final's levels carries it over the rim alone.
                row["status"] = {"enemies": [{"speed": speed, "power": power, "mass": FINAL_MASS,
                                              "pattern": "ChasePlayer", "spawnPointIndex": 0, "bot": ""}]}
        indent = line[:len(line) - len(line.lstrip())]
        out.append(indent + json.dumps(row, separators=(", ", ": ")) + ("," if comma else ""))
    return out


def main():
    with open(TABLE) as f:
        lines = f.read().split("\n")
    new = retune(lines, load_offsets())
    if "--check" in sys.argv:
        same = new == lines
        print("level table matches the curve" if same else "level table differs from the curve")
        return 0 if same else 1
    with open(TABLE, "w") as f:
        f.write("\n".join(new))
    return 0


if __name__ == "__main__":
    sys.exit(main())
