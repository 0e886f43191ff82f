"""The demo account's data, generated deterministically: three catalogues of Czech goods and an
operation log of about thirty shops with their reminders and orders.

The shops are written into an in-memory client database and turned into operations by the same
conversion as an uploaded database, so the log is exactly what a device would have recorded.
"""

import datetime
import random
import sqlite3

from . import demo_goods, ingest, wire

SEED = 20250101

SHOPS = [
    ("Potraviny U Nováků", "Jana Nováková", "Jihlava", "Masarykovo náměstí 14", "586 01"),
    ("Smíšené zboží Dvořák", "Karel Dvořák", "Třebíč", "Karlovo náměstí 3", "674 01"),
    ("Drogerie Kopretina", "Lenka Horáková", "Havlíčkův Brod", "Havlíčkovo náměstí 57", "580 01"),
    ("Večerka Na Rohu", "Minh Nguyen", "Jihlava", "Brněnská 112", "586 01"),
    ("Pekařství a potraviny Horák", "Josef Horák", "Pelhřimov", "Masarykovo náměstí 8", "393 01"),
    ("Minimarket Sluníčko", "Petra Svobodová", "Žďár nad Sázavou", "Nádražní 21", "591 01"),
    ("Potraviny Pod Kostelem", "Marie Černá", "Telč", "náměstí Zachariáše z Hradce 29", "588 56"),
    ("Obchod s potravinami Veselá", "Hana Veselá", "Velké Meziříčí", "Náměstí 17", "594 01"),
    ("Drogerie a parfumerie Lilie", "Eva Marková", "Humpolec", "Horní náměstí 303", "396 01"),
    ("Potraviny Kubíček", "Tomáš Kubíček", "Polná", "Husovo náměstí 45", "588 13"),
    ("Smíšené zboží Na Návsi", "Zdeňka Pokorná", "Brtnice", "Náměstí Svobody 12", "588 32"),
    ("Nápoje a pivotéka Sládek", "Martin Sládek", "Jihlava", "Benešova 27", "586 01"),
    ("Potraviny Růžička", "Jiří Růžička", "Chotěboř", "Palackého 210", "583 01"),
    ("Vinotéka U Sklípku", "Pavel Beneš", "Třebíč", "Smila Osovského 14", "674 01"),
    ("Potraviny Fialová", "Alena Fialová", "Nové Město na Moravě", "Vratislavovo náměstí 101", "592 31"),
    ("Samoobsluha Jitřenka", "Ludmila Procházková", "Moravské Budějovice", "náměstí Míru 40", "676 02"),
    ("Drogerie Pomněnka", "Ivana Krejčí", "Třešť", "Revoluční 5", "589 01"),
    ("Potraviny a tabák Šimek", "Roman Šimek", "Pacov", "náměstí Svobody 2", "395 01"),
    ("Obchod U Studánky", "Věra Kolářová", "Světlá nad Sázavou", "Komenského 118", "582 91"),
    ("Pekárna a večerka Zrnko", "David Němec", "Žďár nad Sázavou", "Horní 9", "591 01"),
    ("Zdravá výživa Klásek", "Barbora Malá", "Jihlava", "Komenského 33", "586 01"),
    ("Potraviny Zelený", "Stanislav Zelený", "Náměšť nad Oslavou", "Masarykovo náměstí 71", "675 71"),
    ("Smíšené zboží Kratochvílová", "Jaroslava Kratochvílová", "Počátky", "Palackého náměstí 24", "394 64"),
    ("Minimarket U Nádraží", "Ondřej Jelínek", "Havlíčkův Brod", "Nádražní 1740", "580 01"),
    ("Potraviny Horní Ves", "Milena Říhová", "Kamenice nad Lipou", "Palackého 3", "394 70"),
    ("Drogerie Konvalinka", "Simona Pospíšilová", "Pelhřimov", "Pražská 145", "393 01"),
    ("Obchod se smíšeným zbožím Hájek", "Miroslav Hájek", "Okříšky", "Jihlavská 52", "675 21"),
    ("Potraviny Bartošovi", "Lucie Bartošová", "Jaroměřice nad Rokytnou", "Náměstí Míru 6", "675 51"),
    ("Večerka Slunečnice", "Anh Tran", "Třebíč", "Hrotovická 1140", "674 01"),
    ("Potraviny U Kašny", "František Doležal", "Bystřice nad Pernštejnem", "Masarykovo náměstí 15", "593 01"),
]

SHOP_NOTES = ["", "", "", "Zavřeno ve středu odpoledne.", "Zboží přijímá jen dopoledne.",
              "Platba převodem, splatnost 14 dní.", "Vjezd do dvora z boční ulice.",
              "Vedoucí je k zastižení po 14. hodině.", "Preferuje objednávky na celé kartony."]

REMINDERS = [
    "Zavolat kvůli akci na prací prostředky", "Přivézt vzorky nové kávy", "Domluvit termín inventury",
    "Připomenout úhradu faktury", "Nabídnout letní nápoje", "Ověřit zájem o sirupy bez cukru",
    "Předat nový ceník", "Probrat vystavení regálu s drogerií", "Zjistit stav zásob piva před víkendem",
    "Nabídnout vánoční balíčky", "Domluvit ochutnávku vín", "Doplnit reklamní letáky",
]

