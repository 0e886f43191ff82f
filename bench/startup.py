#!/usr/bin/env python3
"""Start-up time of the program: from the start of the process to the first frame of the root
screen, which the program reports in its log ("frame: first frame of the root screen").

Each run starts the real program in a fresh copy of a working folder whose database holds 5,000
cards, a stored login, a finished onboarding and an empty error journal; nothing listens at the
server's address. Needs an X server (run it under xvfb-run).

    xvfb-run -a python3 bench/startup.py --build build

With --bare, each run of the program is followed by a run of a bare Qt Quick Controls window of the
same size and style (build/bench/tarvik-bare-window: a tool bar, four tabs, a list of 50 labels), so
that both meet the same load of the machine, and the ratio of the medians is reported too.
"""
import argparse
import json
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

FIRST_FRAME = "frame: first frame of the root screen"


def server_port_free(port=10001):
    with socket.socket() as probe:
        return probe.connect_ex(("127.0.0.1", port)) != 0


def one_run(program, template, timeout):
    with tempfile.TemporaryDirectory(prefix="tarvik-startup-") as work:
        shutil.copytree(template, work, dirs_exist_ok=True)
        start = time.monotonic()
        proc = subprocess.Popen([program], cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                text=True, errors="replace")
        elapsed = None
        try:
            deadline = start + timeout
            for line in proc.stderr:
                if FIRST_FRAME in line:
                    elapsed = (time.monotonic() - start) * 1000
                    break
                if time.monotonic() > deadline:
                    break
        finally:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        if elapsed is None:
            raise RuntimeError("the program reported no first frame")
        return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="the build folder")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--cards", type=int, default=5000)
    parser.add_argument("--timeout", type=float, default=30)
    parser.add_argument("--json", action="store_true", help="print the figures as JSON")
    parser.add_argument("--bare", action="store_true", help="interleave runs of the bare window and compare")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    program = os.path.join(build, "src", "ui", "tarvik")
    seed = os.path.join(build, "bench", "tarvik-startup-seed")
    if not server_port_free():
        sys.exit("something listens at the server's address 127.0.0.1:10001; the benchmark runs without a server")
    with tempfile.TemporaryDirectory(prefix="tarvik-startup-template-") as template:
        subprocess.run([seed, template, str(args.cards)], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        bare = os.path.join(build, "bench", "tarvik-bare-window")
        one_run(program, template, args.timeout)  # warms the file cache; not counted
        times = []
        bare_times = []
        if args.bare:
            one_run(bare, template, args.timeout)
        for _ in range(args.runs):
            times.append(one_run(program, template, args.timeout))
            if args.bare:
                bare_times.append(one_run(bare, template, args.timeout))
    figures = {
        "runs": len(times),
        "cards": args.cards,
        "min_ms": round(min(times), 1),
        "median_ms": round(statistics.median(times), 1),
        "max_ms": round(max(times), 1),
        "times_ms": [round(t, 1) for t in times],
        "load": os.getloadavg(),
    }
    if bare_times:
        figures["bare_median_ms"] = round(statistics.median(bare_times), 1)
        figures["bare_times_ms"] = [round(t, 1) for t in bare_times]
        figures["ratio"] = round(statistics.median(times) / statistics.median(bare_times), 2)
    if args.json:
        print(json.dumps(figures))
    else:
        print("start-up to the first frame of the root screen, %d runs, %d cards:" % (len(times), args.cards))
        print("  min %.1f ms, median %.1f ms, max %.1f ms" % (figures["min_ms"], figures["median_ms"],
                                                          figures["max_ms"]))
        if bare_times:
            print("  bare window: median %.1f ms; ratio %.2f" % (figures["bare_median_ms"], figures["ratio"]))
        print("  load average %.2f %.2f %.2f" % figures["load"])
    within = figures["median_ms"] <= 500 and (not bare_times or figures["ratio"] <= 1.3)
    return 0 if within else 1


if __name__ == "__main__":
    sys.exit(main())
