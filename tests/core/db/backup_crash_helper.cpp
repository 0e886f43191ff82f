// Opens a working file as the program does at start, then restores a received file into it, killing
// itself right after the named step of the restore. The crash test runs it again and again.
//
//   backup_crash_helper <working file> [<received file> <step to die after, or ->]
//
// Prints the state of the working file ("cards: A|B", "user: jana") when it has opened it, and
// "restored" with the state again after a restore.
#include "core/db/db.h"

#include "support/coro.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <exception>

namespace {

void printState(QTextStream& out) {
    auto read = [](db::Sql& sql) {
        QStringList names;
        for (const data::Row& row : sql.select(QStringLiteral("SELECT jmeno FROM karta ORDER BY jmeno")))
            names << row.text(u"jmeno").value_or(QString());
        return names.join(QLatin1Char('|'));
    };
    out << "cards: " << test::run(DB::run(read)) << Qt::endl;
    out << "user: " << test::run(DB::getOption(QStringLiteral("Username"))).value_or(QStringLiteral("-"))
        << Qt::endl;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 4)
        return 2;
    QTextStream out(stdout);
    int status = 0;
    try {
        DB::useDatabase(DB::openWorking(QString::fromLocal8Bit(argv[1])));
        printState(out);
        if (argc == 4) {
            QFile received(QString::fromLocal8Bit(argv[2]));
            if (!received.open(QIODevice::ReadOnly))
                return 2;
            const QString dieAfter = QString::fromLocal8Bit(argv[3]);
            db::RestoreStep dieAt = [dieAfter](QStringView step) {
                if (step == dieAfter)
                    std::raise(SIGKILL);
            };
            test::run(DB::recoverDb(received.readAll(), {}, std::move(dieAt)));
            out << "restored" << Qt::endl;
            printState(out);
        }
    } catch (const std::exception& e) {
        out << "failed " << e.what() << Qt::endl;
        status = 1;
    }
    DB::useDatabase(nullptr);
    return status;
}
