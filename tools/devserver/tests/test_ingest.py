import itertools
import json
import pathlib
import tempfile
import unittest

from devserver import ingest, wire
from devserver.wire import Tup
from tests import client_db


class IngestTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.path = pathlib.Path(folder.name) / "upload.db"
        client_db.make(self.path)
        ticks = itertools.count(1)
        texts = ingest.ops_from_file(self.path, clock=lambda: 1800000000.0 + next(ticks))
        self.texts = texts
        self.ops = [json.loads(t) for t in texts]

    def test_entities_in_order_with_device_stamps(self):
        self.assertEqual([o["kind"] for o in self.ops],
                         ["velkoobchod.new", "velkoobchod.new", "karta.new", "pozn.new", "pozn.new",
                          "order.new", "line.set", "line.set", "order.confirm", "order.new", "line.set"])
        origin = self.ops[0]["origin"]
        self.assertRegex(origin, r"^c_[0-9a-f]{16}$")
        self.assertEqual([o["opid"] for o in self.ops], ["%s:%d" % (origin, i) for i in range(1, 12)])
        self.assertEqual([list(o)[-3:] for o in self.ops], [["origin", "ts", "opid"]] * 11)
        self.assertTrue(all(a["ts"] < b["ts"] for a, b in zip(self.ops, self.ops[1:])))
        for text in self.texts:
            self.assertEqual(text, wire.dumps_op(wire.loads_op(text)))

    def test_built_in_wholesalers_have_the_identifiers_of_every_device(self):
        self.assertEqual([o["gid"] for o in self.ops[:2]], ["g_0000000000000000", "g_0000000000000001"])
        renamed = ingest.builtin_velkoobchod_gid(1, {"jmeno": "Morvane Brno"})
        self.assertIsNone(renamed)

    def test_fields_and_references(self):
        vo, _, karta, pozn, loose, order = self.ops[:6]
        self.assertEqual(karta["fields"], {"jmeno": "Potraviny U Lípy", "ico": "12345678", "tel1": "+420 600 000 001",
                                           "tel2": "", "tel3": "", "fak_adr": "Hlavní 1, Jihlava",
                                           "dod_adr": "Hlavní 1, Jihlava", "vedouci": "Jana Lípová", "poznamka": "",
                                           "time_upraveno": 1700000000.0})
        self.assertEqual(list(pozn), ["kind", "gid", "etype", "fields", "karta", "origin", "ts", "opid"])
        self.assertEqual(pozn["karta"], karta["gid"])
        self.assertIsNone(loose["karta"])
        self.assertNotIn("date_final", loose["fields"])
        self.assertEqual(list(order)[:8], ["kind", "gid", "etype", "fields", "id_to", "karta", "velkoobchod", "origin"])
        self.assertEqual(order["fields"], {"date_zavozu": "2024-05-02", "poznamka": "", "sleva": 5, "cena": 39800,
                                           "obch_zastupce": "Petr", "time_navstevy": 1700000300.0})
        self.assertEqual(order["velkoobchod"], self.ops[1]["gid"])

    def test_lines_use_the_order_epoch_and_confirmation_snapshots_content(self):
        order, line, custom, confirm = self.ops[5:9]
        epoch = {"__t": [order["ts"], order["origin"]]}
        self.assertEqual(line, dict(line, linekey={"__t": ["cat", 5]}, qty=2, epoch=epoch, gid=order["gid"]))
        self.assertEqual(custom["linekey"], wire.encode_value(wire.custom_linekey(None, "Dárkový koš", "1 ks", "", 35000)))
        snapshot = wire.decode_value(confirm["snapshot"])
        self.assertEqual(snapshot[0], self.ops[2]["gid"])
        self.assertEqual(set(snapshot[2]), {Tup("date_zavozu", "2024-05-02"), Tup("sleva", 5), Tup("cena", 39800),
                                            Tup("id_to", 2)})
        self.assertEqual(len(snapshot[3]), 2)
        self.assertNotIn("order.confirm", [o["kind"] for o in self.ops[9:]])


if __name__ == "__main__":
    unittest.main()
