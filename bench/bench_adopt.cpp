// A new device onboarding by adopting its user's server log from the stand-in server on loopback:
// from the boot step to the tables current, the catalogue, the pull and the projection included.
#include "app/app_cubit.h"
#include "app/spawn.h"
#include "core/db/db.h"
#include "core/oplog/wire.h"
#include "core/remote/remote.h"

#include "integration/devserver_process.h"
#include "support/coro.h"
#include "support/op_generator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace {

const QString kUser = QStringLiteral("obchodnik");
const QString kPassword = QStringLiteral("heslo");

// The stand-in server with a log of `operations` generated operations for kUser, written straight into
// its database while it is stopped.
struct AdoptServer {
    QTemporaryDir dir;
    std::unique_ptr<test::DevserverProcess> process;

    explicit AdoptServer(std::size_t operations) {
        process = std::make_unique<test::DevserverProcess>(
            dir.path(), QStringList{QStringLiteral("--add-user"), kUser + QLatin1Char(':') + kPassword,
                                    QStringLiteral("--demo-date"), QStringLiteral("2024-05-01")});
        process->start(); // creates the data folder, the accounts and the catalogue
        process->stop();
        seed(operations);
        process->start();
    }

    // The generated log orders from catalogues 1 to 12 and products 1 to 400: the server hands out
    // those, every product in every catalogue.
    static void serveCatalogue(sqlite3* db) {
        sqlite3_exec(
            db,
            "DELETE FROM to_kategorie; DELETE FROM tobjed; DELETE FROM vyrobek; DELETE FROM kategorie;"
            "INSERT INTO kategorie VALUES (1, 0, 'Zboží');",
            nullptr, nullptr, nullptr);
        sqlite3_stmt* tobjed = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO tobjed VALUES (?, ?, ?, 1, 0)", -1, &tobjed, nullptr);
        sqlite3_stmt* vyrobek = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO vyrobek VALUES (?, ?, ?, '1 ks', '12', ?)", -1, &vyrobek,
                           nullptr);
        sqlite3_stmt* placement = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO to_kategorie VALUES (?, 1, ?, ?)", -1, &placement, nullptr);
        for (int v = 1; v <= 400; ++v) {
            const QByteArray jmeno = QStringLiteral("Výrobek %1").arg(v).toUtf8();
            sqlite3_bind_int(vyrobek, 1, v);
            sqlite3_bind_int(vyrobek, 2, 1000 + v);
            sqlite3_bind_text(vyrobek, 3, jmeno.constData(), int(jmeno.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(vyrobek, 4, 10 * v);
            sqlite3_step(vyrobek);
            sqlite3_reset(vyrobek);
        }
        for (int t = 1; t <= 12; ++t) {
            const QByteArray jmeno = QStringLiteral("Katalog %1").arg(t).toUtf8();
            sqlite3_bind_int(tobjed, 1, t);
            sqlite3_bind_double(tobjed, 2, 1700000000.0 + t);
            sqlite3_bind_text(tobjed, 3, jmeno.constData(), int(jmeno.size()), SQLITE_TRANSIENT);
            sqlite3_step(tobjed);
            sqlite3_reset(tobjed);
            for (int v = 1; v <= 400; ++v) {
                sqlite3_bind_int(placement, 1, t);
                sqlite3_bind_int(placement, 2, v);
                sqlite3_bind_int(placement, 3, v);
                sqlite3_step(placement);
                sqlite3_reset(placement);
            }
        }
        sqlite3_finalize(tobjed);
        sqlite3_finalize(vyrobek);
        sqlite3_finalize(placement);
    }

    void seed(std::size_t operations) const {
        const QByteArray path = (process->dataDir() + QStringLiteral("/server.sqlite3")).toUtf8();
        sqlite3* db = nullptr;
        if (sqlite3_open(path.constData(), &db) != SQLITE_OK)
            throw std::runtime_error("bench: cannot open the server's database");
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        serveCatalogue(db);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO oplog (user, seq, opid, op_json) VALUES (?, ?, ?, ?)", -1,
                           &insert, nullptr);
        const QByteArray user = kUser.toUtf8();
        qint64 seq = 0;
        for (const synchro::Op& op : testgen::realisticLog(operations, 11)) {
            const QByteArray text = synchro::dumpsOp(op);
            const QByteArray opid = op.get(u"opid").text()->toUtf8();
            sqlite3_bind_text(insert, 1, user.constData(), int(user.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 2, ++seq);
            sqlite3_bind_text(insert, 3, opid.constData(), int(opid.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        const int committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (committed != SQLITE_OK)
            throw std::runtime_error("bench: seeding the server's log failed");
    }
};

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

qint64 countRows(const char* table) {
    return test::run(DB::countRows(QString::fromLatin1(table)));
}

// The boot step of a device whose onboarding is due, with the user's login stored, until the
// onboarding has ended; the user-started onboarding holds its credential check for 500 ms.
void BM_AdoptLog(benchmark::State& state) {
    static std::map<std::int64_t, std::unique_ptr<AdoptServer>> servers;
    std::unique_ptr<AdoptServer>& server = servers[state.range(0)];
    if (!server)
        server = std::make_unique<AdoptServer>(std::size_t(state.range(0)));
    const remote::Channel channel = server->process->channel();
    const QtMessageHandler previous = qInstallMessageHandler(quiet); // the debug lines of the run

    double maxGapMs = 0;
    double afterCheckMs = 0;
    int reports = 0;
    qsizetype labelCount = 0;
    qint64 karty = 0;
    qint64 objednavky = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir device;
        DB::useDatabase(DB::openAt(device.filePath(QStringLiteral("tarvik.release.db"))));
        test::run(DB::saveCredentials(kUser, kPassword));
        const std::shared_ptr<AppEngine> engine = AppEngine::program(channel);
        AppState start = test::run(AppCubit::initial(engine));
        auto cubit = std::make_unique<AppCubit>(std::move(start), engine, AppServer::program(channel));
        QTimer wake; // an event now and then, so that no wait for events outlasts the work
        wake.start(20);
        while (app::spawnedRunning() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Every change of the progress the screens show, by the time since the boot step began.
        QElapsedTimer clock;
        QSet<QString> labels;
        std::vector<double> at;
        double checkEnded = 0;
        QObject::connect(cubit.get(), &AppCubit::syncStatusChanged, cubit.get(), [&] {
            const std::optional<SyncStatus>& s = cubit->state().syncStatus;
            at.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (s)
                labels.insert(s->text());
            if (s && checkEnded == 0 && s->text() != QStringLiteral("Kontrola přihlašovacích údajů"))
                checkEnded = at.back();
        });
        state.ResumeTiming();

        clock.start();
        cubit->startBoot();
        // The boot step holds the lane from its first step to its end. Sleeps between events, so
        // that waiting takes no processor from the work.
        while (cubit->lane().busy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double total = double(clock.nsecsElapsed()) / 1e6;

        state.PauseTiming();
        if (cubit->state().onboardPending || cubit->state().syncError || cubit->state().isOffline) {
            state.SkipWithError("the onboarding failed");
            break;
        }
        // The longest wait between two changes of the progress after the credential check.
        double last = checkEnded;
        for (const double t : at)
            if (t >= checkEnded) {
                maxGapMs = std::max(maxGapMs, t - last);
                last = t;
            }
        maxGapMs = std::max(maxGapMs, total - last);
        afterCheckMs = total - checkEnded;
        reports = int(at.size());
        labelCount = labels.size();
        karty = countRows("karta");
        objednavky = countRows("objednavka");
        for (int i = 0; i < 50 && app::spawnedRunning() > 0; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        cubit.reset();
        DB::useDatabase(nullptr);
        state.ResumeTiming();
    }
    state.counters["after_check_ms"] = afterCheckMs;
    state.counters["max_progress_gap_ms"] = maxGapMs;
    state.counters["progress_reports"] = reports;
    state.counters["labels"] = double(labelCount); // the check, the catalogue, the pull, the projection
    state.counters["karty"] = double(karty);
    state.counters["objednavky"] = double(objednavky);
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_AdoptLog)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
