#pragma once

#include "app/vos_state_fields.h"
#include "core/data_models/velkoobchod.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The list of wholesalers as the wholesaler list edits it: every wholesaler in list order, and the
// enabled ones, which the list shows. A value never changes; every change is a new state.
class VosState {
public:
    explicit VosState(QList<Velkoobchod> all = {});

    // The wholesalers whose enabled is 1, in list order.
    const QList<Velkoobchod>& visible() const { return m_visible; }
    // Visible index -> position in all.
    const QList<qsizetype>& vis2all() const { return m_vis2all; }
    // Position in all -> visible index; -1 for a hidden wholesaler.
    const QList<qsizetype>& all2vis() const { return m_all2vis; }

    // Some wholesaler of all equals it in every field.
    bool contains(const Velkoobchod& vo) const;
    // The position in all of the first wholesaler of exactly that name.
    std::optional<qsizetype> findByJmeno(const QString& jmeno) const;
    // The names of the visible wholesalers except the one at that visible index (-1: none left out).
    QSet<QString> allOtherVisibleNames(qsizetype visibleIndex) const;
    // The names of every wholesaler, visible or hidden, except the one at that visible index: the
    // names a rename may not take, since the name is unique in the table.
    QSet<QString> allOtherNames(qsizetype visibleIndex) const;

    // Debug text: the wholesalers' texts, one a line.
    QString toString() const;

    friend bool operator==(const VosState& a, const VosState& b) { return a.all == b.all; }

    STATE_MEMBERS(VOS_STATE_FIELDS)

private:
    QList<Velkoobchod> m_visible;
    QList<qsizetype> m_vis2all;
    QList<qsizetype> m_all2vis;
};

// The same list in the same order, each wholesaler's priorita its position (0, 1, 2, ...).
QList<Velkoobchod> reprioritized(const QList<Velkoobchod>& list);
