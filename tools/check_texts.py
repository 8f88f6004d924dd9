#!/usr/bin/env python3
"""Checks the game's sources against the English text table.

Fails (exit 1, one line a finding) on:
  - a text key used in the code (Tr("key"), Tr("key", n), LookupText("key", ...)) that English lacks;
  - a string literal with letters handed straight to a label: the label argument of MakeText, MakeButton
    and VideoButton, or the right side of `text =`; those must come from the tables.
Usage: check_texts.py SRC_DIR EN_JSON
"""
import json
import os
import re
import sys

KEY_CALL = re.compile(r'\b(?:Tr|LookupText)\(\s*"([^"\\]+)"')
LABEL_CALL = re.compile(r'\b(MakeText|MakeButton|VideoButton)\(')
TEXT_ASSIGN = re.compile(r'(?:->|\.)text\s*=\s*"((?:[^"\\]|\\.)*)"')
WORD = re.compile(r'[A-Za-z]{2,}')


def arguments(src, start):
    """The top-level arguments of the call whose '(' is at src[start]."""
    depth, args, cur, i, quote = 0, [], [], start, None
    while i < len(src):
        c = src[i]
        if quote:
            cur.append(c)
            if c == "\\":
                cur.append(src[i + 1])
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
            cur.append(c)
        elif c in "([{":
            depth += 1
            if depth > 1:
                cur.append(c)
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append("".join(cur).strip())
                return args
            cur.append(c)
        elif c == "," and depth == 1:
            args.append("".join(cur).strip())
            cur = []
        else:
            cur.append(c)
        i += 1
    return args


def bare_words(expr):
    """Letters in a string literal of expr that is not a key handed to Tr()."""
    stripped = re.sub(r'\bLookupText\(\s*"[^"]*"\s*,\s*"(?:[^"\\]|\\.)*"', "", expr)  # key and engine fallback
    stripped = re.sub(r'\bTr\(\s*"[^"]*"', "", stripped)
    for lit in re.findall(r'"((?:[^"\\]|\\.)*)"', stripped):
        if WORD.search(lit):
            return lit
    return None


def main():
    src_dir, en_path = sys.argv[1:3]
    with open(en_path, encoding="utf-8") as f:
        english = json.load(f)
    findings = []
    for root, _, files in os.walk(src_dir):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src_dir)
            with open(path, encoding="utf-8") as f:
                src = f.read()
            line_of = lambda pos: src.count("\n", 0, pos) + 1
            for m in KEY_CALL.finditer(src):
                if m.group(1) not in english:
                    findings.append(f"{rel}:{line_of(m.start())}: text key '{m.group(1)}' is not in the English table")
            # The engine's own builders are the definitions, not uses.
            if rel.startswith("platform/ui/"):
                continue
            for m in LABEL_CALL.finditer(src):
                args = arguments(src, m.end() - 1)
                if len(args) < 3 or args[0].startswith(("Parent", "engine::")) and " " in args[0]:
                    continue  # a declaration, not a call
                if lit := bare_words(args[2]):
                    findings.append(f"{rel}:{line_of(m.start())}: label \"{lit}\" is not from the text tables")
            for m in TEXT_ASSIGN.finditer(src):
                if WORD.search(m.group(1)):
                    findings.append(f"{rel}:{line_of(m.start())}: label \"{m.group(1)}\" is not from the text tables")
    for f_ in findings:
        print(f_)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
