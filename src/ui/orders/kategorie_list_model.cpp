/*
 * Builds the category pane's entries from an order editor state and keeps a keyed list model in
 * step with them. kategorieEntries gathers the optional overview id and the visible categories,
 * drops ids that have no category and attaches counts and icons. The model rebuilds that list when
 * its holder or the overview flag is set, and on the holder's visible-category and order signals.
 * Each rebuild hands the new id order to applyKeys, with a callback that names only the roles
 * whose values differ for an id present both before and after.
 */
#include "ui/orders/kategorie_list_model.h"

#include "ui/orders/katalog_panes.h"

#include <QHash>

namespace ui {

namespace {

// Only the three pseudo categories have a list icon; a real category id gets an empty string.
QString iconOf(qint64 katId) {
    switch (katId) {
    case app::kKatPrehled:
        return QStringLiteral("shopping_basket");
    case app::kKatOstatni:
        return QStringLiteral("star_border");
    case app::kKatHistorie:
        return QStringLiteral("history");
    default:
        return {};
    }
}

// Tile icons differ from list icons: the overview gets none here, and the custom category gets a
// filled star instead of an outline.
QString tileIconOf(qint64 katId) {
    switch (katId) {
    case app::kKatOstatni:
        return QStringLiteral("star");
    case app::kKatHistorie:
        return QStringLiteral("history");
    default:
        return {};
    }
}

} // namespace

QList<KategorieEntry> kategorieEntries(const ObjednavkaState& state, bool withPrehled) {
    // The counts are computed once per call; an id missing from the map counts as 0.
    const misc::OrderedMap<qint64, qint64> counts = orderedCounts(state);
    QList<qint64> ids;
    if (withPrehled)
        ids << app::kKatPrehled;
    ids << state.visibleKategorie;
    QList<KategorieEntry> entries;
    entries.reserve(ids.size());
    for (const qint64 id : std::as_const(ids)) {
        const std::optional<Kategorie> kategorie = kategorieById(state, id);
        // An id with no category in the state is skipped, so the result can be shorter than the
        // list of ids.
        if (!kategorie)
            continue;
        entries.append({.id = id,
                        .jmeno = kategorie->jmeno(),
                        .count = counts.value(id, 0),
                        .icon = iconOf(id),
                        .tileIcon = tileIconOf(id)});
    }
    return entries;
}

KategorieListModel::KategorieListModel(QObject* parent)
    : KeyedListModel(parent) {}

QHash<int, QByteArray> KategorieListModel::roleNames() const {
    return {{KatIdRole, "katId"},
            {JmenoRole, "jmeno"},
            {CountRole, "count"},
            {IconRole, "icon"},
            {TileIconRole, "tileIcon"}};
}

QVariant KategorieListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const KategorieEntry& e = m_entries[index.row()];
    switch (role) {
    case KatIdRole:
        return e.id;
    case JmenoRole:
        return e.jmeno;
    case CountRole:
        return e.count;
    case IconRole:
        return e.icon;
    case TileIconRole:
        return e.tileIcon;
    default:
        return {};
    }
}

void KategorieListModel::setCubit(ObjednavkaCubit* cubit) {
    if (cubit == m_cubit)
        return;
    // Both old connections are cut before rewiring, so a replaced holder no longer triggers
    // rebuilds.
    disconnect(m_visible);
    disconnect(m_objednavka);
    m_cubit = cubit;
    if (cubit) {
        m_visible =
            connect(cubit, &ObjednavkaCubit::visibleKategorieChanged, this, &KategorieListModel::rebuild);
        m_objednavka =
            connect(cubit, &ObjednavkaCubit::objednavkaChanged, this, &KategorieListModel::rebuild);
    }
    // This rebuild also runs when the new holder is null, which empties the list because rebuild
    // then falls back to no entries.
    rebuild();
    emit sourceChanged();
}

void KategorieListModel::setWithPrehled(bool withPrehled) {
    if (withPrehled == m_withPrehled)
        return;
    m_withPrehled = withPrehled;
    rebuild();
    emit sourceChanged();
}

void KategorieListModel::rebuild() {
    // The previous entries are moved out first so that the diff below can compare them, by id,
    // with the fresh ones.
    QList<KategorieEntry> old = std::move(m_entries);
    m_entries = m_cubit ? kategorieEntries(m_cubit->state(), m_withPrehled) : QList<KategorieEntry>();
    QHash<qint64, qsizetype> before;
    for (qsizetype i = 0; i < old.size(); ++i)
        before.insert(old[i].id, i);
    QList<qint64> keys;
    keys.reserve(m_entries.size());
    QHash<qint64, qsizetype> after;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        keys << m_entries[i].id;
        after.insert(m_entries[i].id, i);
    }
    // For an id kept across the rebuild, only the roles whose values changed are reported; for
    // example, a category whose count goes from 2 to 3 yields just CountRole. An id that is new or
    // gone yields no roles.
    const ChangedRoles changed = [&](qint64 key) {
        const auto was = before.constFind(key);
        const auto is = after.constFind(key);
        QList<int> roles;
        if (was == before.cend() || is == after.cend())
            return roles;
        const KategorieEntry& a = old[*was];
        const KategorieEntry& b = m_entries[*is];
        if (a.jmeno != b.jmeno)
            roles << JmenoRole;
        if (a.count != b.count)
            roles << CountRole;
        if (a.icon != b.icon)
            roles << IconRole << TileIconRole;
        return roles;
    };
    applyKeys(keys, changed);
}

} // namespace ui
