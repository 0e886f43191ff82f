// Two devices of one user edit different fields of the same record before they meet: both edits
// stay, on both devices, after the delta and after a full rebuild, whichever was stamped first.
#include "core/sync/projection_fixture.h"

#include "core/sqlite/database.h"

#include <QTemporaryDir>

#include <array>
#include <functional>

namespace {

using test::run;

// Two program databases with their own device identifiers; the data layer works on the one in use.
class ConcurrentEditsTest : public ::testing::Test {
protected:
    // Holds the device files; each freshDevices call adds two more.
    QTemporaryDir dir;
    misc::ManualClock clock{1'714'557'600'000'000}; // 2024-05-01 12:00:00 in Prague
    // Declared after clock, which it takes at construction, since members initialise in
    // declaration order.
    misc::ScopedClock clockInUse{clock};
    // Index 0 is the device the test calls "here", index 1 the one it calls "there".
    std::array<std::shared_ptr<db::Database>, 2> devices;
    // Keeps the file names of each freshDevices call new: the second call opens device-2-0.db and
    // device-2-1.db beside the first call's files.
    int round = 0;

    // Switches the database that DB calls and onDb act on. Every helper below works on the one
    // chosen last.
    void use(int device) { DB::useDatabase(devices[std::size_t(device)]); }
    // Runs body on the database in use and waits for its result.
    template <typename F> auto onDb(F body) { return run(DB::run(std::move(body))); }

    // Two new devices, each with the catalogue.
    void freshDevices() {
        // Each database gets its own fixed device identifier before any data is written to it.
        const std::array<QString, 2> ids{QStringLiteral("c_00000000000000a1"),
                                         QStringLiteral("c_00000000000000b2")};
        ++round;
        for (int i = 0; i < 2; ++i) {
            devices[std::size_t(i)] =
                DB::openAt(dir.filePath(QStringLiteral("device-%1-%2.db").arg(round).arg(i)));
            use(i);
            onDb([id = ids[std::size_t(i)]](db::Sql& sql) {
                db::setOption(sql, QStringLiteral("SyncDeviceId"), id);
                test::seedCatalogue(sql);
            });
        }
        // Leaves the first device in use, because Edit::make runs right after and is meant for it.
        use(0);
    }
    void TearDown() override { DB::useDatabase(nullptr); }

    // Carries the unsent operations of one device to the other, as a push and a pull would, and
    // projects them there.
    void send(int from, int to) {
        use(from);
        // The unsent operations are read and marked pushed in one run, so a later send carries
        // only what was saved since.
        auto take = [](db::Sql& sql) {
            synchro::SyncStore store(sql);
            const synchro::UnpushedOps unpushed = store.unpushed();
            store.markPushed(unpushed.opids);
            return unpushed.jsons;
        };
        const QStringList texts = onDb(std::move(take));
        use(to);
        // The receiving device stores the texts as pulled operations, then project builds its
        // tables from them.
        onDb([texts](db::Sql& sql) { synchro::SyncStore(sql).ingestPulled(texts); });
        project();
    }
    void project() {
        // An engine on the database in use, driven by the test's manual clock. It reprojects with
        // an empty progress callback.
        engine::SyncEngine engine(DB::currentDatabase(), remote::Channel::program(), clock);
        run(engine.reproject({}));
    }
    void rebuild(int device) {
        use(device);
        // With the materialized seq at 0, the next projection rebuilds the tables from the start
        // of the log.
        onDb([](db::Sql& sql) { synchro::SyncStore(sql).setMaterializedSeq(0); });
        project();
    }
    // The local key of an entity on the device in use.
    qint64 localKey(const QString& etype, const QString& gid) {
        // The lookup is dereferenced, so the entity must already be bound on this device.
        return *onDb([etype, gid](db::Sql& sql) { return synchro::SyncStore(sql).localForGid(etype, gid); });
    }
    QString gidOf(const QString& etype, qint64 key) {
        return *onDb([etype, key](db::Sql& sql) { return synchro::SyncStore(sql).gidForLocal(etype, key); });
    }
    qint64 lastKey(const QString& select) {
        // The query must name its column k, as newKarta's MAX(id_karty) AS k does.
        return onDb([select](db::Sql& sql) { return *sql.selectOne(select)->integer(u"k"); });
    }
    QStringList rows(const QString& select, qint64 key) {
        // Binds key as the only parameter and flattens every column of every row into one list, in
        // row and column order. For the reminder case after both edits this gives "Zavolat kvůli
        // objednávce" and "".
        return onDb([select, key](db::Sql& sql) {
            QStringList out;
            for (const data::Row& row : sql.select(select, {key}))
                for (const auto& [column, value] : row.columns())
                    out << row.text(column).value_or(QString()); // NULL as ""
            return out;
        });
    }
};

// One entity type with two edits of different fields, and the values the test expects before and
// after them.
struct Edit {
    const char* name;
    QString etype;
    std::function<qint64()> make;          // on the first device; answers the local key
    std::function<void(qint64 key)> editA; // one field
    std::function<void(qint64 key)> editB; // another field
    QString select;                        // the columns both edits change, the key bound
    QStringList before;                    // what they hold after `make`
    QStringList after;                     // what they hold after both edits
    // Given only in the case where both devices make a wholesaler of the same name.
    std::function<void()> makeThere = {};  // on the second device before they meet, when given
};

// The loaded card is dereferenced, so key must name an existing card.
Karta savedKarta(qint64 key) {
    return *run(DB::getKarta(key, true));
}

// Scans all reminders for the key and throws when none matches, so an edit never starts from a
// missing reminder.
Poznamka savedPoznamka(qint64 key) {
    for (const Poznamka& p : run(DB::getPoznamky({})))
        if (p.id_pozn() == key)
            return p;
    throw std::runtime_error("no reminder " + std::to_string(key));
}

// Finds the order by key, then loads it with its lines. at(0) throws if no order has that key.
Objednavka savedObjednavka(qint64 key) {
    return run(
        DB::loadFullObjed(run(DB::getObjednavky(db::ObjednavkyQuery{.ids = QList<qint64>{key}})).at(0)));
}

// The card gets its key on save, and the highest id_karty is taken as that key. This holds only
// while no card with a higher key exists.
qint64 newKarta() {
    run(DB::saveKarta(Karta(KartaFields{.jmeno = QStringLiteral("Potraviny U Lípy"),
                                        .tel1 = QStringLiteral("+420 600 000 001"),
                                        .poznamka = QStringLiteral("Zavřeno ve středu"),
                                        .time_upraveno = 1'714'000'000.5})));
    return *run(DB::run([](db::Sql& sql) {
        return sql.selectOne(QStringLiteral("SELECT MAX(id_karty) AS k FROM karta"))->integer(u"k");
    }));
}

std::vector<Edit> edits() {
    std::vector<Edit> out;
    out.push_back({"card: note here, telephone there",
                   QStringLiteral("karta"),
                   newKarta,
                   [](qint64 key) {
                       // Each edit reloads the saved record and changes one field, so the other
                       // fields are saved back as they were.
                       KartaFields f = savedKarta(key).fields();
                       f.poznamka = QStringLiteral("Zavřeno v pondělí");
                       run(DB::saveKarta(Karta(f)));
                   },
                   [](qint64 key) {
                       KartaFields f = savedKarta(key).fields();
                       f.tel1 = QStringLiteral("+420 777 000 111");
                       run(DB::saveKarta(Karta(f)));
                   },
                   QStringLiteral("SELECT poznamka, tel1 FROM karta WHERE id_karty = ?"),
                   {"Zavřeno ve středu", "+420 600 000 001"},
                   {"Zavřeno v pondělí", "+420 777 000 111"}});
    out.push_back({"reminder: text here, due date cleared there",
                   QStringLiteral("pozn"),
                   [] {
                       return run(DB::savePoznamka(Poznamka(PoznamkaFields{
                           .poznamka = QStringLiteral("Zavolat"),
                           .time_zadano = 1'714'000'100.0,
                           .date_final = QStringLiteral("2024-05-10"),
                       })));
                   },
                   [](qint64 key) {
                       PoznamkaFields f = savedPoznamka(key).fields();
                       f.poznamka = QStringLiteral("Zavolat kvůli objednávce");
                       run(DB::savePoznamka(Poznamka(f)));
                   },
                   [](qint64 key) {
                       PoznamkaFields f = savedPoznamka(key).fields();
                       // rows reports the cleared date as "", whether it is stored as NULL or as
                       // empty text.
                       f.date_final = QString();
                       run(DB::savePoznamka(Poznamka(f)));
                   },
                   QStringLiteral("SELECT poznamka, date_final FROM poznamka WHERE id_pozn = ?"),
                   {"Zavolat", "2024-05-10"},
                   {"Zavolat kvůli objednávce", ""}});
    out.push_back({"order: note here, wholesaler there",
                   QStringLiteral("order"),
                   [] {
                       // The order needs a card of its own. Wholesalers 0 and 1 below are the
                       // seeded Vlastní závoz and Morvane, the before and after names.
                       const qint64 card = newKarta();
                       return run(DB::saveObjednavka(Objednavka(ObjednavkaFields{
                           .karta = savedKarta(card),
                           .to = run(DB::getEnabledTOs()).at(0),
                           .velkoobchod = *run(DB::getVelkoobchod(0)),
                           .zbozi = Zbozi{{1, 2}},
                           .ostatni = QList<Vyrobek>(),
                           .time_navstevy = 1'714'000'200.0,
                           .date_zavozu = QStringLiteral("2024-05-02"),
                           .poznamka = QStringLiteral("Ráno"),
                       })));
                   },
                   [](qint64 key) {
                       run(DB::saveObjednavka(
                           savedObjednavka(key).copyWith({.poznamka = QStringLiteral("Odpoledne")})));
                   },
                   [](qint64 key) {
                       run(DB::saveObjednavka(
                           savedObjednavka(key).copyWith({.velkoobchod = *run(DB::getVelkoobchod(1))})));
                   },
                   QStringLiteral("SELECT o.poznamka, v.jmeno FROM objednavka o JOIN velkoobchod v "
                                  "USING(id_velkoobchod) WHERE id_objed = ?"),
                   {"Ráno", "Vlastní závoz"},
                   {"Odpoledne", "Morvane"}});
    out.push_back(
        {"wholesaler: margin here, address there",
         QStringLiteral("velkoobchod"),
         [] {
             // Key 2 is the first above the two seeded wholesalers, 0 and 1, and make answers it
             // directly.
             run(DB::saveVOS({Velkoobchod(VelkoobchodFields{.id = 2,
                                                            .jmeno = QStringLiteral("Nápoje Horácko"),
                                                            .priorita = 2,
                                                            .enabled = 1,
                                                            .mail = QStringLiteral("prodej@napoje.cz"),
                                                            .marze = 20})}));
             return qint64(2);
         },
         [](qint64 key) { run(DB::saveVOS({run(DB::getVelkoobchod(key))->copyWith({.marze = 22})})); },
         [](qint64 key) {
             // The address edit, made on the other device.
             run(DB::saveVOS(
                 {run(DB::getVelkoobchod(key))->copyWith({.mail = QStringLiteral("obj@napoje.cz")})}));
         },
         QStringLiteral("SELECT marze, mail FROM velkoobchod WHERE id_velkoobchod = ?"),
         {"20", "prodej@napoje.cz"},
         {"22", "obj@napoje.cz"}});
    // Both devices made a wholesaler of one name: one row standing for both, whichever it shows.
    const auto makro = [] {
        run(DB::saveVOS({Velkoobchod(VelkoobchodFields{.id = 2,
                                                       .jmeno = QStringLiteral("Makro"),
                                                       .priorita = 2,
                                                       .enabled = 1,
                                                       .mail = QStringLiteral("prodej@makro.cz"),
                                                       .marze = 20})}));
    };
    // makeThere is makro itself, so the second device makes its own Makro at key 2 before they
    // meet. thereKey then comes from the first device's gid.
    out.push_back(
        {"wholesaler made on both devices: margin here, address there",
         QStringLiteral("velkoobchod"),
         [makro] {
             makro();
             return qint64(2);
         },
         [](qint64 key) { run(DB::saveVOS({run(DB::getVelkoobchod(key))->copyWith({.marze = 22})})); },
         [](qint64 key) {
             run(DB::saveVOS(
                 {run(DB::getVelkoobchod(key))->copyWith({.mail = QStringLiteral("obj@makro.cz")})}));
         },
         QStringLiteral("SELECT marze, mail FROM velkoobchod WHERE id_velkoobchod = ?"),
         {"20", "prodej@makro.cz"},
         {"22", "obj@makro.cz"},
         makro});
    return out;
}

} // namespace

TEST_F(ConcurrentEditsTest, EditsOfDifferentFieldsOnTwoDevicesBothStayInEitherStampOrder) {
    for (const Edit& edit : edits()) {
        // hereFirst decides which device's edit carries the earlier stamp. Both orders must give
        // the same result.
        for (const bool hereFirst : {true, false}) {
            SCOPED_TRACE(std::string(edit.name) +
                         (hereFirst ? ", stamped here first" : ", stamped there first"));
            // New databases for every case and for each stamp order.
            freshDevices();
            // Made on device 0, which freshDevices left in use.
            const qint64 key = edit.make();
            const QString gid = gidOf(edit.etype, key);
            if (edit.makeThere) {
                use(1);
                edit.makeThere();
            }
            // Sent both ways, so each device holds the entity, and the second device's own Makro
            // where given, before any edit.
            send(0, 1);
            send(1, 0);
            // The same entity's key on device 1, which need not equal key.
            const qint64 thereKey = localKey(edit.etype, gid);
            // Both devices start from the values make gave, so each edit later changes only its
            // own field.
            ASSERT_EQ(rows(edit.select, thereKey), edit.before);

            // Neither device has seen the other's edit when it saves its own.
            const std::function<void()> editHere = [&] {
                use(0);
                edit.editA(key);
            };
            const std::function<void()> editThere = [&] {
                use(1);
                edit.editB(thereKey);
            };
            (hereFirst ? editHere : editThere)();
            // One second between the two saves gives the later edit the later stamp. Neither
            // device receives anything in between.
            clock.advanceMillis(1000);
            (hereFirst ? editThere : editHere)();

            // After this exchange each device has both edits.
            send(0, 1);
            send(1, 0);
            // Checked first as the delta left the tables, then again after each device rebuilds
            // from its whole log.
            for (const bool rebuilt : {false, true}) {
                for (int device : {0, 1}) {
                    if (rebuilt)
                        rebuild(device);
                    use(device);
                    EXPECT_EQ(rows(edit.select, device == 0 ? key : thereKey), edit.after)
                        << "device " << device << (rebuilt ? " after a rebuild" : " after the delta");
                }
            }
        }
    }
}
