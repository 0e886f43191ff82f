import datetime
import hashlib
import json
import pathlib
import ssl
import tempfile
import threading
import unittest
import xmlrpc.client

from devserver import main, methods, server, store
from tests import client_db

CA = pathlib.Path(__file__).resolve().parent.parent / "certs" / "ca.pem"


def pair(user, password):
    return [user, hashlib.sha512(password.encode()).hexdigest()]


class ServerTest(unittest.TestCase):
    """The protocol over real HTTPS on loopback."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        root = pathlib.Path(cls.folder.name)
        cls.store = store.Store(root / "data")
        main.seed(cls.store, datetime.date(2025, 6, 15))
        cls.store.set_user("novy", "heslo")
        cls.store.set_user("host", "heslo", rights=[])
        cls.log_path = root / "calls.jsonl"
        cls.log = methods.CallLog(cls.log_path)
        cls.httpd = server.DevServer(0, methods.Protocol(cls.store, cls.log))
        cls.thread = threading.Thread(target=cls.httpd.serve_forever, kwargs={"poll_interval": 0.05})
        cls.thread.start()
        cls.tls = ssl.create_default_context(cafile=str(CA))

    @classmethod
    def tearDownClass(cls):
        cls.httpd.shutdown()
        cls.thread.join()
        cls.httpd.server_close()
        cls.log.close()
        cls.store.close()
        cls.folder.cleanup()

    def proxy(self):
        return xmlrpc.client.ServerProxy("https://127.0.0.1:%d" % self.httpd.port, context=self.tls)

    def fault_of(self, call):
        with self.assertRaises(xmlrpc.client.Fault) as caught:
            call()
        return caught.exception.faultCode

    def test_demo_account_has_catalogues_and_a_log(self):
        demo = pair("demo", "demo")
        versions = self.proxy().check_versions(demo, {"Tarvik2Version": "2.0.0", "device_id": "c_1", "since_seq": 0})
        self.assertEqual(versions["LastTO"], 3)
        self.assertGreater(versions["seq"], 500)
        first = self.proxy().get_TOS(demo, {"LastTOId": 0, "batchsize": 2, "Tarvik2Version": "2.0.0"})
        self.assertEqual([row[0] for row in first["tobjed"]], [1, 2])
        products = {row[0] for row in first["vyrobek"]}
        self.assertTrue({row[2] for row in first["to_kategorie"]} <= products)
        rest = self.proxy().get_TOS(demo, {"LastTOId": 2, "batchsize": 25, "Tarvik2Version": "2.0.0"})
        self.assertEqual([row[0] for row in rest["tobjed"]], [3])
        self.assertEqual(self.proxy().get_TOS(demo, {"LastTOId": 3, "Tarvik2Version": "2.0.0"})["tobjed"], [])

    def test_push_appends_once_and_pull_pages(self):
        user = pair("novy", "heslo")
        ops = [json.dumps({"kind": "karta.delete", "gid": "g_%016x" % i, "etype": "karta", "origin": "c_a",
                           "ts": 1.0 + i, "opid": "c_a:%d" % i}) for i in range(1, 6)]
        self.proxy().sync_push(user, {"ops": ops[:3]})
        self.proxy().sync_push(user, {"ops": ops})
        first = self.proxy().sync_pull(user, {"device_id": "c_b", "since_seq": 0, "limit": 3})
        self.assertEqual((first["ops"], first["seq"], first["more"]), (ops[:3], 3, True))
        second = self.proxy().sync_pull(user, {"device_id": "c_b", "since_seq": 3, "limit": 3})
        self.assertEqual((second["ops"], second["seq"], second["more"]), (ops[3:], 5, False))
        empty = self.proxy().sync_pull(user, {"device_id": "c_b", "since_seq": 5, "limit": 3})
        self.assertEqual((empty["ops"], empty["seq"], empty["more"]), ([], 5, False))

    def test_push_of_a_text_a_client_cannot_read_is_refused_and_stores_nothing(self):
        user = pair("novy", "heslo")
        good = json.dumps({"kind": "karta.delete", "gid": "g_00000000000000aa", "etype": "karta", "origin": "c_u",
                           "ts": 2.0, "opid": "c_u:1"})

        def op(tail):
            return '{"kind":"karta.edit","gid":"g_00000000000000ab","etype":"karta","opid":"c_u:2",' + tail + "}"

        unreadable = {
            "NaN": op('"fields":{"flags":NaN}'),
            "Infinity": op('"ts":Infinity'),
            "minus Infinity": op('"fields":{"time_upraveno":-Infinity}'),
            "number out of range": op('"ts":1e400'),
            "integer out of range": op('"fields":{"flags":' + "9" * 400 + "}"),
            "lone high surrogate": op('"fields":{"jmeno":"a\\ud800"}'),
            "lone low surrogate in a key": op('"fields":{"\\udc00":1}'),
            "ts a text": op('"ts":"soon"'),
            "too deep": op('"x":' + "[" * 512 + "]" * 512),
        }
        head = self.store.head("novy")
        for name, text in unreadable.items():
            with self.subTest(name):
                self.assertEqual(self.fault_of(lambda: self.proxy().sync_push(user, {"ops": [good, text]})), 1)
                self.assertEqual(self.store.head("novy"), head)
        readable = op('"ts":3.0,"fields":{"jmeno":"\\ud83d\\ude00 \\ufffe","flags":1e-400},"x":'
                      + "[" * 511 + "]" * 511)
        self.assertEqual(self.proxy().sync_push(user, {"ops": [good, readable]})["stored"], 2)
        page = self.proxy().sync_pull(user, {"device_id": "c_b", "since_seq": head, "limit": 10})
        self.assertEqual(page["ops"], [good, readable])

    def test_onboarding_upload_becomes_the_log_once(self):
        user = pair("nahravac", "heslo")
        self.store.set_user("nahravac", "heslo")
        path = pathlib.Path(self.folder.name) / "upload.db"
        client_db.make(path)
        data = xmlrpc.client.Binary(path.read_bytes())
        self.proxy().backup_DB(user, {"DBVersion": -1, "Tarvik2Version": "2.0.0", "DBFileData": data})
        self.assertEqual(self.store.head("nahravac"), 0)
        self.proxy().backup_DB(user, {"DBVersion": "3", "Tarvik2Version": "2.0.0", "DBFileData": data})
        head = self.store.head("nahravac")
        self.assertEqual(head, 11)
        self.proxy().backup_DB(user, {"DBVersion": "3", "Tarvik2Version": "2.0.0", "DBFileData": data})
        self.assertEqual(self.store.head("nahravac"), head)
        self.assertEqual(self.proxy().get_db_backup(user, {"DBIVersion": 3, "Tarvik2Version": "2.0.0"}).data,
                         data.data)

    def test_faults(self):
        p = self.proxy()
        ok, host = pair("novy", "heslo"), pair("host", "heslo")
        self.assertEqual(self.fault_of(lambda: p.ping(pair("novy", "spatne"), {"Tarvik2Version": "2"})), 1001)
        self.assertEqual(self.fault_of(lambda: p.ping(pair("nikdo", "heslo"), {"Tarvik2Version": "2"})), 1001)
        self.assertEqual(self.fault_of(lambda: p.get_db_backup(ok, {"DBIVersion": 3})), 1007)
        self.assertEqual(self.fault_of(lambda: p.confirm_OBJED(host, {"Objednavky": []})), 1008)
        self.assertEqual(self.fault_of(lambda: p.sync_pull(host, {"device_id": "c", "since_seq": 0, "limit": 1})), 1008)
        self.assertEqual(self.fault_of(lambda: p.sync_pull(ok, {"since_seq": 0})), 1)
        self.assertEqual(self.fault_of(lambda: p.backup_DB(ok, {"DBVersion": "3", "DBFileData":
                                                                xmlrpc.client.Binary(b"not a database")})), 1)
        self.assertEqual(self.fault_of(lambda: p.no_such_method(ok, {})), 1)
        self.assertEqual(self.fault_of(lambda: p.pw_reset_trigger(["nikdo", ""], {"Tarvik2Version": "2"})), 1001)

    def test_outbox_and_call_log(self):
        p = self.proxy()
        p.send_bugreport(["No-Username", ""], {"ClientVersions": {"Username": "No-Username"}, "BugReport": "chyba"})
        p.pw_reset_trigger(["novy", ""], {"Tarvik2Version": "2.0.0"})
        p.generate_vypis_unpickled(pair("novy", "heslo"), {"VypisDataV2Unpickled": {"rok": 2025}, "Tarvik2Version": "2"})
        stored = [json.loads(f.read_text()) for f in sorted((self.store.folder / "outbox").glob("*.json"))]
        by_method = {s["method"]: s for s in stored}
        self.assertEqual(by_method["send_bugreport"]["content"]["BugReport"], "chyba")
        self.assertEqual(by_method["pw_reset_trigger"]["user"], "novy")
        self.assertEqual(by_method["generate_vypis_unpickled"]["content"]["VypisDataV2Unpickled"], {"rok": 2025})

        lines = [json.loads(line) for line in self.log_path.read_text(encoding="utf-8").splitlines()]
        vypis = [line for line in lines if line["method"] == "generate_vypis_unpickled"][-1]
        self.assertEqual(vypis["params"][0], ["novy", pair("novy", "heslo")[1][:8]])
        self.assertIs(vypis["answer"], True)
        # A pulled page is logged with its texts counted, not copied.
        page = self.proxy().sync_pull(pair("demo", "demo"), {"device_id": "c_b", "since_seq": 0, "limit": 3})
        lines = [json.loads(line) for line in self.log_path.read_text(encoding="utf-8").splitlines()]
        pull = [line for line in lines if line["method"] == "sync_pull"][-1]
        self.assertEqual(pull["answer"], {"ops": {"texts": 3}, "seq": page["seq"], "more": True})
        self.assertNotIn(pair("novy", "heslo")[1], self.log_path.read_text(encoding="utf-8"))


if __name__ == "__main__":
    unittest.main()
