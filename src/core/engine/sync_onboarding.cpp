/*
 * Decides and records onboarding through the LastVersionRunning option, and checks whether the
 * database holds user data. Each step is one run on the database thread.
 */
#include "core/engine/sync_engine.h"
#include "core/misc/app_version.h"
#include "core/misc/version.h"
#include "core/sqlite/database.h"
#include "core/sqlite/options.h"

#include "core/engine/engine_log.h"

namespace engine {

namespace {

// A single key is shared by the read and the write, so they always address the same option.
const QString& lastVersionRunningKey() {
    static const QString key = QStringLiteral("LastVersionRunning");
    return key;
}

} // namespace

QCoro::Task<bool> SyncEngine::needsOnboarding() {
    auto read = [](db::Sql& sql) { return db::getOption(sql, lastVersionRunningKey()); };
    const std::optional<QString> stored = co_await m_database->run(std::move(read));
    qCDebug(lcEngine).noquote() << QStringLiteral("sync.onboarding: %1 -> %2")
                                       .arg(lastVersionRunningKey(), stored.value_or(QStringLiteral("null")));
    // An absent option counts as "1.0.7", which is below "1.1.0", so onboarding is pending. A
    // stored "1.1.0" compares equal and is not pending.
    co_return misc::cmpVersion(stored.value_or(QStringLiteral("1.0.7")), u"1.1.0") < 0;
}

QCoro::Task<void> SyncEngine::markOnboarded() {
    // Keeps the text before the first blank, so a version "1.2.0 beta" is stored as "1.2.0".
    const QString version = misc::appVersion().section(QLatin1Char(' '), 0, 0);
    qCDebug(lcEngine).noquote()
        << QStringLiteral("sync.onboarding: %1 = %2").arg(lastVersionRunningKey(), version);
    auto write = [version](db::Sql& sql) { db::setOption(sql, lastVersionRunningKey(), version); };
    co_await m_database->run(std::move(write));
}

QCoro::Task<bool> SyncEngine::hasLocalUserData() {
    auto anyRow = [](db::Sql& sql) {
        // Stops at the first table that has any row. LIMIT 1 keeps each probe to a single row, and
        // the table names come only from this fixed list.
        for (const char* table : {"karta", "objednavka", "poznamka"})
            if (sql.selectOne(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QLatin1String(table))))
                return true;
        return false;
    };
    co_return co_await m_database->run(std::move(anyRow));
}

} // namespace engine
