"""A small client database of schema version 7, made by SQL, for the conversion tests."""

import sqlite3

SCHEMA = """
CREATE TABLE 'karta' (id_karty INTEGER PRIMARY KEY, jmeno TEXT, ico TEXT, tel1 TEXT, tel2 TEXT, tel3 TEXT,
  fak_adr TEXT, dod_adr TEXT, vedouci TEXT, poznamka TEXT, time_upraveno REAL, flags INTEGER);
CREATE TABLE 'velkoobchod' (id_velkoobchod INTEGER PRIMARY KEY, jmeno TEXT UNIQUE, priorita INTEGER,
  enabled INTEGER, mail TEXT, marze INTEGER, output_flags INTEGER, tyden INTEGER);
CREATE TABLE 'objednavka' (id_objed INTEGER PRIMARY KEY, id_karty INTEGER, id_to INTEGER, id_velkoobchod INTEGER,
  time_navstevy REAL, date_zavozu TEXT, obch_zastupce TEXT, poznamka TEXT, stav INTEGER, sleva INTEGER,
  cena INTEGER);
CREATE TABLE 'poznamka' (id_pozn INTEGER PRIMARY KEY, id_karty INTEGER, poznamka TEXT, time_zadano REAL,
  date_final STRING, stav INTEGER);
CREATE TABLE 'objed_zbozi' (id_vyrobku INTEGER, id_objed INTEGER, mnozstvi INTEGER);
CREATE TABLE 'vyrobek' (id_vyrobku INTEGER PRIMARY KEY, cislo_vyrobku INTEGER, jmeno TEXT, obsah_baleni TEXT,
  ks_ktn TEXT, cena INTEGER);
CREATE TABLE 'options' (nazev TEXT UNIQUE, hodnota TEXT);
PRAGMA user_version = 7;
INSERT INTO velkoobchod VALUES (0, 'Vlastní závoz', 0, 0, '', 19, 0, 0), (1, 'Morvane', 1, 1, '', 25, 1, 0);
INSERT INTO karta VALUES (7, 'Potraviny U Lípy', '12345678', '+420 600 000 001', NULL, '', 'Hlavní 1, Jihlava',
  'Hlavní 1, Jihlava', 'Jana Lípová', '', 1700000000.0, NULL);
INSERT INTO poznamka VALUES (3, 7, 'Zavolat', 1700000100.0, '2024-05-01', 0), (4, NULL, 'Bez karty', 1700000200.0, '', 1);
INSERT INTO vyrobek VALUES (5, 501, 'Mouka', '1 kg', '10', 1990), (-1, NULL, 'Dárkový koš', '1 ks', '', 35000);
INSERT INTO objednavka VALUES (11, 7, 2, 1, 1700000300.0, '2024-05-02', 'Petr', '', 1, 5, 39800),
  (12, 7, 2, 1, 1700000400.0, '2024-05-09', 'Petr', 'Ráno', 0, 0, 1990);
INSERT INTO objed_zbozi VALUES (5, 11, 2), (-1, 11, 1), (5, 12, 1);
"""


def make(path):
    db = sqlite3.connect(str(path))
    db.executescript(SCHEMA)
    db.commit()
    db.close()
