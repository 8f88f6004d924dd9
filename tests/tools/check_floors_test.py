#!/usr/bin/env python3
"""The floor checker on small trees: clean ones pass, climbing and same-floor includes fail with the line."""
import os
import subprocess
import sys
import tempfile

FLOORS = "platform;state;common;tops;battle;progression|modes;frontend;app"

CASES = [
    # (files, expected exit code, text the report must contain)
    ({"battle/A.cpp": '#include "tops/B.h"\n#include "platform/core/Log.h"\n', "tops/B.h": ""}, 0, ""),
    ({"tops/B.cpp": '#include "battle/A.h"\n', "battle/A.h": ""}, 1, "src/tops/B.cpp:1: tops/ may not include battle/"),
    ({"progression/P.cpp": '// x\n#include "modes/M.h"\n'}, 1, "progression/P.cpp:2: progression/ may not include modes/ (same floor)"),
    ({"state/S.h": '#  include "app/App.h"\n'}, 1, "state/ may not include app/"),
    ({"platform/core/E.cpp": '#include "platform/core/E.h"\n#include <vector>\n'}, 0, ""),
]


def run(checker, files):
    with tempfile.TemporaryDirectory() as src:
        for rel, text in files.items():
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        p = subprocess.run([sys.executable, checker, src, FLOORS], capture_output=True, text=True)
        return p.returncode, p.stderr


def main():
    checker = sys.argv[1]
    failed = 0
    for files, code, text in CASES:
        rc, err = run(checker, files)
        if rc != code or text not in err:
            failed += 1
            print(f"FAIL {sorted(files)}: exit {rc} (want {code}); report:\n{err}")
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
