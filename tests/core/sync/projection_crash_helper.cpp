// Runs one projection of the database file given as its argument, printing each progress report
// on its own line ("progress <fraction>") and "done" at the end. The crash test kills it midway.
#include "core/db/db.h"
#include "core/engine/sync_engine.h"
#include "core/misc/clock.h"

#include "support/coro.h"

#include <QCoreApplication>
#include <QTextStream>

#include <exception>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    engine::SyncEngine engine(DB::openAt(QString::fromLocal8Bit(argv[1])), remote::Channel::program(),
                              misc::clock());
    QTextStream out(stdout);
    int status = 0;
    try {
        test::run(engine.reproject([&out](const QString&, std::optional<double> fraction) {
            out << "progress " << fraction.value_or(-1) << Qt::endl;
        }));
        out << "done" << Qt::endl;
    } catch (const std::exception& e) {
        out << "failed " << e.what() << Qt::endl;
        status = 1;
    }
    return status;
}
