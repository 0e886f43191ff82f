"""The XML-RPC methods of the server protocol.

Every call sends the credentials pair [user name, password digest] and one struct. Faults:
1 request refused (malformed call, unknown method, server error), 1001 wrong user name or password,
1007 no backup, 1008 no permission.
"""

import datetime
import json
import sqlite3
import sys
import tempfile
import threading
import time
import traceback
import xmlrpc.client

from . import ingest, wire

FAULT_REFUSED = 1
FAULT_LOGIN = 1001
FAULT_NO_BACKUP = 1007
FAULT_NO_RIGHT = 1008

SQLITE_HEADER = b"SQLite format 3\x00"
MAX_PULL = 10000


def jsonable(value):
    """A JSON form of a received or answered value for logs and the outbox."""
    if isinstance(value, xmlrpc.client.Binary):
        return {"base64_bytes": len(value.data)}
    if isinstance(value, xmlrpc.client.DateTime):
        return str(value)
    if isinstance(value, dict):
        return {str(k): jsonable(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [jsonable(v) for v in value]
    if isinstance(value, bytes):
        return {"bytes": len(value)}
    return value


def logged_answer(method, answer):
    """The answer as the call log keeps it: the texts of a sync_pull page counted, not copied."""
    if method == "sync_pull" and isinstance(answer, dict) and isinstance(answer.get("ops"), list):
        answer = dict(answer, ops={"texts": len(answer["ops"])})
    return jsonable(answer)


def shortened_params(params):
    """The parameters with the password digest cut to its first eight characters."""
    params = list(params)
    if params and isinstance(params[0], list) and len(params[0]) == 2 and isinstance(params[0][1], str):
        params[0] = [params[0][0], params[0][1][:8]]
    return jsonable(params)


class CallLog:
    """One JSON line per call: method, parameters (digest shortened), answer or fault."""

    def __init__(self, path):
        self.lock = threading.Lock()
        self.file = open(path, "a", encoding="utf-8") if path else None

    def write(self, record):
        if self.file is None:
            return
        line = json.dumps(record, ensure_ascii=False)
        with self.lock:
            self.file.write(line + "\n")
            self.file.flush()

    def close(self):
        if self.file is not None:
            self.file.close()


class Settings:
    def __init__(self, client_version="2.0.0", update_link="https://127.0.0.1:10001/download/tarvik-2.0.0-setup.exe",
                 max_pull=MAX_PULL):
        self.client_version = client_version
        self.update_link = update_link
        self.max_pull = max_pull


def refuse(text):
    raise xmlrpc.client.Fault(FAULT_REFUSED, text)


def member(struct, name, kinds, required=True, default=None):
    if name not in struct:
        if required:
            refuse("Chybí položka %s." % name)
        return default
    value = struct[name]
    if isinstance(value, bool) and bool not in kinds or not isinstance(value, kinds):
        refuse("Položka %s má nesprávný typ." % name)
    return value


class Protocol:
    """Dispatches the protocol's methods; an instance is registered with the XML-RPC server."""

    def __init__(self, store, log, settings=None, clock=time.time):
        self.store = store
        self.log = log
        self.settings = settings or Settings()
        self.clock = clock
        self.methods = {
            "check_versions": (True, None, self.check_versions),
            "get_TOS": (True, None, self.get_tos),
            "sync_pull": (True, "sync", self.sync_pull),
            "sync_push": (True, "sync", self.sync_push),
            "ping": (True, None, self.ping),
            "backup_DB": (True, "backup", self.backup_db),
            "get_db_backup": (True, "backup", self.get_db_backup),
            "pw_reset_trigger": (False, None, self.pw_reset_trigger),
            "confirm_OBJED": (True, "orders", self.outbox("confirm_OBJED")),
            "generate_souhrn_unpickled": (True, "reports", self.outbox("generate_souhrn_unpickled")),
            "generate_vypis_unpickled": (True, "reports", self.outbox("generate_vypis_unpickled")),
            "send_bugreport": (False, None, self.outbox("send_bugreport")),
        }

    def _dispatch(self, method, params):
        record = {"time": datetime.datetime.now().isoformat(timespec="milliseconds"), "method": method,
                  "params": shortened_params(params)}
        try:
            answer = self._call(method, params)
        except xmlrpc.client.Fault as fault:
            record["fault"] = {"code": fault.faultCode, "text": fault.faultString}
            self.log.write(record)
            raise
        except Exception as error:  # anything else is refused, never a broken reply
            traceback.print_exc(file=sys.stderr)
            fault = xmlrpc.client.Fault(FAULT_REFUSED, "Chyba serveru: %s" % error)
            record["fault"] = {"code": fault.faultCode, "text": fault.faultString}
            self.log.write(record)
            raise fault from None
        record["answer"] = logged_answer(method, answer)
        self.log.write(record)
        return answer

    def _call(self, method, params):
        if method not in self.methods:
            refuse("Neznámá metoda %s." % method)
        needs_login, right, handler = self.methods[method]
        if (len(params) != 2 or not isinstance(params[0], list) or len(params[0]) != 2
                or not all(isinstance(p, str) for p in params[0]) or not isinstance(params[1], dict)):
            refuse("Volání musí nést přihlašovací údaje a jednu strukturu.")
        (user, digest), struct = params
        if needs_login and not self.store.check_login(user, digest):
            raise xmlrpc.client.Fault(FAULT_LOGIN, "Špatné uživatelské jméno nebo heslo.")
        if right is not None and not self.store.has_right(user, right):
            raise xmlrpc.client.Fault(FAULT_NO_RIGHT, "Uživatel %s nemá oprávnění k této akci." % user)
        return handler(user, struct)

    # methods

    def check_versions(self, user, struct):
        return {
            "LastTO": self.store.last_catalogue_id(),
            "seq": self.store.head(user),
            "tarvik_client": self.settings.client_version,
            "tarvik_client_update_link_windows": self.settings.update_link,
        }

    def get_tos(self, user, struct):
        last = member(struct, "LastTOId", (int,))
        batch = member(struct, "batchsize", (int,), required=False)
        if batch is not None and batch < 1:
            refuse("Položka batchsize musí být kladná.")
        return self.store.catalogue_batch(last, batch)

    def sync_pull(self, user, struct):
        member(struct, "device_id", (str,))
        since = member(struct, "since_seq", (int,))
        limit = member(struct, "limit", (int,))
        if limit < 1:
            refuse("Položka limit musí být kladná.")
        texts, seq, more = self.store.ops_page(user, since, min(limit, self.settings.max_pull))
        return {"ops": texts, "seq": seq, "more": more}

    def sync_push(self, user, struct):
        texts = member(struct, "ops", (list,))
        items = []
        for text in texts:
            if not isinstance(text, str):
                refuse("Operace musí být text.")
            try:
                op = wire.loads_readable_op(text)
            except wire.UnreadableOperation as error:
                refuse("Operaci nelze přečíst (%s): %s" % (error, text[:200]))
            if not isinstance(op, dict) or not isinstance(op.get("opid"), str) or not isinstance(op.get("gid"), str):
                refuse("Operace musí být objekt s položkami opid a gid.")
            items.append((op["opid"], text))
        added = self.store.append_ops(user, items)
        return {"stored": added, "seq": self.store.head(user)}

    def ping(self, user, struct):
        return True

    def backup_db(self, user, struct):
        version = member(struct, "DBVersion", (str, int))
        data = member(struct, "DBFileData", (xmlrpc.client.Binary,)).data
        if not data.startswith(SQLITE_HEADER):
            refuse("Záloha není databáze SQLite.")
        ingested = 0
        if str(version) == "3" and self.store.head(user) == 0:
            ingested = self._ingest(user, data)
        self.store.add_backup(user, version, data, self.clock())
        return {"bytes": len(data), "ingested": ingested}

    def _ingest(self, user, data):
        with tempfile.NamedTemporaryFile(suffix=".db") as upload:
            upload.write(data)
            upload.flush()
            try:
                texts = ingest.ops_from_file(upload.name, clock=self.clock)
            except sqlite3.Error as error:
                refuse("Zálohu nelze přečíst: %s" % error)
        items = [(json.loads(text)["opid"], text) for text in texts]
        return self.store.append_ops(user, items, only_into_empty_log=True)

    def get_db_backup(self, user, struct):
        data = self.store.latest_backup(user)
        if data is None:
            raise xmlrpc.client.Fault(FAULT_NO_BACKUP, "Na serveru není žádná záloha.")
        return xmlrpc.client.Binary(data)

    def pw_reset_trigger(self, user, struct):
        if not self.store.has_user(user):
            raise xmlrpc.client.Fault(FAULT_LOGIN, "Neznámé uživatelské jméno.")
        self.store.write_outbox("pw_reset_trigger", user, jsonable(struct))
        return True

    def outbox(self, method):
        def store(user, struct):
            self.store.write_outbox(method, user, jsonable(struct))
            return True

        return store
