import json
import unittest

from devserver import wire
from devserver.wire import FSet, Tup


class WireFormTest(unittest.TestCase):
    def test_line_set_keeps_key_order_and_tags_tuples(self):
        op = {"kind": "line.set", "gid": "g_0000000000000001", "etype": "order", "linekey": Tup("cat", 17),
              "qty": 3, "epoch": Tup(1734000000.5, "c_00000000000000aa")}
        self.assertEqual(
            wire.dumps_op(op),
            '{"kind":"line.set","gid":"g_0000000000000001","etype":"order","linekey":{"__t":["cat",17]},'
            '"qty":3,"epoch":{"__t":[1734000000.5,"c_00000000000000aa"]}}')

    def test_set_items_are_sorted_by_their_json_text(self):
        self.assertEqual(wire.dumps_op({"s": FSet(Tup("b", 1), Tup("a", 2))}),
                         '{"s":{"__s":[{"__t":["a",2]},{"__t":["b",1]}]}}')

    def test_texts_floats_and_round_trip(self):
        op = {"kind": "karta.new", "fields": {"jmeno": "Žluťoučký \"kůň\"\n", "time_upraveno": 1700000000.0},
              "snapshot": Tup("g_1", None, FSet(Tup("sleva", 0)), FSet())}
        text = wire.dumps_op(op)
        self.assertIn('"jmeno":"Žluťoučký \\"kůň\\"\\n"', text)
        self.assertIn('"time_upraveno":1700000000.0', text)
        back = wire.loads_op(text)
        self.assertEqual(list(back), list(op))
        self.assertIsInstance(back["snapshot"], Tup)
        self.assertIsInstance(back["snapshot"][2], FSet)
        self.assertEqual(back, op)

    def test_noncharacters_that_xml_cannot_carry_are_escaped(self):
        text = wire.dumps_op({"jmeno": "a\ufffe\uffff\ufffd"})
        self.assertEqual(text, '{"jmeno":"a\\ufffe\\uffff\ufffd"}')
        self.assertEqual(wire.loads_op(text), {"jmeno": "a\ufffe\uffff\ufffd"})

    def test_canonical_forms(self):
        self.assertEqual(wire.pick_fields({"poznamka": None, "date_final": "", "stav": 0, "time_zadano": 5.0}, "pozn"),
                         {"poznamka": "", "time_zadano": 5.0, "stav": 0})
        self.assertEqual(wire.custom_linekey(None, None, "1 ks", "", 100),
                         Tup("ost", Tup(Tup("cislo", None), Tup("jmeno", ""), Tup("obsah_baleni", "1 ks"),
                                        Tup("ks_ktn", ""), Tup("cena", 100))))
        content = wire.content_of({"karta": "g_k", "velkoobchod": None,
                                   "fields": {"poznamka": "", "sleva": 0, "obch_zastupce": "X", "id_to": 2},
                                   "lines": {Tup("cat", 1): 2}})
        self.assertEqual(json.loads(wire.json_text(wire.encode_value(content))),
                         {"__t": ["g_k", None, {"__s": [{"__t": ["id_to", 2]}, {"__t": ["sleva", 0]}]},
                                  {"__s": [{"__t": [{"__t": ["cat", 1]}, 2]}]}]})


if __name__ == "__main__":
    unittest.main()