ORDER_NOTES = ["", "", "", "", "Dovézt do 10:00.", "Zboží nechat ve skladu.", "Volat před příjezdem.",
               "Fakturu poslat e-mailem."]

WHOLESALERS = [
    # id, jmeno, priorita, enabled, mail, marze, output_flags, tyden
    (0, "Vlastní závoz", 0, 0, "", 19, 0, 0),
    (1, "Morvane", 1, 1, "", 25, 1, 0),
    (2, "Velkoobchod Vysočina", 2, 1, "objednavky@vo-vysocina.example", 18, 0, 0),
    (3, "Nápoje Horácko", 3, 1, "prodej@napoje-horacko.example", 20, 0, 2),
]

CUSTOM_PRODUCTS = [
    # id_vyrobku, cislo_vyrobku, jmeno, obsah_baleni, ks_ktn, cena
    (-1, None, "Dárkový koš malý", "1 ks", "1", 35000),
    (-2, 9001, "Reklamní stojan na nápoje", "1 ks", "1", 0),
]

REPRESENTATIVE = "Tomáš Dvořák"


def _timestamp(day, hour=0, minute=0):
    return datetime.datetime(day.year, day.month, day.day, hour, minute).timestamp()


def catalogue_tables(today):
    """The rows of the catalogue tables (tobjed, vyrobek, kategorie, to_kategorie) in column order."""
    tables = {"tobjed": [], "vyrobek": [], "kategorie": [], "to_kategorie": []}
    product_id = 0
    category_id = 0
    releases = [150, 120, 60]
    ostatni = [2, 2, 1]
    for index, (name, categories) in enumerate(demo_goods.CATALOGUES):
        id_to = index + 1
        released = today - datetime.timedelta(days=releases[index])
        tables["tobjed"].append((id_to, _timestamp(released, 6), name, 1, ostatni[index]))
        position = 0
        for order, (category, products) in enumerate(categories):
            category_id += 1
            tables["kategorie"].append((category_id, order, category))
            for product, sizes in products:
                for contents, per_carton, crowns in sizes:
                    product_id += 1
                    number = 10000 * id_to + 100 * (order + 1) + position % 100
                    tables["vyrobek"].append((product_id, number, product, contents, per_carton,
                                              int(round(crowns * 100))))
                    tables["to_kategorie"].append((id_to, category_id, product_id, position))
                    position += 1
    return tables


CLIENT_SCHEMA = """
CREATE TABLE karta (id_karty INTEGER PRIMARY KEY, jmeno TEXT, ico TEXT, tel1 TEXT, tel2 TEXT, tel3 TEXT,
  fak_adr TEXT, dod_adr TEXT, vedouci TEXT, poznamka TEXT, time_upraveno REAL, flags INTEGER);
CREATE TABLE velkoobchod (id_velkoobchod INTEGER PRIMARY KEY, jmeno TEXT UNIQUE, priorita INTEGER,
  enabled INTEGER, mail TEXT, marze INTEGER, output_flags INTEGER, tyden INTEGER);
CREATE TABLE objednavka (id_objed INTEGER PRIMARY KEY, id_karty INTEGER, id_to INTEGER, id_velkoobchod INTEGER,
  time_navstevy REAL, date_zavozu TEXT, obch_zastupce TEXT, poznamka TEXT, stav INTEGER, sleva INTEGER,
  cena INTEGER);
CREATE TABLE poznamka (id_pozn INTEGER PRIMARY KEY, id_karty INTEGER, poznamka TEXT, time_zadano REAL,
  date_final STRING, stav INTEGER);
CREATE TABLE objed_zbozi (id_vyrobku INTEGER, id_objed INTEGER, mnozstvi INTEGER, UNIQUE(id_vyrobku, id_objed));
CREATE TABLE vyrobek (id_vyrobku INTEGER PRIMARY KEY, cislo_vyrobku INTEGER, jmeno TEXT, obsah_baleni TEXT,
  ks_ktn TEXT, cena INTEGER);
"""


def _phone(rng):
    return "+420 %d%02d %03d %03d" % (rng.choice([6, 7]), rng.randrange(0, 100), rng.randrange(1000),
                                        rng.randrange(1000))


