#!/usr/bin/env python3
"""Writes the endless leaderboard's computer-player names (made-up handles, one a line) with a fixed seed.

Usage: tools/make_ranking_names.py [OUT]   (default assets/Data/DummyRanking/DummyRankingNames.txt)
The names are built from invented syllables and game words, so none is a real person's name.
"""
import random
import sys

COUNT = 3400  # the leaderboard reads lines 0..3288; a few spare lines cost nothing
SEED = 17

ONSETS = ["b", "br", "d", "dr", "f", "g", "gr", "h", "j", "k", "kr", "l", "m", "n", "p", "r", "s", "sh",
          "st", "t", "tr", "v", "z", "y", "ch", "th", "qu", "w"]
VOWELS = ["a", "e", "i", "o", "u", "ai", "ei", "ou", "ia", "y"]
CODAS = ["", "", "", "n", "r", "l", "s", "x", "k", "th", "m", "nd", "rk"]
WORDS = ["Spin", "Whirl", "Top", "Blade", "Gyro", "Vortex", "Orbit", "Comet", "Nova", "Ink", "Swirl", "Rim",
         "Twist", "Drift", "Bolt", "Storm", "Pixel", "Echo", "Frost", "Ember", "Tide", "Zephyr", "Quartz",
         "Nimbus", "Rocket", "Shadow", "Lucky", "Turbo", "Mochi", "Panda", "Fox", "Otter", "Falcon", "Tiger",
         "Maple", "Cobalt", "Neon", "Lunar", "Solar", "Ripple", "Pebble", "Sprout", "Biscuit", "Waffle"]
TITLES = ["King", "Queen", "Master", "Ace", "Pro", "Kid", "Hero", "Fan", "Boss", "Ninja", "Wizard", "Pilot",
          "Rider", "Chef", "Cat", "Dragon", "Knight", "Runner", "Star", "Champ"]
KANA = ["ka", "ki", "ku", "ke", "ko", "sa", "shi", "su", "ta", "chi", "tsu", "na", "ni", "no", "ha", "hi",
        "mi", "mo", "ya", "yu", "ri", "ro", "wa"]
CJK = ["星", "風", "月", "空", "龍", "虎", "雪", "花", "光", "雷", "海", "森", "火", "影", "翼", "輪", "舞", "陽",
       "こま", "かぜ", "ほし", "ゆき", "そら", "まる", "くるくる", "ぐるぐる", "小", "大", "剣", "心"]


def syllable_name(rng):
    parts = [rng.choice(ONSETS) + rng.choice(VOWELS) for _ in range(rng.randint(2, 3))]
    return ("".join(parts) + rng.choice(CODAS)).capitalize()


def kana_name(rng):
    return "".join(rng.choice(KANA) for _ in range(rng.randint(2, 4))).capitalize()


def handle(rng):
    kind = rng.random()
    if kind < 0.22:
        return syllable_name(rng)
    if kind < 0.36:
        return rng.choice(WORDS) + rng.choice(TITLES)
    if kind < 0.50:
        return rng.choice(WORDS) + rng.choice(WORDS).lower() + str(rng.randint(1, 999))
    if kind < 0.60:
        return syllable_name(rng) + "_" + str(rng.randint(1, 99))
    if kind < 0.70:
        return kana_name(rng)
    if kind < 0.78:
        return rng.choice(["xX", "Mr", "Ms", "Dr", "Lil", "Big", "The"]) + rng.choice(WORDS) + rng.choice(["", "Xx", "Z", "99", "7"])
    if kind < 0.87:
        return "".join(rng.choice(CJK) for _ in range(rng.randint(2, 3)))
    if kind < 0.94:
        return syllable_name(rng) + " " + rng.choice(TITLES)
    return rng.choice(WORDS).upper() + "_" + rng.choice(WORDS).upper()


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/Data/DummyRanking/DummyRankingNames.txt"
    rng = random.Random(SEED)
    names, seen = [], {"You"}
    while len(names) < COUNT:
        n = handle(rng)
        if n in seen or len(n) > 16:
            continue
        seen.add(n)
        names.append(n)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(names) + "\n")


if __name__ == "__main__":
    main()
