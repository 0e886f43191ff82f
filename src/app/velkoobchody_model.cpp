/*
 * Feeds the wholesaler list view. update keeps the rows together with an id-to-position index, and
 * data looks a row's id up through that index. applyKeys is handed the new key order along with a
 * callback that names, for each id, the roles whose content changed.
 */
#include "app/velkoobchody_model.h"

namespace {

// Relies on the roles being consecutive from IdRole to SubtitleRole; a role added outside that
// range is never reported as changed.
QList<int> velkoobchodRoles() {
    QList<int> roles;
    for (int role = VelkoobchodyModel::IdRole; role <= VelkoobchodyModel::SubtitleRole; ++role)
        roles << role;
    return roles;
}

} // namespace

QString vosSubtitle(const Velkoobchod& vo) {
    QString text = QStringLiteral("Marže: ") + QString::number(vo.marze()) + u'%';
    if (!vo.mail().isEmpty())
        text += QStringLiteral("  ") + vo.mail();
    return text;
}

QVariant VelkoobchodyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    // The view's row number gives the key, and the key gives the position in m_rows; a key without
    // a row yields an empty value.
    const auto at = m_index.constFind(keys()[index.row()]);
    if (at == m_index.cend())
        return {};
    const Velkoobchod& vo = m_rows[*at];
    switch (role) {
    case IdRole:
        return vo.id();
    case Qt::DisplayRole:
    case JmenoRole:
        return vo.jmeno();
    case MarzeRole:
        return vo.marze();
    case MailRole:
        return vo.mail();
    case SubtitleRole:
        return vosSubtitle(vo);
    default:
        return {};
    }
}

QHash<int, QByteArray> VelkoobchodyModel::roleNames() const {
    return {{IdRole, "id"},
            {JmenoRole, "jmeno"},
            {MarzeRole, "marze"},
            {MailRole, "mail"},
            {SubtitleRole, "subtitle"}};
}

void VelkoobchodyModel::update(const QList<Velkoobchod>& velkoobchody) {
    const QList<Velkoobchod> oldRows = std::exchange(m_rows, velkoobchody);
    QHash<qint64, qsizetype> index;
    QList<qint64> newKeys;
    newKeys.reserve(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        index.insert(m_rows[i].id(), i);
        newKeys.append(m_rows[i].id());
    }
    const QHash<qint64, qsizetype> oldIndex = std::exchange(m_index, index);
    // A row missing before or after reports no roles. A row whose name, margin or mail differ
    // reports every role, the subtitle included, since the subtitle is built from those.
    const ChangedRoles changed = [&](qint64 id) {
        const auto before = oldIndex.constFind(id);
        const auto after = m_index.constFind(id);
        if (before == oldIndex.cend() || after == m_index.cend())
            return QList<int>();
        const Velkoobchod& a = oldRows[*before];
        const Velkoobchod& b = m_rows[*after];
        // A new position alone (priorita) shows nothing new.
        const bool same = a.jmeno() == b.jmeno() && a.marze() == b.marze() && a.mail() == b.mail();
        return same ? QList<int>() : velkoobchodRoles();
    };
    applyKeys(newKeys, changed);
}
