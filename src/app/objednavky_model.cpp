/*
 * Serves orders as list rows keyed by id_objed, each with a marked flag, through KeyedListModel.
 * data maps a row to its key through keys(), then to the record through m_index. update swaps in
 * the new rows and selection and rebuilds the index only when the rows changed. It then gives
 * applyKeys the new key order and a callback naming the roles that changed for an id.
 */
#include "app/objednavky_model.h"

#include "core/data_models/vypis.h"

namespace {

QList<int> objednavkaContentRoles() {
    QList<int> roles;
    // This relies on IdObjedRole through ObjednavkaRole being consecutive in the enum;
    // SelectedRole comes after them and is reported separately.
    for (int role = ObjednavkyModel::IdObjedRole; role <= ObjednavkyModel::ObjednavkaRole; ++role)
        roles << role;
    return roles;
}

QHash<qint64, qsizetype> indexOf(const QList<Objednavka>& rows) {
    QHash<qint64, qsizetype> index;
    index.reserve(rows.size());
    // If an id appears twice, the later row's position wins.
    for (qsizetype i = 0; i < rows.size(); ++i)
        index.insert(rows[i].id_objed(), i);
    return index;
}

} // namespace

QVariant ObjednavkyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const qint64 id = keys()[index.row()];
    // The marked flag depends only on the id, so it is answered before the record lookup and works
    // even for an id with no record.
    if (role == SelectedRole)
        return m_selected.contains(id);
    const auto at = m_index.constFind(id);
    if (at == m_index.cend())
        return {};
    const Objednavka& o = m_rows[*at];
    switch (role) {
    case IdObjedRole:
        return o.id_objed();
    case IdKartyRole:
        return o.karta().id_karty();
    case Qt::DisplayRole:
    case KartaJmenoRole:
        return o.karta().jmeno();
    case DateZavozuRole:
        return o.date_zavozu();
    case TimeNavstevyRole:
        return o.time_navstevy();
    case ToJmenoRole:
        return o.to().jmeno();
    case VelkoobchodJmenoRole:
        return o.velkoobchod().jmeno();
    case CenaRole:
        return o.cena();
    case CenaPoSleveRole:
        return cenaPoSleve(o);
    case SlevaRole:
        return o.sleva();
    case PoznamkaRole:
        return o.poznamka();
    case StavRole:
        return o.stav();
    case ObjednavkaRole:
        return QVariant::fromValue(o);
    default:
        return {};
    }
}

QHash<int, QByteArray> ObjednavkyModel::roleNames() const {
    return {
        {IdObjedRole, "id_objed"},
        {IdKartyRole, "id_karty"},
        {KartaJmenoRole, "kartaJmeno"},
        {DateZavozuRole, "date_zavozu"},
        {TimeNavstevyRole, "time_navstevy"},
        {ToJmenoRole, "toJmeno"},
        {VelkoobchodJmenoRole, "velkoobchodJmeno"},
        {CenaRole, "cena"},
        {CenaPoSleveRole, "cenaPoSleve"},
        {SlevaRole, "sleva"},
        {PoznamkaRole, "poznamka"},
        {StavRole, "stav"},
        {ObjednavkaRole, "objednavka"},
        {SelectedRole, "selected"},
    };
}

void ObjednavkyModel::update(const QList<Objednavka>& objednavky, const QSet<qint64>& selected) {
    const QList<Objednavka> oldRows = std::exchange(m_rows, objednavky);
    const QSet<qint64> oldSelected = std::exchange(m_selected, selected);
    // The rows count as unchanged only when the new list shares the old list's storage and has the
    // same size. An equal copy with its own storage is treated as changed and compared id by id
    // below.
    const bool sameRows = oldRows.constData() == m_rows.constData() && oldRows.size() == m_rows.size();
    const bool sameSelection = oldSelected == m_selected;
    // When the rows are the same, the old index is still valid and is not rebuilt.
    const QHash<qint64, qsizetype> oldIndex = sameRows ? m_index : std::exchange(m_index, indexOf(m_rows));
    QList<qint64> newKeys;
    newKeys.reserve(m_rows.size());
    for (const Objednavka& o : m_rows)
        newKeys.append(o.id_objed());
    ChangedRoles changed;
    // When neither rows nor selection changed, changed stays empty.
    if (!sameRows || !sameSelection) {
        // The callback captures local lists by reference, so it is only valid during the applyKeys
        // call below.
        changed = [&](qint64 id) {
            QList<int> roles;
            if (!sameRows) {
                const auto before = oldIndex.constFind(id);
                const auto after = m_index.constFind(id);
                // An order present before and after with different content reports all content
                // roles; an added or removed id reports none here.
                if (before != oldIndex.cend() && after != m_index.cend() &&
                    !(oldRows[*before] == m_rows[*after]))
                    roles = objednavkaContentRoles();
            }
            // SelectedRole is reported only for ids whose marked state flipped.
            if (!sameSelection && oldSelected.contains(id) != m_selected.contains(id))
                roles << SelectedRole;
            return roles;
        };
    }
    applyKeys(newKeys, changed);
}
