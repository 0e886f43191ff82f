/*
 * Converts wholesaler records to and from table rows, builds changed copies, and supplies
 * equality, hashing and ordering for the wholesaler-with-discount key of the statement sums.
 * fromMap requires only the key column, and toMap writes all eight fields back under their column
 * names. Equality and qHash cover the same eight fields, so they agree in hashed containers.
 */
#include "core/data_models/velkoobchod.h"

#include "core/data_models/row_read.h"

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kVelkoobchodRecord = u"Velkoobchod";

} // namespace

Velkoobchod Velkoobchod::fromMap(const data::Row& row) {
    VelkoobchodFields f;
    f.id = data::requireInteger(row, u"id_velkoobchod", kVelkoobchodRecord);
    f.jmeno = data::textOr(row, u"jmeno", QString(), kVelkoobchodRecord);
    f.priorita = data::integerOr(row, u"priorita", 0, kVelkoobchodRecord);
    f.enabled = data::integerOr(row, u"enabled", 0, kVelkoobchodRecord);
    f.mail = data::textOr(row, u"mail", QString(), kVelkoobchodRecord);
    f.marze = data::integerOr(row, u"marze", 0, kVelkoobchodRecord);
    f.output_flags = data::integerOr(row, u"output_flags", 0, kVelkoobchodRecord);
    f.tyden = data::integerOr(row, u"tyden", 0, kVelkoobchodRecord);
    return Velkoobchod(std::move(f));
}

data::Row Velkoobchod::toMap() const {
    return data::Row{
        {QStringLiteral("jmeno"), m_f.jmeno},       {QStringLiteral("mail"), m_f.mail},
        {QStringLiteral("priorita"), m_f.priorita}, {QStringLiteral("enabled"), m_f.enabled},
        {QStringLiteral("marze"), m_f.marze},       {QStringLiteral("output_flags"), m_f.output_flags},
        {QStringLiteral("tyden"), m_f.tyden},       {QStringLiteral("id_velkoobchod"), m_f.id},
    };
}

Velkoobchod Velkoobchod::copyWith(const VelkoobchodChanges& c) const {
    VelkoobchodFields f = m_f;
    // value_or replaces a field only when the change is set; an unset member never touches it.
    f.id = c.id.value_or(f.id);
    f.jmeno = c.jmeno.value_or(f.jmeno);
    f.priorita = c.priorita.value_or(f.priorita);
    f.enabled = c.enabled.value_or(f.enabled);
    f.mail = c.mail.value_or(f.mail);
    f.marze = c.marze.value_or(f.marze);
    f.output_flags = c.output_flags.value_or(f.output_flags);
    f.tyden = c.tyden.value_or(f.tyden);
    return Velkoobchod(std::move(f));
}

QString Velkoobchod::toString() const {
    const auto n = [](qint64 v) { return QString::number(v); };
    return u"VO<id="_s + n(m_f.id) + u", prio="_s + n(m_f.priorita) + u", '"_s + m_f.jmeno + u"', mail='"_s +
           m_f.mail + u"', "_s + n(m_f.marze) + u' ' + n(m_f.tyden) + u" enabled="_s + n(m_f.enabled) +
           u"}>"_s;
}

// Every field takes part, unlike TObjed, whose equality skips one field.
bool operator==(const Velkoobchod& a, const Velkoobchod& b) {
    const VelkoobchodFields& x = a.m_f;
    const VelkoobchodFields& y = b.m_f;
    return x.id == y.id && x.jmeno == y.jmeno && x.priorita == y.priorita && x.enabled == y.enabled &&
           x.mail == y.mail && x.marze == y.marze && x.output_flags == y.output_flags && x.tyden == y.tyden;
}

size_t qHash(const Velkoobchod& vo, size_t seed) noexcept {
    const VelkoobchodFields& f = vo.fields();
    return qHashMulti(seed, f.id, f.jmeno, f.priorita, f.enabled, f.mail, f.marze, f.output_flags, f.tyden);
}

int VoSleva::compareTo(const VoSleva& other) const {
    // QString::compare without options is case-sensitive by UTF-16 code units, so "Alfa" sorts
    // before "alfa" (65 before 97); the result is folded to -1 or 1.
    const int byName = m_velkoobchod.jmeno().compare(other.m_velkoobchod.jmeno());
    if (byName != 0)
        return byName < 0 ? -1 : 1;
    // Two keys whose wholesalers share a name and discount compare as 0 here even when their other
    // fields differ, while operator== tells them apart.
    return m_sleva < other.m_sleva ? -1 : (m_sleva > other.m_sleva ? 1 : 0);
}

size_t qHash(const VoSleva& key, size_t seed) noexcept {
    // Hashes the whole wholesaler, matching operator== rather than compareTo.
    return qHashMulti(seed, key.velkoobchod(), key.sleva());
}
