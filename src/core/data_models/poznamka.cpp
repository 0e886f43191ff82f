/*
 * Reads reminders from table rows, singly or in batches, writes them back and creates new open
 * reminders. The card is never read from the row; callers pass it in, either one card for all rows
 * or one per row. Equality and hashing both leave out time_zadano, so the two stay consistent.
 */
#include "core/data_models/poznamka.h"

#include "core/data_models/record_error.h"
#include "core/data_models/row_read.h"
#include "core/misc/clock.h"
#include "core/misc/dates.h"

namespace {

constexpr QStringView kPoznamkaRecord = u"Poznamka";

} // namespace

Poznamka Poznamka::fromMap(std::optional<Karta> karta, const data::Row& row) {
    PoznamkaFields f;
    // Only the key is required; a missing or NULL text, time or state takes its empty default.
    f.id_pozn = data::requireInteger(row, u"id_pozn", kPoznamkaRecord);
    f.karta = std::move(karta);
    f.poznamka = data::textOr(row, u"poznamka", QString(), kPoznamkaRecord);
    f.time_zadano = data::realOr(row, u"time_zadano", 0, kPoznamkaRecord);
    f.date_final = data::textOr(row, u"date_final", QString(), kPoznamkaRecord);
    f.stav = data::integerOr(row, u"stav", 0, kPoznamkaRecord);
    return Poznamka(std::move(f));
}

QList<Poznamka> Poznamka::forKartaFromRows(const std::optional<Karta>& karta,
                                           std::span<const data::Row> rows) {
    QList<Poznamka> out;
    // Each row yields one reminder, and each gets its own copy of the card.
    out.reserve(qsizetype(rows.size()));
    for (const data::Row& row : rows)
        out.append(fromMap(karta, row));
    return out;
}

QList<Poznamka> Poznamka::fromRowsWithKarty(std::span<const std::optional<Karta>> karty,
                                            std::span<const data::Row> rows) {
    // Extra rows beyond the cards are ignored; only too few rows is an error, so 3 cards with 5
    // rows give 3 reminders.
    if (rows.size() < karty.size())
        throw RecordError(QStringLiteral("Poznamka.fromRowsWithKarty: %1 cards but only %2 rows")
                              .arg(karty.size())
                              .arg(rows.size()));
    QList<Poznamka> out;
    out.reserve(qsizetype(karty.size()));
    for (std::size_t i = 0; i < karty.size(); ++i)
        out.append(fromMap(karty[i], rows[i]));
    return out;
}

data::Row Poznamka::toMap(ToMapOptions options) const {
    data::Row row;
    if (!options.dropId)
        row.set(QStringLiteral("id_pozn"), m_f.id_pozn);
    // An absent card is written as the monostate value, which the database stores as NULL.
    row.set(QStringLiteral("id_karty"), m_f.karta ? data::SqlValue(m_f.karta->id_karty()) : data::SqlValue());
    row.set(QStringLiteral("poznamka"), m_f.poznamka);
    row.set(QStringLiteral("time_zadano"), m_f.time_zadano);
    row.set(QStringLiteral("stav"), m_f.stav);
    row.set(QStringLiteral("date_final"), m_f.date_final);
    return row;
}

Poznamka Poznamka::empty(PoznamkaEmptyOptions options) {
    PoznamkaFields f;
    f.id_pozn = -1;
    f.karta = std::move(options.karta);
    // The entry time comes from misc::time, while the due date comes from the caller's date or
    // misc::now; both are taken at creation, not at saving.
    f.time_zadano = misc::time();
    f.date_final = misc::fmtDbDate(options.date ? *options.date : misc::now());
    f.stav = 0;
    return Poznamka(std::move(f));
}

std::optional<QDateTime> Poznamka::parsedDate() const {
    // A date_final that is empty or malformed gives nothing.
    return misc::parseDate(m_f.date_final);
}

bool operator==(const Poznamka& a, const Poznamka& b) {
    const PoznamkaFields& x = a.m_f;
    const PoznamkaFields& y = b.m_f;
    // The entry time is left out, so the same reminder read back with a different time_zadano
    // still compares equal.
    return x.id_pozn == y.id_pozn && x.karta == y.karta && x.poznamka == y.poznamka &&
           x.date_final == y.date_final && x.stav == y.stav;
}

size_t qHash(const Poznamka& poznamka, size_t seed) noexcept {
    const PoznamkaFields& f = poznamka.fields();
    // An absent card hashes like the empty text it counts as.
    const size_t kartaHash = f.karta ? qHash(*f.karta) : qHash(QString());
    return qHashMulti(seed, f.id_pozn, kartaHash, f.poznamka, f.date_final, f.stav);
}
