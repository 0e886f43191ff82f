#pragma once

#include "core/sqlite/sql.h"

#include <QCoroTask>
#include <QString>

namespace app {

// Hands this device to another login: the old user's cards, reminders, orders, wholesalers,
// operation log and synchronisation keys are deleted and the new user name and password digest stored,
// in one transaction, so that no moment and no crash leaves the new login with the old user's rows.
// The deleted content is overwritten, and space left by earlier deletions is rebuilt away first, so
// that the file holds nothing readable of the old user. Empties the data layer's caches.
void switchUser(db::Sql& sql, const QString& username, const QString& digest);

QCoro::Task<void> switchUserData(QString username, QString digest);

} // namespace app
