"""Operations in the JSON wire form that every device reads and writes.

An operation is a dict whose key order is the order of its JSON keys. Two tagged values travel
inside operations: Tup (an ordered tuple, {"__t": [...]}) and FSet (an unordered multiset,
{"__s": [...]}, items sorted by the UTF-16 code-unit order of their JSON text).
"""

import json
import math
import re
import secrets


class Tup(tuple):
    """Ordered tuple carried as {"__t": [items]}."""

    __slots__ = ()

    def __new__(cls, *items):
        return super().__new__(cls, items)

    def __repr__(self):
        return "Tup(" + ", ".join(map(repr, self)) + ")"


class FSet(tuple):
    """Unordered multiset carried as {"__s": [items]}; items keep the order given."""

    __slots__ = ()

    def __new__(cls, *items):
        return super().__new__(cls, items)

    def __repr__(self):
        return "FSet{" + ", ".join(map(repr, self)) + "}"


def json_text(value):
    """Compact JSON: no whitespace, non-ASCII written as itself, except U+FFFE and U+FFFF, which XML
    cannot carry and are written as escapes (inside JSON they can only stand in texts)."""
    text = json.dumps(value, ensure_ascii=False, separators=(",", ":"), allow_nan=False)
    return text.replace("\ufffe", "\\ufffe").replace("\uffff", "\\uffff")


def _code_units(text):
    return text.encode("utf-16-be")


