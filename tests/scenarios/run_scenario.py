#!/usr/bin/env python3
"""Runs one scenario script on the headless game and checks what it declares.

Expectations are comment lines starting with "#>" in the script itself:
  #> exit N                          the process exit code (default 0)
  #> args --autoplay --param K=V     extra command-line arguments
  #> event NAME [field=value ...]    at least one such event was logged
  #> no-event NAME [field=value ...] no such event was logged
  #> count NAME OP N [field=value]   how many such events (OP one of == != >= <= > <)
  #> dump FILE PATH OP VALUE         a value in a dump written by the script (PATH like data.CurrentLevel,
                                     tops.0.fallen, ui#defaultStartButton for "list contains")
  #> same FILE PATH FILE2 PATH2      a value in one dump equals a value in another (the same bot twice)
  #> stderr TEXT                     the error output contains TEXT
  #> languages en ja ...             run the whole script once per language (--language), each checked
  #> serve PATH STATUS [DELAY] BODY   a real local HTTP server answers PATH (GET or POST) with STATUS and
                                     BODY after DELAY seconds (default 0); {server} in args is its address
  #> serve-header PATH NAME: VALUE    an extra header on that path's answers
  #> posted PATH OP N                how many POST requests reached PATH
  #> requested PATH OP N             how many requests of any method reached PATH
The run happens in a fresh temporary folder (its data folder is fresh too), with --seed 1 unless given;
the folder is removed after a passing run and kept, with its name printed, after a failing one.
Every run also checks the texts on screen (--check-texts): a shown text that did not come from the
language tables ("untranslated_text") or a key a language lacks ("missing_text") fails the scenario.
"""
import http.server
import json
import os
import threading
import time
import shlex
import shutil
import subprocess
import sys
import tempfile

OPS = {
    "==": lambda a, b: a == b, "!=": lambda a, b: a != b, ">=": lambda a, b: a >= b,
    "<=": lambda a, b: a <= b, ">": lambda a, b: a > b, "<": lambda a, b: a < b,
}


def literal(text):
    try:
        return json.loads(text)
    except ValueError:
        return text


def fields_match(event, pairs):
    for pair in pairs:
        key, _, value = pair.partition("=")
        if key not in event or event[key] != literal(value):
            return False
    return True


def lookup(doc, path):
    if "#" in path:
        base, _, item = path.partition("#")
        container = lookup(doc, base) if base else doc
        return item in container
    cur = doc
    for part in path.split("."):
        if isinstance(cur, list):
            cur = cur[int(part)]
        else:
            cur = cur[part]
    return cur


class Routes:
    """What the scenario's local server answers, and the POSTs it received."""

    def __init__(self):
        self.answers = {}   # path -> [status, delay, body, headers]
        self.posts = {}
        self.requests = {}  # path -> how many requests of any method


def start_server(routes):
    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def answer(self):
            path = self.path.split("?")[0]
            routes.requests[path] = routes.requests.get(path, 0) + 1
            status, delay, body, headers = routes.answers.get(path, [404, 0.0, "", []])
            if delay:
                time.sleep(delay)
            data = body.encode("utf-8")
            self.send_response(status)
            for name, value in headers:
                self.send_header(name, value)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def do_GET(self):
            self.answer()

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length).decode("utf-8", "replace")
            routes.posts.setdefault(self.path.split("?")[0], []).append(body)
            self.answer()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    binary, script, assets = sys.argv[1:4]
    with open(script, encoding="utf-8") as f:
        lines = f.read().splitlines()
    checks = [l[2:].strip() for l in lines if l.startswith("#>")]
    expected_exit = 0
    extra = []
    routes = Routes()
    for c in checks:
        if c.startswith("serve "):
            words = c.split(None, 4)
            path, status = words[1], int(words[2])
            try:
                delay, body = float(words[3]), (words[4] if len(words) > 4 else "")
            except (IndexError, ValueError):
                delay, body = 0.0, c.split(None, 3)[3] if len(words) > 3 else ""
            routes.answers[path] = [status, delay, body, routes.answers.get(path, [0, 0, "", []])[3]]
        elif c.startswith("serve-header "):
            _, path, rest = c.split(None, 2)
            name, _, value = rest.partition(":")
            routes.answers.setdefault(path, [200, 0.0, "", []])[3].append((name.strip(), value.strip()))
    server = start_server(routes) if routes.answers else None
    address = f"http://127.0.0.1:{server.server_address[1]}" if server else ""
    for c in checks:
        if c.startswith("exit "):
            expected_exit = int(c.split()[1])
        elif c.startswith("args "):
            extra += [w.replace("{server}", address) for w in shlex.split(c[5:])]
    languages = [None]
    for c in checks:
        if c.startswith("languages "):
            languages = c.split()[1:]
    status = 0
    for language in languages:
        routes.posts.clear()
        routes.requests.clear()
        status |= run_once(binary, script, assets, checks, expected_exit,
                           extra + (["--language", language] if language else []), routes)
    if server:
        server.shutdown()
    return status


