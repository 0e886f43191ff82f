"""The server's own data: users, per-user operation logs, database backups, catalogues, outbox."""

import datetime
import hashlib
import hmac
import itertools
import json
import os
import pathlib
import sqlite3
import threading

ALL_RIGHTS = ("sync", "backup", "orders", "reports")

SCHEMA = """
CREATE TABLE IF NOT EXISTS oplog (
  user TEXT NOT NULL, seq INTEGER NOT NULL, opid TEXT NOT NULL, op_json TEXT NOT NULL,
  PRIMARY KEY (user, seq), UNIQUE (user, opid));
CREATE TABLE IF NOT EXISTS backups (
  id INTEGER PRIMARY KEY AUTOINCREMENT, user TEXT NOT NULL, uploaded REAL NOT NULL,
  db_version TEXT NOT NULL, data BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS tobjed (
  id_to INTEGER PRIMARY KEY, time DOUBLE NOT NULL, jmeno TEXT NOT NULL, enabled INTEGER NOT NULL,
  ostatni_size INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS vyrobek (
  id_vyrobku INTEGER PRIMARY KEY, cislo_vyrobku INTEGER NOT NULL, jmeno TEXT NOT NULL,
  obsah_baleni TEXT NOT NULL, ks_ktn TEXT NOT NULL, cena INTEGER NOT NULL CHECK (cena >= 0));
CREATE TABLE IF NOT EXISTS kategorie (
  id_kategorie INTEGER PRIMARY KEY, kategorie_order INTEGER NOT NULL, jmeno TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS to_kategorie (
  id_to INTEGER NOT NULL REFERENCES tobjed(id_to), id_kategorie INTEGER NOT NULL REFERENCES kategorie(id_kategorie),
  id_vyrobku INTEGER NOT NULL REFERENCES vyrobek(id_vyrobku), vyrobek_order INTEGER NOT NULL,
  UNIQUE (id_to, id_kategorie, id_vyrobku));
"""

CATALOGUE_TABLES = ("tobjed", "vyrobek", "kategorie", "to_kategorie")


def password_digest(password):
    return hashlib.sha512(password.encode("utf-8")).hexdigest()


