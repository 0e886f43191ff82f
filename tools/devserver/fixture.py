#!/usr/bin/env python3
"""Starts and stops the stand-in server around a test run (CTest fixture setup and cleanup).

  fixture.py start STATE_DIR [server options...]   fresh data folder, free port; returns once it listens
  fixture.py stop STATE_DIR                          SIGTERM, waits for a clean exit

STATE_DIR receives: port (the port number), pid, calls.jsonl (the call log), server.log and data/.
"""

import os
import pathlib
import shutil
import signal
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
START_TIMEOUT = 30
STOP_TIMEOUT = 10


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    # a zombie still answers kill(0); it has exited
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().split(") ")[-1][:1] != "Z"
    except OSError:
        return True


def read_pid(state):
    try:
        return int((state / "pid").read_text())
    except (OSError, ValueError):
        return None


def stop(state):
    pid = read_pid(state)
    if pid is None or not alive(pid):
        return 0
    os.kill(pid, signal.SIGTERM)
    deadline = time.monotonic() + STOP_TIMEOUT
    while time.monotonic() < deadline:
        if not alive(pid):
            (state / "pid").unlink(missing_ok=True)
            return 0
        time.sleep(0.05)
    os.kill(pid, signal.SIGKILL)
    print("fixture: the server did not stop on SIGTERM", file=sys.stderr)
    return 1


def start(state, server_args):
    state.mkdir(parents=True, exist_ok=True)
    stop(state)
    for name in ("port", "calls.jsonl", "server.log"):
        (state / name).unlink(missing_ok=True)
    shutil.rmtree(state / "data", ignore_errors=True)

    with open(state / "server.log", "w") as output:
        process = subprocess.Popen(
            [sys.executable, str(HERE / "serve.py"), "--port", "0", "--port-file", str(state / "port"),
             "--data", str(state / "data"), "--log", str(state / "calls.jsonl")] + server_args,
            stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT, start_new_session=True,
            env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
    (state / "pid").write_text("%d\n" % process.pid)

    deadline = time.monotonic() + START_TIMEOUT
    while time.monotonic() < deadline:
        if (state / "port").exists():
            print("fixture: server %d listening on port %s" % (process.pid, (state / "port").read_text().strip()))
            return 0
        if process.poll() is not None:
            break
        time.sleep(0.05)
    print("fixture: the server did not start:\n" + (state / "server.log").read_text(), file=sys.stderr)
    process.kill()
    return 1


def main(argv):
    if len(argv) < 2 or argv[0] not in ("start", "stop"):
        print(__doc__, file=sys.stderr)
        return 2
    state = pathlib.Path(argv[1]).resolve()
    return start(state, argv[2:]) if argv[0] == "start" else stop(state)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
