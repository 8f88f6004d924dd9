#!/usr/bin/env python3
"""The floor checker on small trees: clean ones pass, climbing and same-floor includes fail with the line."""
import sys

from checker_cases import run_cases

FLOORS = "platform;state;common;tops;battle;progression|modes;frontend;app"

CASES = [
    # (files, expected exit code, text the report must contain)
    ({"battle/A.cpp": '#include "tops/B.h"\n#include "platform/core/Log.h"\n', "tops/B.h": ""}, 0, ""),
    ({"tops/B.cpp": '#include "battle/A.h"\n', "battle/A.h": ""}, 1, "src/tops/B.cpp:1: tops/ may not include battle/"),
    ({"progression/P.cpp": '// x\n#include "modes/M.h"\n'}, 1, "progression/P.cpp:2: progression/ may not include modes/ (same floor)"),
    ({"state/S.h": '#  include "app/App.h"\n'}, 1, "state/ may not include app/"),
    ({"platform/core/E.cpp": '#include "platform/core/E.h"\n#include <vector>\n'}, 0, ""),
]


def main():
    checker = sys.argv[1]
    return run_cases(CASES, lambda src, top: [checker, src, FLOORS])


if __name__ == "__main__":
    sys.exit(main())
