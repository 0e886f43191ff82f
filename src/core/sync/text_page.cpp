/*
 * Reads up to SyncStore::kPageSize log rows after a seq as their stored UTF-8 bytes; a caller
 * walks the log by passing lastSeq back in until last is true.
 */
#include "core/sync/text_page.h"

#include "core/sync/sync_store.h"

namespace synchro {

TextPage readTextPage(db::Sql& sql, qint64 afterSeq) {
    TextPage page;
    page.lastSeq = afterSeq;
    db::Statement select = sql.prepare(
        QStringLiteral(
            "SELECT seq, CAST(op_json AS BLOB) FROM sync_oplog WHERE seq > ? ORDER BY seq LIMIT %1")
            .arg(SyncStore::kPageSize));
    select.bind(1, afterSeq);
    while (select.step()) {
        page.lastSeq = std::get<qint64>(select.column(0));
        const data::SqlValue text = select.column(1);
        // A NULL op_json still adds an empty entry, so that row counts toward the full-page test.
        page.texts << (std::holds_alternative<QByteArray>(text) ? std::get<QByteArray>(text) : QByteArray());
    }
    page.last = page.texts.size() < SyncStore::kPageSize;
    return page;
}

} // namespace synchro
