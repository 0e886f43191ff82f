#pragma once

#include "app/keyed_list_model.h"
#include "core/db/karty.h"

#include <QSet>

#include <optional>

// The cards of the card list: one row per visible card key, in its order, with the card's fields. A
// key that no card has shows an empty card.
class KartyModel : public KeyedListModel {
    Q_OBJECT

public:
    enum Role {
        IdKartyRole = Qt::UserRole + 1,
        JmenoRole,
        IcoRole,
        Tel1Role,
        Tel2Role,
        Tel3Role,
        FakAdrRole,
        DodAdrRole,
        VedouciRole,
        PoznamkaRole,
        TimeUpravenoRole,
        FlagsRole,
        LastObjedRole, // the delivery date of the card's latest order, or null
        StarredRole,
        KartaRole, // the whole record, for C++
    };

    using KeyedListModel::KeyedListModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void update(const std::optional<db::KartaMap>& allKarty, const QList<qint64>& visibleKarty,
                const QSet<qint64>& starredKarty);

private:
    Karta kartaOf(qint64 id) const;

    db::KartaMap m_karty;
    QSet<qint64> m_starred;
};