def run_once(binary, script, assets, checks, expected_exit, extra, routes):
    work = tempfile.mkdtemp(prefix="qv-scenario-")
    events_path = os.path.join(work, "events.jsonl")
    cmd = [binary, "--headless", "--assets", assets, "--data-dir", os.path.join(work, "data"),
           "--events", events_path, "--script", os.path.abspath(script)]
    if "--seed" not in extra:
        cmd += ["--seed", "1"]
    cmd += ["--check-texts"]
    cmd += extra
    proc = subprocess.run(cmd, cwd=work, capture_output=True, text=True, timeout=600)
    events = []
    if os.path.exists(events_path):
        with open(events_path, encoding="utf-8") as f:
            events = [json.loads(l) for l in f if l.strip()]
    failures = []
    if proc.returncode != expected_exit:
        failures.append(f"exit code {proc.returncode}, expected {expected_exit}")
    for e in events:
        if e.get("event") in ("untranslated_text", "missing_text"):
            failures.append(f"{e['event']}: " + json.dumps({k: v for k, v in e.items() if k not in ("t", "frame")},
                                                           ensure_ascii=False))
    for c in checks:
        words = shlex.split(c)
        kind = words[0]
        if kind == "event":
            if not any(e.get("event") == words[1] and fields_match(e, words[2:]) for e in events):
                failures.append(f"no event matching: {c}")
        elif kind == "no-event":
            if any(e.get("event") == words[1] and fields_match(e, words[2:]) for e in events):
                failures.append(f"unexpected event: {c}")
        elif kind == "count":
            n = sum(1 for e in events if e.get("event") == words[1] and fields_match(e, words[4:]))
            if not OPS[words[2]](n, int(words[3])):
                failures.append(f"{c}: counted {n}")
        elif kind == "dump":
            path = os.path.join(work, words[1])
            try:
                with open(path, encoding="utf-8") as f:
                    doc = json.load(f)
                value = lookup(doc, words[2])
            except (OSError, ValueError, KeyError, IndexError, TypeError) as ex:
                failures.append(f"{c}: {ex!r}")
                continue
            op = words[3] if len(words) > 3 else "=="
            want = literal(words[4]) if len(words) > 4 else True
            if not OPS[op](value, want):
                failures.append(f"{c}: got {value!r}")
        elif kind == "same":
            try:
                values = []
                for name, path in ((words[1], words[2]), (words[3], words[4])):
                    with open(os.path.join(work, name), encoding="utf-8") as f:
                        values.append(lookup(json.load(f), path))
            except (OSError, ValueError, KeyError, IndexError, TypeError) as ex:
                failures.append(f"{c}: {ex!r}")
                continue
            if values[0] != values[1]:
                failures.append(f"{c}: {values[0]!r} against {values[1]!r}")
        elif kind == "posted":
            n = len(routes.posts.get(words[1], []))
            if not OPS[words[2]](n, int(words[3])):
                failures.append(f"{c}: counted {n}")
        elif kind == "requested":
            n = routes.requests.get(words[1], 0)
            if not OPS[words[2]](n, int(words[3])):
                failures.append(f"{c}: counted {n}")
        elif kind in ("serve", "serve-header", "args", "exit"):
            pass
        elif kind == "stderr":
            if c[len("stderr "):] not in proc.stderr:
                failures.append(f"stderr lacks: {c[7:]}")
    if failures:
        print(f"FAIL {os.path.basename(script)} {' '.join(extra)} (in {work})")
        for f_ in failures:
            print("  " + f_)
        print("--- stderr (tail) ---")
        print("\n".join(proc.stderr.splitlines()[-30:]))
        return 1
    print(f"ok {os.path.basename(script)} {' '.join(extra)}: {len(events)} events, exit {proc.returncode}")
    shutil.rmtree(work, ignore_errors=True)  # a failing run keeps its folder, named above, to look into
    return 0


if __name__ == "__main__":
    sys.exit(main())
