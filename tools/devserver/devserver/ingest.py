"""Turns an uploaded client database into that user's operations, as a device would record them.

Wholesalers, cards, reminders and orders become ".new" operations (orders "order.new" with one
"line.set" per goods row under the epoch of the "order.new", and "order.confirm" with the content
snapshot for a confirmed order), recorded by one new device identity.
"""

import pathlib
import sqlite3
import sys
import time

from . import wire


class Recorder:
    """Stamps operations like a device's operation-log store: origin, strictly rising ts, opid."""

    def __init__(self, origin, clock=time.time):
        self.origin = origin
        self.clock = clock
        self.last_ts = 0.0
        self.counter = 0
        self.texts = []

    def _next_ts(self):
        now = self.clock()
        self.last_ts = now if now > self.last_ts else self.last_ts + 0.000001
        return self.last_ts

    def record(self, op):
        op = dict(op)
        op["origin"] = self.origin
        op["ts"] = self._next_ts()
        self.counter += 1
        op["opid"] = "%s:%d" % (self.origin, self.counter)
        self.texts.append(wire.dumps_op(op))
        return op


def _rows(db, sql, *args):
    return [dict(r) for r in db.execute(sql, args)]


def _table_exists(db, name):
    return db.execute("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", (name,)).fetchone() is not None


BUILTIN_VELKOOBCHODY = {0: "Vlastní závoz", 1: "Morvane"}


def builtin_velkoobchod_gid(key, row):
    """The fixed identifier every device gives a built-in wholesaler row, or None for any other row."""
    if BUILTIN_VELKOOBCHODY.get(key) == row.get("jmeno"):
        return "g_%016d" % key
    return None


def ops_from_connection(db, recorder, rng=None):
    """Records the operations of every entity of an open client database; returns their JSON texts."""
    db.row_factory = sqlite3.Row
    gids = {"karta": {}, "velkoobchod": {}}

    def new_entity(etype, row, extra=(), gid=None):
        gid = gid or wire.mint_gid(rng)
        op = {"kind": etype + ".new", "gid": gid, "etype": etype, "fields": wire.pick_fields(row, etype)}
        op.update(extra)
        recorder.record(op)
        return gid

    for row in _rows(db, "SELECT * FROM velkoobchod ORDER BY id_velkoobchod"):
        key = row["id_velkoobchod"]
        gids["velkoobchod"][key] = new_entity("velkoobchod", row, gid=builtin_velkoobchod_gid(key, row))
    for row in _rows(db, "SELECT * FROM karta ORDER BY id_karty"):
        gids["karta"][row["id_karty"]] = new_entity("karta", row)

    for row in _rows(db, "SELECT * FROM poznamka ORDER BY id_pozn"):
        ref = row.get("id_karty")
        extra = {}
        if ref is None:
            extra["karta"] = None
        elif ref in gids["karta"]:
            extra["karta"] = gids["karta"][ref]
        new_entity("pozn", row, extra)

    custom = {}
    if _table_exists(db, "vyrobek"):
        for row in _rows(db, "SELECT * FROM vyrobek WHERE id_vyrobku < 0"):
            custom[row["id_vyrobku"]] = wire.custom_linekey(row.get("cislo_vyrobku"), row.get("jmeno"),
                                                            row.get("obsah_baleni"), row.get("ks_ktn"),
                                                            row.get("cena"))

    for row in _rows(db, "SELECT * FROM objednavka ORDER BY id_objed"):
        _record_order(db, recorder, row, gids, custom, rng)
    return recorder.texts


def _order_lines(db, id_objed, custom):
    lines = {}
    for row in _rows(db, "SELECT * FROM objed_zbozi WHERE id_objed = ?", id_objed):
        vid = row["id_vyrobku"]
        if vid is not None and vid > 0:
            key = wire.catalogue_linekey(vid)
        elif vid in custom:
            key = custom[vid]
        else:
            print("ingest: order %s: custom product %s is missing, line left out" % (id_objed, vid), file=sys.stderr)
            continue
        lines[key] = row["mnozstvi"]
    return lines


def _record_order(db, recorder, row, gids, custom, rng):
    gid = wire.mint_gid(rng)
    karta = gids["karta"].get(row.get("id_karty"))
    velkoobchod = gids["velkoobchod"].get(row.get("id_velkoobchod"))
    fields = wire.pick_fields(row, "order")
    lines = _order_lines(db, row["id_objed"], custom)

    op = {"kind": "order.new", "gid": gid, "etype": "order", "fields": fields, "id_to": row.get("id_to")}
    if karta is not None:
        op["karta"] = karta
    if velkoobchod is not None:
        op["velkoobchod"] = velkoobchod
    recorded = recorder.record(op)
    epoch = wire.Tup(recorded["ts"], recorded["origin"])
    for key, qty in lines.items():
        recorder.record({"kind": "line.set", "gid": gid, "etype": "order", "linekey": key, "qty": qty,
                         "epoch": epoch})

    if row.get("stav") == 1:
        snapshot_fields = dict(fields)
        snapshot_fields["id_to"] = row.get("id_to")
        snapshot = wire.content_of({"karta": karta, "velkoobchod": velkoobchod, "fields": snapshot_fields,
                                    "lines": lines})
        recorder.record({"kind": "order.confirm", "gid": gid, "etype": "order", "snapshot": snapshot})


def ops_from_file(path, rng=None, clock=time.time):
    """Opens a client database file read-only and returns the JSON texts of its operations."""
    recorder = Recorder(wire.mint_device_id(rng), clock)
    db = sqlite3.connect(pathlib.Path(path).resolve().as_uri() + "?mode=ro", uri=True)
    try:
        return ops_from_connection(db, recorder, rng)
    finally:
        db.close()
