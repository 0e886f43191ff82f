#pragma once

#include "app/keyed_list_model.h"
#include "core/data_models/velkoobchod.h"

#include <QHash>

// Wholesalers, one row per wholesaler in the order given, keyed by id.
class VelkoobchodyModel : public KeyedListModel {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        JmenoRole,
        MarzeRole,
        MailRole,
        SubtitleRole, // "Marže: 12%" and, after two blanks, the e-mail when there is one
    };

    using KeyedListModel::KeyedListModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void update(const QList<Velkoobchod>& velkoobchody);

private:
    QList<Velkoobchod> m_rows;
    QHash<qint64, qsizetype> m_index;
};

// The subtitle of a wholesaler in the list.
QString vosSubtitle(const Velkoobchod& vo);
