/*
 * Reads product categories from database rows. Each column is read with a require call and gets no
 * default value. ostatni is one shared fallback category.
 */
#include "core/data_models/kategorie.h"

#include "core/data_models/row_read.h"

namespace {

constexpr QStringView kKategorieRecord = u"Kategorie";

} // namespace

const Kategorie& Kategorie::ostatni() {
    // Built once on first use, with key and order both -1.
    static const Kategorie k(-1, -1, QStringLiteral("Ostatní"));
    return k;
}

Kategorie Kategorie::fromMap(const data::Row& row) {
    return Kategorie(data::requireInteger(row, u"id_kategorie", kKategorieRecord),
                     data::requireInteger(row, u"kategorie_order", kKategorieRecord),
                     data::requireText(row, u"jmeno", kKategorieRecord));
}

// Rows are read in the given order. An error from fromMap on any row is not caught here, so it
// ends the whole read.
QList<Kategorie> Kategorie::fromRows(std::span<const data::Row> rows) {
    QList<Kategorie> out;
    out.reserve(qsizetype(rows.size()));
    for (const data::Row& row : rows)
        out.append(fromMap(row));
    return out;
}
