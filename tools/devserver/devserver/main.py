"""Command line of the stand-in server."""

import argparse
import datetime
import json
import os
import pathlib
import signal
import sys
import threading

from . import demo, faults, methods, server, store

DEFAULT_DATA = pathlib.Path(__file__).resolve().parent.parent / "data"


def parse_user(text):
    """NAME:PASSWORD (every right) or NAME:PASSWORD:RIGHT,RIGHT (an empty list gives none)."""
    parts = text.split(":")
    if len(parts) == 2:
        return parts[0], parts[1], store.ALL_RIGHTS
    if len(parts) == 3:
        rights = [r for r in parts[2].split(",") if r]
        unknown = set(rights) - set(store.ALL_RIGHTS)
        if unknown:
            raise argparse.ArgumentTypeError("unknown rights: %s" % ", ".join(sorted(unknown)))
        return parts[0], parts[1], rights
    raise argparse.ArgumentTypeError("expected NAME:PASSWORD[:RIGHTS]")


def parse_args(argv):
    p = argparse.ArgumentParser(prog="devserver", description=__doc__)
    p.add_argument("--port", type=int, default=10001, help="port on 127.0.0.1; 0 picks a free one")
    p.add_argument("--port-file", help="write the port to this file once the server listens")
    p.add_argument("--data", default=str(DEFAULT_DATA), help="data folder (users, logs, backups, outbox)")
    p.add_argument("--log", help="append one JSON line per call to this file")
    p.add_argument("--add-user", action="append", type=parse_user, default=[], metavar="NAME:PASSWORD[:RIGHTS]",
                   help="add or replace a user (rights: %s; all when omitted)" % ",".join(store.ALL_RIGHTS))
    p.add_argument("--demo-date", type=datetime.date.fromisoformat,
                   help="the day the demo data is generated for (default: today); used on a fresh data folder")
    p.add_argument("--client-version", default="2.0.0", help="newest program version announced")
    p.add_argument("--update-link", help="download link of that version")
    p.add_argument("--max-pull", type=int, default=methods.MAX_PULL,
                   help="operations per sync_pull page at most (default %(default)s)")
    p.add_argument("--test-faults", action="store_true",
                   help="offer devserver_arm_fault to integration tests (see faults.py)")
    return p.parse_args(argv)


def seed(data_store, demo_date):
    """A fresh data folder gets the demo account and its catalogues."""
    if not data_store.users:
        data_store.set_user("demo", "demo")
    if data_store.catalogue_empty():
        tables, texts = demo.build(demo_date)
        data_store.put_catalogue(tables)
        if data_store.has_user("demo") and data_store.head("demo") == 0:
            data_store.append_ops("demo", [(json.loads(t)["opid"], t) for t in texts])


def write_port_file(path, port):
    path = pathlib.Path(path)
    tmp = path.with_name(path.name + ".tmp")
    tmp.write_text("%d\n" % port, encoding="ascii")
    os.replace(tmp, path)


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    data_store = store.Store(args.data)
    seed(data_store, args.demo_date or datetime.date.today())
    for name, password, rights in args.add_user:
        data_store.set_user(name, password, rights)

    log = methods.CallLog(args.log)
    link = args.update_link or "https://127.0.0.1:10001/download/tarvik-%s-setup.exe" % args.client_version
    protocol = methods.Protocol(data_store, log, methods.Settings(args.client_version, link, args.max_pull))
    httpd = server.DevServer(args.port, protocol, faults=faults.Faults() if args.test_faults else None)

    def stop(signum, frame):
        threading.Thread(target=httpd.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    print("devserver: listening on https://127.0.0.1:%d (data %s)" % (httpd.port, args.data), flush=True)
    if args.port_file:
        write_port_file(args.port_file, httpd.port)
    try:
        httpd.serve_forever(poll_interval=0.2)
    finally:
        httpd.server_close()
        log.close()
        data_store.close()
    print("devserver: stopped", flush=True)
    return 0
