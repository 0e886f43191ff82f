/*
 * Shared fixture and log-reading helpers for the sync tests. StoreTest opens a database through
 * DbTest and, before each test, stores a fixed SyncDeviceId, so recorded operations get a
 * predictable origin and opid prefix. The free functions read sync_oplog back in seq order and
 * turn options and kinds into text for comparison.
 */
#pragma once

#include "core/db/db_fixture.h"
#include "core/misc/qt_printers.h"
#include "core/oplog/wire.h"
#include "core/sqlite/options.h"
#include "core/sqlite/schema.h"
#include "core/sync/sync_store.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace test {

// A real database with a fixed device identifier; closures run on its database thread.
class StoreTest : public DbTest {
protected:
    // The origin of every locally recorded operation; kOther is a second device identifier for
    // tests.
    static inline const QString kDevice = QStringLiteral("c_00000000000000aa");
    static inline const QString kOther = QStringLiteral("c_00000000000000bb");

    void SetUp() override {
        DbTest::SetUp();
        run(DB::run([](db::Sql& sql) { db::setOption(sql, QStringLiteral("SyncDeviceId"), kDevice); }));
    }
    // Both wrappers hand the closure to the database and return its result through run();
    // inTransaction runs it inside DB::transaction.
    template <typename F> auto onDb(F body) { return run(DB::run(std::move(body))); }
    template <typename F> auto inTransaction(F body) { return run(DB::transaction(std::move(body))); }
};

// Every logged operation, in log order.
inline std::vector<synchro::Op> loggedOps(db::Sql& sql) {
    std::vector<synchro::Op> ops;
    for (const data::Row& row : sql.select(QStringLiteral("SELECT op_json FROM sync_oplog ORDER BY seq")))
        ops.push_back(synchro::loadsOp(row.text(u"op_json").value_or(QString())));
    return ops;
}

inline QStringList kindsOf(const std::vector<synchro::Op>& ops) {
    QStringList kinds;
    for (const synchro::Op& op : ops)
        kinds << synchro::toText(op.get(u"kind"));
    return kinds;
}

inline QString optionText(db::Sql& sql, const char* key) {
    // A missing option reads as "<absent>", so a test can compare absence as text.
    return db::getOption(sql, QString::fromLatin1(key)).value_or(QStringLiteral("<absent>"));
}

} // namespace test
