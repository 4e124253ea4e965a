#!/usr/bin/env python3
"""A soak of both programs under the sanitizer build.

Two things run side by side until the time is up:
  - random renders of weaver-render and zembrano-render across sizes, sweeps,
    options and bad arguments: each must end with status 0, 1 or 2, never by
    a signal, a time-out or a sanitizer report; status 0 must leave a whole
    output, any other status none;
  - the two windows, one session after another, each under its own Xvfb:
    random clicks, keys and resizes with xdotool, then a close; the resident
    memory is sampled all the while.

usage: soak.py --bin BUILD_DIR [--minutes N] [--work DIR] [--seed N]
Prints a summary and writes DIR/soak.json; exit status 1 when anything failed.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SUPPRESSIONS = os.path.join(os.path.dirname(HERE), "sanitizers", "lsan-system.supp")
REPORT_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                "SUMMARY: UndefinedBehaviorSanitizer", "AddressSanitizer:DEADLYSIGNAL")
RENDER_TIMEOUT = 240  # seconds; a render that takes longer counts as hung
CLOSE_TIMEOUT = 60    # seconds from the close to the end of the process


def sanitizer_env(extra=None):
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = "detect_leaks=1"
    env["UBSAN_OPTIONS"] = "print_stacktrace=1"
    env["LSAN_OPTIONS"] = "suppressions=" + SUPPRESSIONS
    env.pop("QT_QPA_PLATFORM", None)
    if extra:
        env.update(extra)
    return env


def sanitizer_report(text):
    return any(mark in text for mark in REPORT_MARKS)


class Log:
    """Results of every case, shared by the threads."""

    def __init__(self):
        self.lock = threading.Lock()
        self.cases = {}      # kind -> count
        self.statuses = {}   # kind -> {status: count}
        self.failures = []   # dicts
        self.worst = {}      # kind -> [(seconds, args)] longest first
        self.sessions = []   # window sessions

    def case(self, kind, status, seconds, args, failure=None, stderr=""):
        with self.lock:
            self.cases[kind] = self.cases.get(kind, 0) + 1
            self.statuses.setdefault(kind, {})
            self.statuses[kind][str(status)] = self.statuses[kind].get(str(status), 0) + 1
            worst = self.worst.setdefault(kind, [])
            worst.append((round(seconds, 2), args))
            worst.sort(key=lambda w: -w[0])
            del worst[5:]
            if failure:
                self.failures.append({"kind": kind, "why": failure, "args": args, "status": status,
                                      "stderr": stderr[-3000:]})
                print(f"soak: FAILURE {kind}: {failure}: {' '.join(args)}", flush=True)


# ---------------------------------------------------------------- renders

BAD_NUMBERS = ["", "abc", "0x10", "1e3", " 10", "10 ", "+5", "-0", "--1", "99999999999999999999",
               "4294967296", "-2147483649", "1.5", "nan", "inf", "0", "-1", "1x", "x1", "10x10x10"]
BAD_SIZES = ["0x0", "-1x5", "5x-1", "1e2x1e2", " 10x10", "10x 10", "10X10", "x", "100000x100000",
             "40000x40000", "32767x1", "1x32767", "16385x16385", "abc", "", "10x", "x10", "0x10"]


def choose_outputs(rng, work, table):
    """Picks one row of (cumulative probability, leading arguments or a function
    drawing them, [(option, name)]). A name ending in / is a folder, made here;
    only files are returned as outputs."""
    kind = rng.random()
    row = next((r for r in table if kind < r[0]), table[-1])
    args, outputs = list(row[1]() if callable(row[1]) else row[1]), []
    for option, name in row[2]:
        path = os.path.join(work, name)
        if name.endswith("/"):
            os.makedirs(path, exist_ok=True)
        else:
            outputs.append(path)
        args += [option, path]
    return args, outputs


def weaver_render_case(rng, work):
    args = []
    size = rng.choice([(rng.randint(1, 40), rng.randint(1, 40)),
                       (rng.randint(40, 400), rng.randint(40, 300)),
                       (rng.randint(400, 1280), rng.randint(300, 800)),
                       (rng.randint(400, 1280), rng.randint(300, 800)),
                       rng.choice([(1920, 1080), (1280, 720), (2560, 1440), (3000, 200), (200, 3000)])])
    args += ["--size", f"{size[0]}x{size[1]}"]
    if rng.random() < 0.9:
        args += ["--seed", str(rng.randint(0, 2**32 - 1))]
    if rng.random() < 0.5:
        args += ["--sweep", f"tk{rng.randint(1, 9)}"]
    if rng.random() < 0.3:
        args += ["--direction", rng.choice(["out", "in"])]
    if rng.random() < 0.3:
        args += ["--pumps", str(rng.randint(1, 500))]
    if rng.random() < 0.2:
        args += ["--background", "%06X" % rng.randint(0, 0xFFFFFF)]
    if rng.random() < 0.4:
        fixed = {
            "Family": lambda: rng.randint(1, 4), "FormulaRoll": lambda: rng.randint(0, 119),
            "RhoRoll": lambda: rng.randint(0, 98), "ModulRoll": lambda: rng.randint(0, 98),
            "NCol": lambda: rng.randint(2, 15), "Fa": lambda: round(rng.uniform(0.05, 1.05), 3),
            "Fb": lambda: round(rng.uniform(0.05, 1.05), 3), "RingStep": lambda: rng.randint(5, 94),
            "FlipX": lambda: rng.randint(0, 1), "Mirror": lambda: rng.randint(0, 1),
            "SweepRoll": lambda: rng.randint(1, 71), "SweepStep": lambda: rng.choice([1, -1]),
            "ImageKind": lambda: rng.choice([1, 1, 1, 2]),
        }
        names = rng.sample(sorted(fixed), rng.randint(1, 4))
        args += ["--set", ",".join(f"{n}={fixed[n]()}" for n in names)]
    count = lambda: ["--count", str(rng.randint(1, 3))]
    more, outputs = choose_outputs(rng, work, [(0.7, [], [("--out", "w.png")]),
                                               (0.85, [], [("--grid", "w.txt")]),
                                               (1.0, count, [("--out", "count/")])])
    return args + more, outputs


def zembrano_render_case(rng, work):
    args = []
    size = rng.choice([(rng.randint(1, 200), rng.randint(1, 200)),
                       (rng.randint(400, 1600), rng.randint(300, 1000)),
                       (rng.randint(400, 1600), rng.randint(300, 1000)),
                       rng.choice([(1024, 720), (1920, 1080), (3840, 2160), (500, 3000)])])
    args += ["--size", f"{size[0]}x{size[1]}"]
    for option, lo, hi, p in (("--speed", -18, 18, 0.8), ("--slowdown", -6, 2, 0.3), ("--arg-y", 0, 360, 0.4),
                              ("--mod-y", 10, 120, 0.4), ("--line-width", 1, 4, 0.2)):
        if rng.random() < p:
            args += [option, str(rng.randint(lo, hi))]
    if rng.random() < 0.2:
        args += ["--font-scale", rng.choice(["1", "1.5", "2", "3"])]
    if rng.random() < 0.4:
        args += ["--view", rng.choice(["2d", "3d"])]
    if rng.random() < 0.4:
        args += ["--standpoint", rng.choice(["rest", "moving"])]
    for flag in ("--lorentz", "--tracing"):
        if rng.random() < 0.4:
            args.append(flag)
    if rng.random() < 0.3:
        args += ["--runs", str(rng.randint(1, 3))]
    if rng.random() < 0.6:
        args += ["--steps", str(rng.randint(1, 3000))]
    more, outputs = choose_outputs(rng, work, [(0.6, [], [("--out", "z.png")]),
                                               (0.75, [], [("--out", "z.svg")]),
                                               (0.9, [], [("--dump", "z.txt")]),
                                               (1.0, [], [("--out", "z.png"), ("--dump", "z.txt")])])
    args += more
    return args, outputs


def spoil(rng, args, work):
    """Makes good arguments bad in one of many ways."""
    args = list(args)
    how = rng.randrange(7)
    values = [i for i in range(1, len(args)) if not args[i].startswith("--") and args[i - 1].startswith("--")]
    if how == 0 and values:
        i = rng.choice(values)
        args[i] = rng.choice(BAD_SIZES if args[i - 1] == "--size" else BAD_NUMBERS)
    elif how == 1:
        args.insert(rng.randrange(len(args) + 1), rng.choice(["--bogus", "-x", "--", "--size", "--out", "-"]))
    elif how == 2 and args:
        del args[rng.randrange(len(args))]
    elif how == 3:
        for i in range(1, len(args)):
            if args[i - 1] in ("--out", "--grid", "--dump"):
                args[i] = rng.choice(["/dev/full", "/proc/x.png", os.path.join(work, "no/such/dir/a.png"),
                                      "/", work])
                break
    elif how == 4:
        args += ["--size", rng.choice(BAD_SIZES)]
    elif how == 5:
        out = os.path.join(work, "same.png")
        args += ["--out", out, rng.choice(["--grid", "--dump"]), out]
    else:
        args += ["--set", rng.choice(["Family=9", "NCol=0", "ImageKind=2", "Bogus=1", "Fa=", "=1",
                                      "NCol=1e3", "Family=0x1", "SweepStep=0", "Mirror=2"])]
    return args


def check_outputs(status, outputs, existed):
    for out in outputs:
        if out in existed:
            continue
        present = os.path.exists(out)
        if status == 0 and (not present or os.path.getsize(out) == 0):
            return f"status 0 but {os.path.basename(out)} missing or empty"
        if status == 0 and out.endswith(".png"):
            with open(out, "rb") as f:
                if f.read(8) != b"\x89PNG\r\n\x1a\n":
                    return f"status 0 but {os.path.basename(out)} is no PNG"
        if status != 0 and present:
            return f"status {status} but {os.path.basename(out)} was left behind"
    return None


def leftovers(work):
    found = []
    for root, _, files in os.walk(work):
        found += [os.path.join(root, f) for f in files if re.search(r"\.(tmp|part)$|~$|\.[A-Za-z0-9]{6}$", f)]
    return found


def run_renders(binaries, log, deadline, rng, work):
    env = sanitizer_env({"SOURCE_DATE_EPOCH": "0"})
    while time.time() < deadline:
        tool = rng.choice(["weaver-render", "zembrano-render"])
        case_dir = tempfile.mkdtemp(dir=work)
        make = weaver_render_case if tool == "weaver-render" else zembrano_render_case
        args, outputs = make(rng, case_dir)
        bad = rng.random() < 0.25
        if bad:
            args = spoil(rng, args, case_dir)
        kind = tool + (" (bad arguments)" if bad else "")
        start = time.time()
        try:
            proc = subprocess.run([binaries[tool]] + args, env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, timeout=RENDER_TIMEOUT, cwd=case_dir)
            status, stderr = proc.returncode, proc.stderr.decode(errors="replace")
        except subprocess.TimeoutExpired as e:
            status, stderr = "timeout", (e.stderr or b"").decode(errors="replace")
        seconds = time.time() - start
        failure = None
        if status == "timeout":
            failure = f"no end within {RENDER_TIMEOUT} s"
        elif status < 0:
            failure = f"ended by signal {-status}"
        elif sanitizer_report(stderr):
            failure = "sanitizer report"
        elif status not in (0, 1, 2):
            failure = f"exit status {status}"
        else:
            failure = check_outputs(status, [o for o in outputs if o in args], set())
            if not failure and leftovers(case_dir):
                failure = "temporary files left: " + ", ".join(os.path.basename(p) for p in leftovers(case_dir))
        log.case(kind, status, seconds, args, failure, stderr)
        shutil.rmtree(case_dir, ignore_errors=True)


# ---------------------------------------------------------------- windows

class Xvfb:
    def __init__(self, width, height):
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-noreset", "-screen", "0",
             f"{width}x{height}x24"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def xdo(display, *args, timeout=20):
    env = dict(os.environ, DISPLAY=display)
    try:
        return subprocess.run(["xdotool"] + [str(a) for a in args], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=timeout).stdout.decode()
    except subprocess.TimeoutExpired:
        return ""


def find_window(display, pid, title, deadline):
    while time.time() < deadline:
        for wid in xdo(display, "search", "--onlyvisible", "--pid", pid).split():
            if xdo(display, "getwindowname", wid).strip().startswith(title) and \
                    "Info" not in xdo(display, "getwindowname", wid):
                return wid
        time.sleep(0.2)
    return None


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


WEAVER_KEYS = ["F11", "Escape", "s", "ctrl+s", "ctrl+c", "space", "a", "Return"]
ZEMBRANO_KEYS = ["space", "Right", "shift+Right", "period", "Left", "Up", "Down", "Page_Up", "Page_Down",
                 "Home", "End", "Tab", "F11", "Escape", "ctrl+s", "ctrl+c", "alt+l", "alt+t"]


def window_session(program, title, binaries, log, rng, seconds, work):
    """One run of a window: start, random input, a close; returns the session's record."""
    screen = (2560, 1600)
    server = Xvfb(*screen)
    home = tempfile.mkdtemp(dir=work)
    env = sanitizer_env({"DISPLAY": server.display, "HOME": home, "XDG_RUNTIME_DIR": home,
                         "XDG_CONFIG_HOME": home, "XDG_DATA_HOME": home})
    err_path = os.path.join(home, "stderr.txt")
    record = {"program": program, "actions": {}, "rss": [], "ended": None}
    err = open(err_path, "wb")
    proc = subprocess.Popen([binaries[program]], env=env, stdout=subprocess.DEVNULL, stderr=err)
    stop_sampling = threading.Event()
    size = [0, 0]
    t0 = time.time()

    def sample():
        while not stop_sampling.is_set():
            kb = rss_kb(proc.pid)
            if kb is not None:
                record["rss"].append((round(time.time() - t0, 1), kb, size[0], size[1]))
            stop_sampling.wait(0.5)

    sampler = threading.Thread(target=sample, daemon=True)
    sampler.start()
    failure = None
    try:
        wid = find_window(server.display, proc.pid, title, time.time() + 60)
        if wid is None:
            failure = "window did not appear within 60 s"
        else:
            geometry = xdo(server.display, "getwindowgeometry", wid)
            m = re.search(r"Geometry: (\d+)x(\d+)", geometry)
            if m:
                size[:] = [int(m.group(1)), int(m.group(2))]
            if program == "weaver":
                xdo(server.display, "mousemove", "--window", wid, 50, 50, "click", 3)  # starts the images
            end = time.time() + seconds
            while time.time() < end and proc.poll() is None:
                action = rng.choices(["click", "key", "resize", "huge", "wait"], [40, 25, 20, 2, 13])[0]
                record["actions"][action] = record["actions"].get(action, 0) + 1
                if action == "click":
                    xdo(server.display, "mousemove", "--window", wid, rng.randrange(max(1, size[0])),
                        rng.randrange(max(1, size[1])), "click", rng.choice([1, 1, 2, 3]))
                elif action == "key":
                    keys = WEAVER_KEYS if program == "weaver" else ZEMBRANO_KEYS
                    xdo(server.display, "key", "--window", wid, rng.choice(keys))
                elif action in ("resize", "huge"):
                    if action == "huge":
                        w, h = rng.choice([(8000, 6000), (6000, 8000), (10000, 3000)])
                    else:
                        w, h = rng.randint(50, screen[0]), rng.randint(50, screen[1])
                    xdo(server.display, "windowsize", wid, w, h)
                    size[:] = [w, h]
                time.sleep(rng.choice([0, 0.05, 0.1, 0.3, 1.0]) if action != "wait" else rng.uniform(1, 3))
            if proc.poll() is None:
                # Back to a small size a while, to see what memory is given back.
                xdo(server.display, "windowsize", wid, 800, 600)
                size[:] = [800, 600]
                time.sleep(3)
                record["settled_rss_kb"] = rss_kb(proc.pid)
                closed = time.time()
                subprocess.run([sys.executable, os.path.join(HERE, "xclose.py"), wid],
                               env=dict(os.environ, DISPLAY=server.display), timeout=20)
                try:
                    proc.wait(CLOSE_TIMEOUT)
                    record["close_seconds"] = round(time.time() - closed, 2)
                except subprocess.TimeoutExpired:
                    failure = f"no end within {CLOSE_TIMEOUT} s of the close"
                record["ended"] = "close"
            else:
                record["ended"] = "by itself (End button or a key)"
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        stop_sampling.set()
        sampler.join()
        err.close()
        server.stop()
    with open(err_path, "rb") as f:
        stderr = f.read().decode(errors="replace")
    status = proc.returncode
    if failure is None:
        if status < 0:
            failure = f"ended by signal {-status}"
        elif sanitizer_report(stderr):
            failure = "sanitizer report"
        elif status != 0:
            failure = f"exit status {status}"
    record["status"] = status
    record["seconds"] = round(time.time() - t0, 1)
    log.case(program + " window", status, record.get("close_seconds", 0.0),
             [f"session of {seconds:.0f} s", str(record["actions"])], failure, stderr)
    shutil.rmtree(home, ignore_errors=True)
    return record