def encode_value(value):
    if isinstance(value, Tup):
        return {"__t": [encode_value(v) for v in value]}
    if isinstance(value, FSet):
        items = [encode_value(v) for v in value]
        items.sort(key=lambda item: _code_units(json_text(item)))
        return {"__s": items}
    if isinstance(value, dict):
        return {k: encode_value(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [encode_value(v) for v in value]
    return value


def decode_value(value):
    if isinstance(value, dict):
        if "__t" in value:
            return Tup(*(decode_value(v) for v in value["__t"]))
        if "__s" in value:
            return FSet(*(decode_value(v) for v in value["__s"]))
        return {k: decode_value(v) for k, v in value.items()}
    if isinstance(value, list):
        return [decode_value(v) for v in value]
    return value


def dumps_op(op):
    return json_text(encode_value(op))


def loads_op(text):
    value = json.loads(text)
    if not isinstance(value, dict):
        raise ValueError("an operation must be a JSON object")
    return decode_value(value)


# Containers nested inside each other that every client reads (the top-level object counts as one).
MAX_DEPTH = 512

_SURROGATE = re.compile("[\ud800-\udfff]")


class UnreadableOperation(ValueError):
    """An operation text that a client cannot read."""


def _no_constant(name):
    raise UnreadableOperation("%s není číslo JSON" % name)


def _finite(text):
    if math.isinf(float(text)):
        raise UnreadableOperation("číslo %s je mimo rozsah" % text[:40])
    return text


def _float(text):
    return float(_finite(text))


def _int(text):
    return int(_finite(text))


def _check_text(text):
    if _SURROGATE.search(text):
        raise UnreadableOperation("text obsahuje nespárovaný surrogát")


def _check_readable(value, depth):
    if isinstance(value, str):
        _check_text(value)
        return
    if not isinstance(value, (dict, list)):
        return
    if depth > MAX_DEPTH:
        raise UnreadableOperation("vnoření je hlubší než %d úrovní" % MAX_DEPTH)
    if isinstance(value, dict):
        for key in value:
            _check_text(key)
        value = value.values()
    for item in value:
        _check_readable(item, depth + 1)


def loads_readable_op(text):
    """The JSON object of an operation text, read as strictly as a client reads it: no NaN or
    Infinity, no number beyond the floating-point range, no unpaired surrogate (escaped or not), no
    deeper nesting than MAX_DEPTH, and a "ts" that is a number or null. Raises UnreadableOperation."""
    try:
        value = json.loads(text, parse_constant=_no_constant, parse_float=_float, parse_int=_int)
    except RecursionError:
        raise UnreadableOperation("vnoření je příliš hluboké") from None
    except UnreadableOperation:
        raise
    except ValueError as error:
        raise UnreadableOperation("není platný JSON: %s" % error) from None
    if not isinstance(value, dict):
        raise UnreadableOperation("operace musí být objekt JSON")
    _check_readable(value, 1)
    ts = value.get("ts")
    if ts is not None and (isinstance(ts, bool) or not isinstance(ts, (int, float))):
        raise UnreadableOperation("\"ts\" není číslo")
    return value


def mint_gid(rng=None):
    return "g_" + _hex16(rng)


def mint_device_id(rng=None):
    return "c_" + _hex16(rng)


def _hex16(rng):
    if rng is None:
        return secrets.token_hex(8)
    return "%016x" % rng.getrandbits(64)


# Field lists by entity type, in the order of the "fields" map.
FIELDS = {
    "karta": ["jmeno", "ico", "tel1", "tel2", "tel3", "fak_adr", "dod_adr", "vedouci", "poznamka", "flags",
              "time_upraveno"],
    "pozn": ["poznamka", "time_zadano", "date_final", "stav"],
    "velkoobchod": ["jmeno", "priorita", "enabled", "mail", "marze", "output_flags", "tyden"],
    "order": ["date_zavozu", "poznamka", "sleva", "cena", "obch_zastupce", "time_navstevy"],
}

# Fields that are text and never null.
TEXT_FIELDS = {
    "karta": {"jmeno", "ico", "tel1", "tel2", "tel3", "fak_adr", "dod_adr", "vedouci", "poznamka"},
    "order": {"date_zavozu", "obch_zastupce", "poznamka"},
    "pozn": {"poznamka"},
    "velkoobchod": {"jmeno", "mail"},
}

CUSTOM_PRODUCT_TEXT_PARTS = {"jmeno", "obsah_baleni", "ks_ktn"}


def canon_field(etype, name, value):
    if name in TEXT_FIELDS.get(etype, ()):
        return "" if value is None else value
    return None if value == "" else value


def pick_fields(row, etype):
    """The "fields" map of a row: text fields always, other fields only when they have a value."""
    fields = {}
    for column in FIELDS[etype]:
        value = canon_field(etype, column, row.get(column))
        if column in TEXT_FIELDS[etype] or value is not None:
            fields[column] = value
    return fields


def canon_linekey(key):
    if not (isinstance(key, Tup) and len(key) == 2 and key[0] == "ost"):
        return key
    pairs = []
    for name, value in key[1]:
        if name in CUSTOM_PRODUCT_TEXT_PARTS:
            value = "" if value is None else value
        elif value == "":
            value = None
        pairs.append(Tup(name, value))
    return Tup("ost", Tup(*pairs))


def catalogue_linekey(id_vyrobku):
    return Tup("cat", id_vyrobku)


def custom_linekey(cislo, jmeno, obsah_baleni, ks_ktn, cena):
    return canon_linekey(Tup("ost", Tup(Tup("cislo", cislo), Tup("jmeno", jmeno), Tup("obsah_baleni", obsah_baleni),
                                         Tup("ks_ktn", ks_ktn), Tup("cena", cena))))


def canon_content(snapshot):
    if not (isinstance(snapshot, Tup) and len(snapshot) == 4):
        return snapshot
    karta, velkoobchod, field_pairs, line_pairs = snapshot
    fields = FSet(*(p for p in field_pairs if p[1] is not None and p[1] != ""))
    lines = FSet(*(Tup(canon_linekey(k), q) for k, q in line_pairs))
    return Tup(karta, velkoobchod, fields, lines)


def content_of(order):
    """Content snapshot of a materialised order: {"karta", "velkoobchod", "fields", "lines"}."""
    field_pairs = [Tup(name, value) for name, value in order["fields"].items()
                   if name not in ("obch_zastupce", "time_navstevy")]
    line_pairs = [Tup(key, qty) for key, qty in order["lines"].items()]
    return canon_content(Tup(order.get("karta"), order.get("velkoobchod"), FSet(*field_pairs), FSet(*line_pairs)))
