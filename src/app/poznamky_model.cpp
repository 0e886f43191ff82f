/*
 * Serves reminders as list rows keyed by id_pozn, through KeyedListModel. data reaches a record
 * through keys() and m_index. Unlike the orders model, update always rebuilds the index. Its
 * callback reports every reminder role for a reminder present before and after whose content or
 * entry time changed.
 */
#include "app/poznamky_model.h"

namespace {

QList<int> poznamkaRoles() {
    QList<int> roles;
    // This relies on IdPoznRole through PoznamkaRecordRole being consecutive in the enum.
    for (int role = PoznamkyModel::IdPoznRole; role <= PoznamkyModel::PoznamkaRecordRole; ++role)
        roles << role;
    return roles;
}

QHash<qint64, qsizetype> indexOf(const QList<Poznamka>& rows) {
    QHash<qint64, qsizetype> index;
    index.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        index.insert(rows[i].id_pozn(), i);
    return index;
}

} // namespace

QVariant PoznamkyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const auto at = m_index.constFind(keys()[index.row()]);
    if (at == m_index.cend())
        return {};
    const Poznamka& p = m_rows[*at];
    switch (role) {
    case Qt::DisplayRole:
    case PoznamkaRole:
        return p.poznamka();
    case IdPoznRole:
        return p.id_pozn();
    case DateFinalRole:
        return p.date_final();
    case StavRole:
        return p.stav();
    case TimeZadanoRole:
        return p.time_zadano();
    case IdKartyRole:
        // A reminder without a card gives id -1 and an empty name.
        return p.karta() ? p.karta()->id_karty() : qint64(-1);
    case KartaJmenoRole:
        return p.karta() ? p.karta()->jmeno() : QString();
    case PoznamkaRecordRole:
        return QVariant::fromValue(p);
    default:
        return {};
    }
}

QHash<int, QByteArray> PoznamkyModel::roleNames() const {
    return {
        {IdPoznRole, "id_pozn"},         {PoznamkaRole, "poznamka"},
        {DateFinalRole, "date_final"},   {StavRole, "stav"},
        {TimeZadanoRole, "time_zadano"}, {IdKartyRole, "id_karty"},
        {KartaJmenoRole, "kartaJmeno"},  {PoznamkaRecordRole, "record"},
    };
}

void PoznamkyModel::update(const QList<Poznamka>& poznamky) {
    const QList<Poznamka> oldRows = std::exchange(m_rows, poznamky);
    // The old index is kept only so the callback below can find each reminder's previous row.
    const QHash<qint64, qsizetype> oldIndex = std::exchange(m_index, indexOf(m_rows));
    QList<qint64> newKeys;
    newKeys.reserve(m_rows.size());
    for (const Poznamka& p : m_rows)
        newKeys.append(p.id_pozn());
    ChangedRoles changed;
    // When the new list shares the old storage and size, no reminder can differ, and changed stays
    // empty.
    if (!(oldRows.constData() == m_rows.constData() && oldRows.size() == m_rows.size())) {
        changed = [&](qint64 id) {
            const auto before = oldIndex.constFind(id);
            const auto after = m_index.constFind(id);
            // An added or removed reminder reports no roles.
            if (before == oldIndex.cend() || after == m_index.cend())
                return QList<int>();
            const Poznamka& a = oldRows[*before];
            const Poznamka& b = m_rows[*after];
            // The reminder's own equality leaves its entry time out.
            const bool same = a == b && a.time_zadano() == b.time_zadano();
            return same ? QList<int>() : poznamkaRoles();
        };
    }
    applyKeys(newKeys, changed);
}
