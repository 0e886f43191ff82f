import datetime
import hashlib
import http.client
import json
import pathlib
import ssl
import tempfile
import threading
import unittest
import xml.parsers.expat
import xmlrpc.client

from devserver import faults, main, methods, server, store

CA = pathlib.Path(__file__).resolve().parent.parent / "certs" / "ca.pem"
USER = ["novy", hashlib.sha512(b"heslo").hexdigest()]


def op(i):
    return json.dumps({"kind": "karta.delete", "gid": "g_%016x" % i, "etype": "karta", "origin": "c_a",
                       "ts": 1.0 + i, "opid": "c_a:%d" % i})


class FaultsTest(unittest.TestCase):
    """Test faults and a small page size, over real HTTPS."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.store = store.Store(pathlib.Path(self.folder.name) / "data")
        main.seed(self.store, datetime.date(2025, 6, 15))
        self.store.set_user("novy", "heslo")
        self.log = methods.CallLog(None)
        protocol = methods.Protocol(self.store, self.log, methods.Settings(max_pull=2))
        self.httpd = server.DevServer(0, protocol, faults=faults.Faults())
        self.thread = threading.Thread(target=self.httpd.serve_forever, kwargs={"poll_interval": 0.05})
        self.thread.start()
        self.tls = ssl.create_default_context(cafile=str(CA))

    def tearDown(self):
        self.httpd.shutdown()
        self.thread.join()
        self.httpd.server_close()
        self.store.close()
        self.folder.cleanup()

    def proxy(self):
        return xmlrpc.client.ServerProxy("https://127.0.0.1:%d" % self.httpd.port, context=self.tls)

    def test_a_cut_reply_follows_a_handled_call(self):
        self.proxy().devserver_arm_fault(USER, {"method": "sync_push", "skip": 1})
        self.proxy().sync_push(USER, {"ops": [op(1)]})
        # Python's client reads the missing body as an empty document
        with self.assertRaises((http.client.HTTPException, OSError, xml.parsers.expat.ExpatError)):
            self.proxy().sync_push(USER, {"ops": [op(2), op(3)]})
        self.assertEqual(self.store.head("novy"), 3)  # stored although the reply never came
        self.assertEqual(self.proxy().sync_push(USER, {"ops": [op(3)]}), {"stored": 0, "seq": 3})

    def test_pages_are_capped_by_the_server(self):
        self.proxy().sync_push(USER, {"ops": [op(i) for i in range(1, 6)]})
        page = self.proxy().sync_pull(USER, {"device_id": "c_b", "since_seq": 0, "limit": 10000})
        self.assertEqual((page["ops"], page["seq"], page["more"]), ([op(1), op(2)], 2, True))

    def test_arming_needs_a_method_name(self):
        with self.assertRaises(xmlrpc.client.Fault):
            self.proxy().devserver_arm_fault(USER, {"skip": 0})


class NoFaultsTest(unittest.TestCase):
    def test_without_the_option_the_method_is_unknown(self):
        with tempfile.TemporaryDirectory() as folder:
            data = store.Store(pathlib.Path(folder) / "data")
            httpd = server.DevServer(0, methods.Protocol(data, methods.CallLog(None)))
            thread = threading.Thread(target=httpd.serve_forever, kwargs={"poll_interval": 0.05})
            thread.start()
            try:
                proxy = xmlrpc.client.ServerProxy("https://127.0.0.1:%d" % httpd.port,
                                                  context=ssl.create_default_context(cafile=str(CA)))
                with self.assertRaises(xmlrpc.client.Fault) as caught:
                    proxy.devserver_arm_fault(USER, {"method": "sync_push"})
                self.assertEqual(caught.exception.faultCode, 1)
            finally:
                httpd.shutdown()
                thread.join()
                httpd.server_close()
                data.close()