class Store:
    """All state lives in the data folder: users.json, server.sqlite3 and outbox/."""

    def __init__(self, folder):
        self.folder = pathlib.Path(folder)
        self.folder.mkdir(parents=True, exist_ok=True)
        (self.folder / "outbox").mkdir(exist_ok=True)
        self.lock = threading.RLock()
        self.db = sqlite3.connect(str(self.folder / "server.sqlite3"), check_same_thread=False,
                                  isolation_level=None)
        self.db.execute("PRAGMA foreign_keys = ON")
        self.db.executescript(SCHEMA)
        self._outbox_counter = itertools.count(1)
        self.users = self._read_users()

    def close(self):
        with self.lock:
            self.db.close()

    # users

    @property
    def _users_path(self):
        return self.folder / "users.json"

    def _read_users(self):
        if not self._users_path.exists():
            return {}
        return json.loads(self._users_path.read_text(encoding="utf-8"))

    def _write_users(self):
        tmp = self._users_path.with_suffix(".tmp")
        tmp.write_text(json.dumps(self.users, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")
        os.replace(tmp, self._users_path)

    def set_user(self, name, password, rights=ALL_RIGHTS):
        with self.lock:
            self.users[name] = {"sha512": password_digest(password), "rights": sorted(rights)}
            self._write_users()

    def has_user(self, name):
        with self.lock:
            return name in self.users

    def check_login(self, name, digest):
        with self.lock:
            user = self.users.get(name)
        if user is None or not isinstance(digest, str):
            return False
        return _equal_texts(user["sha512"], digest)

    def has_right(self, name, right):
        with self.lock:
            return right in self.users.get(name, {}).get("rights", ())

    # operation log

    def head(self, user):
        with self.lock:
            row = self.db.execute("SELECT COALESCE(MAX(seq), 0) FROM oplog WHERE user = ?", (user,)).fetchone()
            return row[0]

    def append_ops(self, user, items, only_into_empty_log=False):
        """Appends (opid, text) pairs in order, skipping opids already in the user's log; returns the count added.
        With only_into_empty_log nothing is added to a log that already holds operations."""
        added = 0
        with self.lock:
            self.db.execute("BEGIN IMMEDIATE")
            try:
                seq = self.head(user)
                if only_into_empty_log and seq > 0:
                    items = ()
                for opid, text in items:
                    if self.db.execute("SELECT 1 FROM oplog WHERE user = ? AND opid = ?", (user, opid)).fetchone():
                        continue
                    seq += 1
                    self.db.execute("INSERT INTO oplog (user, seq, opid, op_json) VALUES (?, ?, ?, ?)",
                                    (user, seq, opid, text))
                    added += 1
                self.db.execute("COMMIT")
            except BaseException:
                self.db.execute("ROLLBACK")
                raise
        return added

    def ops_page(self, user, since_seq, limit):
        """(texts, last seq of the page or since_seq when empty, more pages follow)."""
        with self.lock:
            rows = self.db.execute("SELECT seq, op_json FROM oplog WHERE user = ? AND seq > ? ORDER BY seq LIMIT ?",
                                   (user, since_seq, limit + 1)).fetchall()
        more = len(rows) > limit
        rows = rows[:limit]
        last = rows[-1][0] if rows else since_seq
        return [text for _, text in rows], last, more

    # backups

    def add_backup(self, user, db_version, data, uploaded):
        with self.lock:
            self.db.execute("INSERT INTO backups (user, uploaded, db_version, data) VALUES (?, ?, ?, ?)",
                            (user, uploaded, str(db_version), data))

    def latest_backup(self, user, db_version="3"):
        with self.lock:
            row = self.db.execute("SELECT data FROM backups WHERE user = ? AND db_version = ? ORDER BY id DESC LIMIT 1",
                                  (user, db_version)).fetchone()
        return None if row is None else bytes(row[0])

    # catalogues

    def catalogue_empty(self):
        with self.lock:
            return self.db.execute("SELECT COUNT(*) FROM tobjed").fetchone()[0] == 0

    def put_catalogue(self, tables):
        """tables: {table name: [row tuples in column order]} for the four catalogue tables."""
        with self.lock:
            self.db.execute("BEGIN IMMEDIATE")
            try:
                for table in CATALOGUE_TABLES:
                    for row in tables.get(table, ()):
                        marks = ",".join("?" * len(row))
                        self.db.execute("INSERT OR REPLACE INTO %s VALUES (%s)" % (table, marks), tuple(row))
                self.db.execute("COMMIT")
            except BaseException:
                self.db.execute("ROLLBACK")
                raise

    def last_catalogue_id(self):
        with self.lock:
            return self.db.execute("SELECT COALESCE(MAX(id_to), 0) FROM tobjed").fetchone()[0]

    def catalogue_batch(self, after_id, batch_size=None):
        """The catalogues above after_id (at most batch_size), with their placements, categories and products."""
        with self.lock:
            limit = -1 if batch_size is None else batch_size
            tobjed = self.db.execute("SELECT * FROM tobjed WHERE id_to > ? ORDER BY id_to LIMIT ?",
                                     (after_id, limit)).fetchall()
            ids = [r[0] for r in tobjed]
            placements = []
            for id_to in ids:
                placements += self.db.execute(
                    "SELECT * FROM to_kategorie WHERE id_to = ? ORDER BY id_kategorie, vyrobek_order", (id_to,)).fetchall()
            kat_ids = sorted({r[1] for r in placements})
            vyr_ids = sorted({r[2] for r in placements})
            kategorie = [self.db.execute("SELECT * FROM kategorie WHERE id_kategorie = ?", (k,)).fetchone()
                         for k in kat_ids]
            vyrobek = [self.db.execute("SELECT * FROM vyrobek WHERE id_vyrobku = ?", (v,)).fetchone()
                       for v in vyr_ids]
        return {
            "tobjed": [list(r) for r in tobjed],
            "vyrobek": [list(r) for r in vyrobek],
            "kategorie": [list(r) for r in kategorie],
            "to_kategorie": [list(r) for r in placements],
        }

    # outbox

    def write_outbox(self, method, user, content):
        """Stores what a method received as one JSON file; returns its path."""
        now = datetime.datetime.now()
        name = "%s-%04d-%s.json" % (now.strftime("%Y%m%dT%H%M%S%f"), next(self._outbox_counter), method)
        path = self.folder / "outbox" / name
        record = {"method": method, "user": user, "received": now.isoformat(timespec="milliseconds"),
                  "content": content}
        tmp = path.with_suffix(".tmp")
        tmp.write_text(json.dumps(record, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")
        os.replace(tmp, path)
        return path


def _equal_texts(a, b):
    return hmac.compare_digest(a.encode("utf-8"), b.encode("utf-8"))