def _fill_client_database(db, today, tables, rng):
    db.executescript(CLIENT_SCHEMA)
    db.executemany("INSERT INTO velkoobchod VALUES (?,?,?,?,?,?,?,?)", WHOLESALERS)
    db.executemany("INSERT INTO vyrobek VALUES (?,?,?,?,?,?)", CUSTOM_PRODUCTS)
    products_by_to = {}
    prices = {row[0]: row[5] for row in tables["vyrobek"]}
    for id_to, _, id_vyrobku, _ in tables["to_kategorie"]:
        products_by_to.setdefault(id_to, []).append(id_vyrobku)

    for id_karty, (name, manager, town, street, psc) in enumerate(SHOPS, start=1):
        address = "%s, %s %s" % (street, psc, town)
        billing = address if rng.random() < 0.7 else "%s %d, %s %s" % (rng.choice(
            ["Husova", "Nerudova", "Jiráskova", "Smetanova", "Tyršova"]), rng.randrange(1, 200), psc, town)
        edited = _timestamp(today - datetime.timedelta(days=rng.randrange(100, 400)), rng.randrange(8, 17))
        db.execute("INSERT INTO karta VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                   (id_karty, name, "%08d" % rng.randrange(10000000, 99999999), _phone(rng),
                    _phone(rng) if rng.random() < 0.3 else "", "", billing, address, manager,
                    rng.choice(SHOP_NOTES), edited, 0 if rng.random() < 0.1 else 1))

    id_pozn = 0
    for id_karty in range(1, len(SHOPS) + 1):
        for _ in range(rng.choice([0, 1, 1, 2])):
            id_pozn += 1
            due = today + datetime.timedelta(days=rng.randrange(-30, 45))
            entered = _timestamp(due - datetime.timedelta(days=rng.randrange(3, 30)), rng.randrange(8, 17))
            done = 1 if due < today and rng.random() < 0.7 else 0
            db.execute("INSERT INTO poznamka VALUES (?,?,?,?,?,?)",
                       (id_pozn, id_karty, rng.choice(REMINDERS), entered, due.isoformat(), done))
    for text, days in (("Objednat vzorky na veletrh", 5), ("Poslat měsíční výkaz", 12)):
        id_pozn += 1
        due = today + datetime.timedelta(days=days)
        db.execute("INSERT INTO poznamka VALUES (?,?,?,?,?,?)",
                   (id_pozn, None, text, _timestamp(today - datetime.timedelta(days=2), 9), due.isoformat(), 0))

    id_objed = 0
    for id_karty in range(1, len(SHOPS) + 1):
        for _ in range(rng.choice([1, 2, 2, 3, 4])):
            id_objed += 1
            id_to = rng.choice([1, 2, 2, 3])
            recent = rng.random() < 0.2
            visit_day = today - datetime.timedelta(days=rng.randrange(0, 7) if recent else rng.randrange(7, 100))
            delivery = visit_day + datetime.timedelta(days=rng.randrange(1, 6))
            wholesaler = 3 if id_to == 3 and rng.random() < 0.5 else rng.choice([1, 1, 2])
            lines = {}
            for id_vyrobku in rng.sample(products_by_to[id_to], rng.randrange(3, 11)):
                lines[id_vyrobku] = rng.choice([1, 2, 3, 4, 6, 6, 10, 12, 12, 24])
            if rng.random() < 0.05:
                lines[rng.choice([-1, -2])] = 1
            cena = sum(q * (prices.get(v) or dict((c[0], c[5]) for c in CUSTOM_PRODUCTS)[v])
                       for v, q in lines.items())
            confirmed = 0 if recent else 1
            db.execute("INSERT INTO objednavka VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                       (id_objed, id_karty, id_to, wholesaler,
                        _timestamp(visit_day, rng.randrange(8, 16), rng.randrange(60)), delivery.isoformat(),
                        REPRESENTATIVE, rng.choice(ORDER_NOTES), confirmed, rng.choice([0, 0, 0, 3, 5, 10]), cena))
            db.executemany("INSERT INTO objed_zbozi VALUES (?,?,?)", [(v, id_objed, q) for v, q in lines.items()])


def build(today):
    """(catalogue tables, operation texts) of the demo account for the given day."""
    rng = random.Random(SEED)
    tables = catalogue_tables(today)
    db = sqlite3.connect(":memory:")
    try:
        _fill_client_database(db, today, tables, rng)
        db.commit()
        start = _timestamp(today - datetime.timedelta(days=1))
        ticks = iter(range(1, 10 ** 9))
        recorder = ingest.Recorder(wire.mint_device_id(rng), clock=lambda: start + next(ticks) / 1000.0)
        texts = ingest.ops_from_connection(db, recorder, rng)
    finally:
        db.close()
    return tables, texts


def main(argv=None):
    """python3 -m devserver.demo [--date YYYY-MM-DD] [--out FILE]: writes the demo data as JSON."""
    import argparse
    import json
    import sys

    p = argparse.ArgumentParser(prog="devserver.demo", description=main.__doc__)
    p.add_argument("--date", type=datetime.date.fromisoformat, default=datetime.date.today())
    p.add_argument("--out", help="file to write (default: a summary on standard output)")
    args = p.parse_args(argv)
    tables, texts = build(args.date)
    if args.out:
        with open(args.out, "w", encoding="utf-8") as out:
            json.dump({"catalogue": tables, "ops": texts}, out, ensure_ascii=False, indent=1)
    counts = {table: len(rows) for table, rows in tables.items()}
    print("demo for %s: %s, %d operations" % (args.date, counts, len(texts)), file=sys.stderr if args.out else sys.stdout)


if __name__ == "__main__":
    main()
