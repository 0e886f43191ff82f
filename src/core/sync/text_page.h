#pragma once

#include "core/sqlite/sql.h"

#include <QByteArrayList>

namespace synchro {

// One page of the log as SyncStore::oplogPage reads it, the texts kept in the UTF-8 they are stored in.
struct TextPage {
    QByteArrayList texts;
    bool last = true;   // fewer than a full page came back
    qint64 lastSeq = 0; // seq of the last row, or the seq asked for when none came back
};

TextPage readTextPage(db::Sql& sql, qint64 afterSeq);

} // namespace synchro
