"""What the source checkers' tests share: each case writes a small tree, runs the checker on it and
compares the exit code and the report with what the case expects."""
import os
import subprocess
import sys
import tempfile


def write_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


def run_cases(cases, command):
    """cases: (files, exit code, text the report must contain); command(src_dir, top_dir) -> argv.
    Returns the process exit status: 1 when any case failed."""
    failed = 0
    for files, code, text in cases:
        with tempfile.TemporaryDirectory() as top:
            src = os.path.join(top, "src")
            write_tree(src, files)
            p = subprocess.run([sys.executable] + command(src, top), capture_output=True, text=True)
        report = p.stdout + p.stderr
        if p.returncode != code or text not in report:
            failed += 1
            print(f"FAIL {sorted(files)}: exit {p.returncode} (want {code}); report:\n{report}")
    print(f"{len(cases) - failed} passed, {failed} failed")
    return 1 if failed else 0
