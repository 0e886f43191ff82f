/*
 * Converts customer cards between database rows, editable text maps and values. One table of nine
 * text columns, each tied to a member pointer into KartaFields, drives fromMap, toMap, textFields
 * and fromTextFields. A column added there is therefore read, written and edited in the same order
 * everywhere. empty builds a row and reads it back through fromMap, so a new card follows the same
 * reading rules as a stored one.
 */
#include "core/data_models/karta.h"

#include "core/data_models/data_log.h"
#include "core/data_models/record_error.h"
#include "core/data_models/row_read.h"
#include "core/misc/clock.h"

namespace {

constexpr QStringView kKartaRecord = u"Karta";

// The text columns in row order, with the field each one fills.
struct TextColumn {
    QStringView name;
    // A member pointer: f.*field reads or writes that string member of any KartaFields.
    QString KartaFields::*field;
};

// This order decides the order of the row and of textFields. fieldLabels lists the same nine names
// in a different, screen order.
const std::array<TextColumn, 9>& textColumns() {
    static const std::array<TextColumn, 9> columns = {{
        {u"jmeno", &KartaFields::jmeno},
        {u"ico", &KartaFields::ico},
        {u"tel1", &KartaFields::tel1},
        {u"tel2", &KartaFields::tel2},
        {u"tel3", &KartaFields::tel3},
        {u"dod_adr", &KartaFields::dod_adr},
        {u"fak_adr", &KartaFields::fak_adr},
        {u"vedouci", &KartaFields::vedouci},
        {u"poznamka", &KartaFields::poznamka},
    }};
    return columns;
}

} // namespace

const Karta::TextFields& Karta::fieldLabels() {
    static const TextFields labels = {
        {QStringLiteral("jmeno"), QStringLiteral("Název karty")},
        {QStringLiteral("ico"), QStringLiteral("IČO")},
        {QStringLiteral("dod_adr"), QStringLiteral("Dodací adresa")},
        {QStringLiteral("fak_adr"), QStringLiteral("Fakturační adresa")},
        {QStringLiteral("vedouci"), QStringLiteral("Vedoucí")},
        {QStringLiteral("poznamka"), QStringLiteral("Poznámka")},
        {QStringLiteral("tel1"), QStringLiteral("Tel 1")},
        {QStringLiteral("tel2"), QStringLiteral("Tel 2")},
        {QStringLiteral("tel3"), QStringLiteral("Tel 3")},
    };
    return labels;
}

Karta Karta::fromMap(const data::Row& row, std::optional<QDateTime> lastObjed) {
    // A missing key is logged together with the whole row before requireInteger rejects it.
    if (!row.integer(u"id_karty"))
        qCDebug(data::lcData).noquote() << "Karta.fromMap: no id_karty in" << data::rowText(row);
    KartaFields f;
    f.id_karty = data::requireInteger(row, u"id_karty", kKartaRecord);
    for (const TextColumn& c : textColumns())
        f.*c.field = data::textOr(row, c.name, QString(), kKartaRecord);
    f.time_upraveno = data::realOr(row, u"time_upraveno", 0, kKartaRecord);
    // Flags are read as a raw integer, so every stored bit is kept, including ones KartaFlags does
    // not name.
    f.flags = KartaFlags(data::integerOr(row, u"flags", KartaFlags::Default, kKartaRecord));
    // lastObjed comes only from the caller, never from the row.
    f.lastObjed = std::move(lastObjed);
    return Karta(std::move(f));
}

data::Row Karta::toMap(ToMapOptions options) const {
    data::Row row;
    // With dropId the row has no id_karty column; every other column is always written.
    if (!options.dropId)
        row.set(QStringLiteral("id_karty"), m_f.id_karty);
    for (const TextColumn& c : textColumns())
        row.set(c.name.toString(), m_f.*c.field);
    row.set(QStringLiteral("time_upraveno"), m_f.time_upraveno);
    row.set(QStringLiteral("flags"), m_f.flags.bits());
    return row;
}

Karta::TextFields Karta::textFields(const QStringList& drop) const {
    TextFields texts;
    for (const TextColumn& c : textColumns())
        if (!drop.contains(c.name))
            texts.insert(c.name.toString(), m_f.*c.field);
    return texts;
}

Karta Karta::fromTextFields(qint64 id_karty, KartaFlags flags, const TextFields& texts,
                            double time_upraveno) {
    KartaFields f;
    f.id_karty = id_karty;
    f.flags = flags;
    f.time_upraveno = time_upraveno;
    for (const TextColumn& c : textColumns()) {
        // Each of the nine names must be present in texts. Extra keys in texts are ignored.
        const QString* text = texts.find(c.name.toString());
        if (!text)
            throw RecordError(QStringLiteral("Karta.fromTextFields: no field %1").arg(c.name));
        f.*c.field = *text;
    }
    return Karta(std::move(f));
}

Karta Karta::empty() {
    data::Row row{
        {QStringLiteral("id_karty"), qint64(-1)},
        {QStringLiteral("time_upraveno"), misc::time()},
        {QStringLiteral("flags"), KartaFlags::Default},
    };
    // The text keys come from fieldLabels, so the row holds all nine names with empty text and
    // fromMap reads them as "".
    for (const auto& [key, label] : fieldLabels())
        row.set(key, QString());
    return fromMap(row);
}

bool operator==(const Karta& a, const Karta& b) {
    const KartaFields& x = a.m_f;
    const KartaFields& y = b.m_f;
    // lastObjed is left out, so two cards that differ only in their latest order date compare
    // equal. time_upraveno is compared exactly as a double.
    return x.id_karty == y.id_karty && x.jmeno == y.jmeno && x.ico == y.ico && x.tel1 == y.tel1 &&
           x.tel2 == y.tel2 && x.tel3 == y.tel3 && x.fak_adr == y.fak_adr && x.dod_adr == y.dod_adr &&
           x.vedouci == y.vedouci && x.poznamka == y.poznamka && x.time_upraveno == y.time_upraveno &&
           x.flags == y.flags;
}

size_t qHash(const Karta& karta, size_t seed) noexcept {
    const KartaFields& f = karta.fields();
    // Hashes the same fields that operator== compares, so equal cards hash equal.
    return qHashMulti(seed, f.id_karty, f.jmeno, f.ico, f.tel1, f.tel2, f.tel3, f.fak_adr, f.dod_adr,
                      f.vedouci, f.poznamka, f.time_upraveno, f.flags);
}
