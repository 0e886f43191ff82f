#pragma once

#include <QAbstractListModel>
#include <QList>

#include <functional>

// A list model whose rows are identified by unique keys. A new list of keys is applied as the
// removals, moves and insertions that turn the old list into it, and rows whose content changed report
// only the roles that changed, so that views keep the delegates of rows that stay. A change too
// scattered to report row by row resets the model.
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int count() const { return int(m_keys.size()); }
    const QList<qint64>& keys() const { return m_keys; }

signals:
    void countChanged();

protected:
    // The roles of a kept row whose content differs between the old and the new rows; none when it
    // is unchanged. An empty function: no row's content changed.
    using ChangedRoles = std::function<QList<int>(qint64 key)>;

    // Runs with the subclass's row data already replaced by the new one.
    void applyKeys(const QList<qint64>& newKeys, const ChangedRoles& changedRoles);

private:
    void reset(const QList<qint64>& newKeys);
    bool removeMissing(const QList<qint64>& newKeys);
    bool reorder(const QList<qint64>& newKeys);
    void insertNew(const QList<qint64>& newKeys);
    void reportChanged(const ChangedRoles& changedRoles);

    QList<qint64> m_keys;
    bool m_keysUnique = true; // a list with a repeated key is only ever reset
};
