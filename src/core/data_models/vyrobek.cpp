/*
 * Converts product records to and from table rows, builds changed copies, and provides a search
 * text, equality and hash. The optional product number is carried through each step: a NULL column
 * reads as absent, an absent number is written as NULL, and a change can set it or clear it with
 * nullCislo.
 */
#include "core/data_models/vyrobek.h"

#include "core/data_models/row_read.h"

namespace {

constexpr QStringView kVyrobekRecord = u"Vyrobek";

} // namespace

Vyrobek Vyrobek::fromMap(const data::Row& row) {
    VyrobekFields f;
    f.id = data::requireInteger(row, u"id_vyrobku", kVyrobekRecord);
    // Checked first because requireInteger throws on NULL; a present value of another kind still
    // throws.
    const data::SqlValue* cislo = row.find(u"cislo_vyrobku");
    if (cislo && !data::isNull(*cislo))
        f.cislo = data::requireInteger(row, u"cislo_vyrobku", kVyrobekRecord);
    f.jmeno = data::textOr(row, u"jmeno", QString(), kVyrobekRecord);
    f.obsah_baleni = data::textOr(row, u"obsah_baleni", QString(), kVyrobekRecord);
    f.ks_ktn = data::textOr(row, u"ks_ktn", QString(), kVyrobekRecord);
    f.cena = data::integerOr(row, u"cena", 0, kVyrobekRecord);
    return Vyrobek(std::move(f));
}

QList<Vyrobek> Vyrobek::fromRows(std::span<const data::Row> rows) {
    QList<Vyrobek> out;
    // One failing row throws out of the loop, so no partial list is returned.
    out.reserve(qsizetype(rows.size()));
    for (const data::Row& row : rows)
        out.append(fromMap(row));
    return out;
}

data::Row Vyrobek::toMap() const {
    return data::Row{
        {QStringLiteral("cislo_vyrobku"), m_f.cislo ? data::SqlValue(*m_f.cislo) : data::SqlValue()},
        {QStringLiteral("jmeno"), m_f.jmeno},
        {QStringLiteral("obsah_baleni"), m_f.obsah_baleni},
        {QStringLiteral("ks_ktn"), m_f.ks_ktn},
        {QStringLiteral("cena"), m_f.cena},
    };
}

Vyrobek Vyrobek::copyWith(const VyrobekChanges& c) const {
    VyrobekFields f = m_f;
    f.id = c.id.value_or(f.id);
    // Set before the clear, so when both cislo and nullCislo are given the number ends up absent.
    if (c.cislo)
        f.cislo = c.cislo;
    if (c.nullCislo)
        f.cislo.reset();
    f.jmeno = c.jmeno.value_or(f.jmeno);
    f.obsah_baleni = c.obsah_baleni.value_or(f.obsah_baleni);
    f.ks_ktn = c.ks_ktn.value_or(f.ks_ktn);
    f.cena = c.cena.value_or(f.cena);
    return Vyrobek(std::move(f));
}

QString Vyrobek::searchText() const {
    // ks_ktn is not part of the text.
    const QString cislo = m_f.cislo ? QString::number(*m_f.cislo) : QStringLiteral("null");
    return QStringList{QString::number(m_f.id), m_f.jmeno, cislo, m_f.obsah_baleni, QString::number(m_f.cena)}
        .join(QLatin1Char(' '));
}

bool operator==(const Vyrobek& a, const Vyrobek& b) {
    const VyrobekFields& x = a.m_f;
    const VyrobekFields& y = b.m_f;
    // Compares the same six fields that qHash mixes.
    return x.id == y.id && x.jmeno == y.jmeno && x.cislo == y.cislo && x.obsah_baleni == y.obsah_baleni &&
           x.ks_ktn == y.ks_ktn && x.cena == y.cena;
}

size_t qHash(const Vyrobek& v, size_t seed) noexcept {
    const VyrobekFields& f = v.fields();
    // An absent number hashes like the text it counts as.
    const size_t cislo = f.cislo ? qHash(*f.cislo) : qHash(QStringLiteral("NA"));
    return qHashMulti(seed, f.id, f.jmeno, cislo, f.obsah_baleni, f.ks_ktn, f.cena);
}
