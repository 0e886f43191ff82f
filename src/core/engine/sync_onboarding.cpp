#include "core/db/db.h"
#include "core/engine/sync_engine.h"
#include "core/misc/app_version.h"
#include "core/misc/version.h"
#include "core/sqlite/database.h"

namespace {

const QString& lastVersionRunningKey() {
    static const QString key = QStringLiteral("LastVersionRunning");
    return key;
}

} // namespace

QCoro::Task<bool> SyncEngine::needsOnboarding() {
    QCoro::Task<std::optional<QString>> read = DB::getOption(lastVersionRunningKey());
    const QString version = (co_await std::move(read)).value_or(QStringLiteral("1.0.7"));
    co_return misc::cmpVersion(version, u"1.1.0") < 0;
}

QCoro::Task<void> SyncEngine::markOnboarded() {
    const QString version = misc::appVersion().section(QLatin1Char(' '), 0, 0);
    co_await DB::setOption(lastVersionRunningKey(), version);
}

QCoro::Task<bool> SyncEngine::hasLocalUserData(std::shared_ptr<db::Database> database) {
    auto anyRow = [](db::Sql& sql) {
        for (const char* table : {"karta", "objednavka", "poznamka"})
            if (sql.selectOne(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QLatin1String(table))))
                return true;
        return false;
    };
    co_return co_await database->run(std::move(anyRow));
}
