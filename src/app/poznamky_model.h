#pragma once

#include "app/keyed_list_model.h"
#include "core/data_models/poznamka.h"

#include <QHash>

// Reminders, one row per reminder in the order given.
class PoznamkyModel : public KeyedListModel {
    Q_OBJECT

public:
    enum Role {
        IdPoznRole = Qt::UserRole + 1,
        PoznamkaRole,
        DateFinalRole,
        StavRole,
        TimeZadanoRole,
        IdKartyRole, // -1 for a reminder without a card
        KartaJmenoRole,
        PoznamkaRecordRole, // the whole record, for C++
    };

    using KeyedListModel::KeyedListModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void update(const QList<Poznamka>& poznamky);

private:
    QList<Poznamka> m_rows;
    QHash<qint64, qsizetype> m_index;
};
