/*
 * Picks new primary keys for tracked tables by running one query per table. The query takes the
 * larger of the table's highest key and the highest local_id bound in sync_gid to the table's
 * entity type.
 */
#include "core/sqlite/fresh_key.h"

namespace db {

namespace {

struct Statements {
    const char* keyColumn;
    const char* maxKey;
};

Statements statementsOf(TrackedTable table) {
    switch (table) {
    case TrackedTable::Karta:
        return {
            "id_karty",
            "SELECT MAX((SELECT COALESCE(MAX(id_karty), 0) FROM karta), (SELECT COALESCE(MAX(local_id), 0) "
            "FROM sync_gid WHERE etype = 'karta')) AS m"};
    case TrackedTable::Poznamka:
        return {
            "id_pozn",
            "SELECT MAX((SELECT COALESCE(MAX(id_pozn), 0) FROM poznamka), (SELECT COALESCE(MAX(local_id), "
            "0) FROM sync_gid WHERE etype = 'pozn')) AS m"};
    case TrackedTable::Objednavka:
        return {"id_objed", "SELECT MAX((SELECT COALESCE(MAX(id_objed), 0) FROM objednavka), (SELECT "
                            "COALESCE(MAX(local_id), 0) FROM sync_gid WHERE etype = 'order')) AS m"};
    }
    return {};
}

} // namespace

qint64 freshKey(Sql& sql, TrackedTable table) {
    const auto row = sql.selectOne(QString::fromLatin1(statementsOf(table).maxKey));
    // For example, a highest id_karty of 7 and a highest bound local_id of 12 give 13, and an
    // empty table with no bindings gives 1.
    return (row ? row->integer(u"m").value_or(0) : 0) + 1;
}

data::Row withFreshKey(Sql& sql, TrackedTable table, data::Row row) {
    row.set(QString::fromLatin1(statementsOf(table).keyColumn), freshKey(sql, table));
    return row;
}

} // namespace db
