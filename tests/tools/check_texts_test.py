#!/usr/bin/env python3
"""The text checker on small trees: labels from the tables pass; typed labels and unknown keys fail with the line."""
import json
import os
import sys

from checker_cases import run_cases

ENGLISH = {"menu.start": "START", "bracket.league": "LEAGUE [n]"}

CASES = [
    # (files, expected exit code, text the report must contain)
    ({"a/A.cpp": 'MakeButton(root, "defaultStartButton", Tr("menu.start"), Style::Primary);\n'}, 0, ""),
    ({"a/A.cpp": 'MakeText(root, "textLeague", Tr("bracket.league", level + 1), Role::Title,\n  At({0, 1}));\n'}, 0, ""),
    ({"a/A.cpp": 'MakeText(root, "uiCoinReward", "+" + std::to_string(coins), Role::Number, p);\n'}, 0, ""),
    ({"a/A.cpp": 'x->text = "x" + std::to_string(n);\n'}, 0, ""),
    ({"a/A.cpp": '// one\nMakeButton(root, "buttonNext", "NEXT", Style::Primary);\n'}, 1, "a/A.cpp:2: label \"NEXT\""),
    ({"a/A.cpp": 'MakeText(card, "hint", lost ? Tr("menu.start") : "You win", Role::Body, p);\n'}, 1, "label \"You win\""),
    ({"a/B.cpp": 'label->text = "RETRY";\n'}, 1, "a/B.cpp:1: label \"RETRY\""),
    ({"a/C.cpp": 'auto s = Tr("menu.stat");\n'}, 1, "a/C.cpp:1: text key 'menu.stat' is not in the English table"),
    ({"s/Ads.cpp": 'MakeText(back, "adTitle", LookupText("menu.start", "Advert"), Role::Title, p);\n'}, 0, ""),
]


def main():
    checker = sys.argv[1]

    def command(src, top):
        en = os.path.join(top, "en.json")
        with open(en, "w") as f:
            json.dump(ENGLISH, f)
        return [checker, src, en]

    return run_cases(CASES, command)


if __name__ == "__main__":
    sys.exit(main())
