// Writes the database the start-up benchmark starts with: a logged-in, onboarded device whose
// first tour has been shown, with 5,000 cards and an empty error journal.
// Usage: tarvik-startup-seed <working folder> [cards]
#include "core/db/db.h"
#include "core/misc/app_version.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

#include "support/coro.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <working folder> [cards]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // A second argument that is not a number gives 0 from toInt, so no cards are written and the
    // run still succeeds because the count check below compares against that 0.
    const int cards = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5000;
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("databases/tarvik.release.db"));
    DB::ensureDirs(path);
    // The old file is removed before opening, so the card table starts empty and the row count at
    // the end measures only this run.
    QFile::remove(path);
    DB::useDatabase(DB::openAt(path));

    auto seed = [cards](db::Sql& sql) {
        // All cards go into one transaction rather than one per card.
        sql.transaction([cards](db::Sql& tx) {
            for (int i = 0; i < cards; ++i) {
                // The name is padded with zeros to four digits; i = 7 gives "Prodejna 0007", and i
                // = 12345 grows past four digits unpadded.
                const Karta karta(
                    KartaFields{.jmeno = QStringLiteral("Prodejna %1").arg(i, 4, 10, QLatin1Char('0')),
                                .flags = KartaFlags(KartaFlags::Vykaz)});
                db::saveKarta(tx, karta);
            }
        });
    };
    test::run(DB::run(std::move(seed)));
    test::run(DB::saveCredentials(QStringLiteral("demo"), QStringLiteral("demo")));
    // section(' ', 0, 0) keeps only the text before the first space of the version string.
    test::run(DB::setOptionMap({{QStringLiteral("LastVersionRunning"), misc::appVersion().section(' ', 0, 0)},
                                {QStringLiteral("Tarvik2FirstHelp"), QStringLiteral("1")}}));
    const qint64 count = test::run(DB::countRows(QStringLiteral("karta")));
    // The database is released before printing and returning.
    DB::useDatabase(nullptr);
    std::printf("%s: %lld cards\n", qPrintable(path), static_cast<long long>(count));
    // Exit code 1 when the stored count differs from the requested number of cards.
    return count == cards ? 0 : 1;
}