def run_windows(binaries, log, deadline, rng, work):
    programs = [("weaver", "MORVA"), ("zembrano", "Zembrano")]
    n = 0
    while time.time() < deadline - 20:
        program, title = programs[n % 2]
        n += 1
        seconds = min(rng.uniform(30, 90), max(10, deadline - time.time() - 15))
        try:
            record = window_session(program, title, binaries, log, rng, seconds, work)
        except RuntimeError as e:
            log.case(program + " window", "no server", 0, [], str(e))
            continue
        with log.lock:
            log.sessions.append(record)


# ---------------------------------------------------------------- summary

def summary(log, minutes, seed):
    lines = [f"soak: {minutes} minutes, seed {seed}"]
    for kind in sorted(log.cases):
        statuses = ", ".join(f"{s}: {n}" for s, n in sorted(log.statuses[kind].items()))
        worst = log.worst[kind][0]
        lines.append(f"  {kind}: {log.cases[kind]} cases ({statuses}); longest {worst[0]} s")
    for s in log.sessions:
        rss = [r[1] for r in s["rss"]]
        if not rss:
            continue
        lines.append(f"  {s['program']} session {s['seconds']} s: RSS first {rss[0] // 1024} MB, peak "
                     f"{max(rss) // 1024} MB, back at 800x600 {(s.get('settled_rss_kb') or 0) // 1024} MB; "
                     f"close took {s.get('close_seconds', '-')} s; ended {s['ended']}")
    lines.append(f"  failures: {len(log.failures)}")
    for f in log.failures:
        lines.append(f"    {f['kind']}: {f['why']}: {' '.join(f['args'])}")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", required=True,
                        help="a build directory, usually made with -DWITH_SANITIZERS=ON (the ordinary one for its figures)")
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--work", default=None)
    parser.add_argument("--seed", type=int, default=None)
    a = parser.parse_args()
    seed = a.seed if a.seed is not None else random.randrange(2**31)
    a.bin = os.path.abspath(a.bin)
    binaries = {
        "weaver-render": os.path.join(a.bin, "tools/weaver-render/weaver-render"),
        "zembrano-render": os.path.join(a.bin, "tools/zembrano-render/zembrano-render"),
        "weaver": os.path.join(a.bin, "carpet/weaver"),
        "zembrano": os.path.join(a.bin, "viewer/qt/zembrano"),
    }
    for path in binaries.values():
        if not os.access(path, os.X_OK):
            sys.exit(f"soak: {path} is missing")
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"soak: {tool} is not installed")
    work = os.path.abspath(a.work or tempfile.mkdtemp(prefix="soak-"))
    os.makedirs(work, exist_ok=True)
    log = Log()
    deadline = time.time() + a.minutes * 60
    threads = [threading.Thread(target=run_renders, args=(binaries, log, deadline, random.Random(seed), work)),
               threading.Thread(target=run_windows, args=(binaries, log, deadline, random.Random(seed + 1), work))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    text = summary(log, a.minutes, seed)
    print(text)
    with open(os.path.join(work, "soak.json"), "w") as f:
        json.dump({"seed": seed, "minutes": a.minutes, "cases": log.cases, "statuses": log.statuses,
                   "worst": log.worst, "failures": log.failures, "sessions": log.sessions}, f, indent=1)
    print(f"soak: details in {os.path.join(work, 'soak.json')}")
    sys.exit(1 if log.failures else 0)


if __name__ == "__main__":
    signal.signal(signal.SIGINT, signal.default_int_handler)
    main()
