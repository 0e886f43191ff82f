#pragma once

#include "app/keyed_list_model.h"
#include "core/data_models/objednavka.h"

#include <QHash>
#include <QSet>

// Orders, one row per order in the order given, each with whether it is marked.
class ObjednavkyModel : public KeyedListModel {
    Q_OBJECT

public:
    enum Role {
        IdObjedRole = Qt::UserRole + 1,
        IdKartyRole,
        KartaJmenoRole,
        DateZavozuRole,
        TimeNavstevyRole,
        ToJmenoRole,
        VelkoobchodJmenoRole,
        CenaRole,        // before discount, hundredths
        CenaPoSleveRole, // after discount, hundredths
        SlevaRole,
        PoznamkaRole,
        StavRole,
        ObjednavkaRole, // the whole record, for C++
        SelectedRole,
    };

    using KeyedListModel::KeyedListModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void update(const QList<Objednavka>& objednavky, const QSet<qint64>& selected);

private:
    QList<Objednavka> m_rows;
    QHash<qint64, qsizetype> m_index;
    QSet<qint64> m_selected;
};
