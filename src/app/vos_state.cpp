/*
 * Builds the derived views of a wholesaler list and answers the lookups the list editor needs. The
 * constructor walks `all` once and fills the visible list and both index maps in the same step, so
 * vis2all and all2vis stay inverse for every enabled wholesaler. The name queries and
 * reprioritized only read these views.
 */
#include "app/vos_state.h"

#include <QStringList>

VosState::VosState(QList<Velkoobchod> list)
    : all(std::move(list)) {
    m_all2vis.reserve(all.size());
    for (qsizetype j = 0; j < all.size(); ++j) {
        // Only enabled exactly 1 counts as visible, and any other value maps to -1. For example,
        // enabled 1, 0, 1 gives all2vis [0, -1, 1] and vis2all [0, 2].
        if (all[j].enabled() == 1) {
            m_all2vis.append(m_visible.size());
            m_vis2all.append(j);
            m_visible.append(all[j]);
        } else {
            m_all2vis.append(-1);
        }
    }
}

bool VosState::contains(const Velkoobchod& vo) const {
    return all.contains(vo);
}

std::optional<qsizetype> VosState::findByJmeno(const QString& jmeno) const {
    for (qsizetype j = 0; j < all.size(); ++j)
        if (all[j].jmeno() == jmeno)
            return j;
    return std::nullopt;
}

QSet<QString> VosState::allOtherVisibleNames(qsizetype visibleIndex) const {
    QSet<QString> names;
    for (qsizetype i = 0; i < m_visible.size(); ++i)
        if (i != visibleIndex)
            names.insert(m_visible[i].jmeno());
    return names;
}

QSet<QString> VosState::allOtherNames(qsizetype visibleIndex) const {
    // An index out of range, including -1, leaves no wholesaler out, so every name is returned.
    const qsizetype own = visibleIndex >= 0 && visibleIndex < m_vis2all.size() ? m_vis2all[visibleIndex] : -1;
    QSet<QString> names;
    for (qsizetype j = 0; j < all.size(); ++j)
        if (j != own)
            names.insert(all[j].jmeno());
    return names;
}

QString VosState::toString() const {
    QStringList lines;
    for (const Velkoobchod& vo : all)
        lines << vo.toString();
    return lines.join(u'\n');
}

QList<Velkoobchod> reprioritized(const QList<Velkoobchod>& list) {
    QList<Velkoobchod> out;
    out.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        out.append(list[i].copyWith({.priorita = qint64(i)}));
    return out;
}

namespace {
using app::fields::sameValue;
} // namespace

STATE_DEFINE_CHANGED_FIELDS(VosState, VosStateField, VosStateFields, VOS_STATE_FIELDS)
