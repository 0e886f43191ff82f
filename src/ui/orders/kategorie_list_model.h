#pragma once

#include "app/keyed_list_model.h"
#include "app/objednavka_cubit.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace ui {

// An entry of the category pane: a visible category, or the overview of ordered goods (-3).
struct KategorieEntry {
    qint64 id = 0;
    QString jmeno;
    qint64 count = 0; // ordered products in it
    QString icon;     // the pseudo categories' icon in the list, "" for a real one
    QString tileIcon; // and on their tiles

    friend bool operator==(const KategorieEntry&, const KategorieEntry&) = default;
};

// The entries of the category pane over a state: the overview first when it is wanted, then the
// visible categories in order, each with its count of ordered products.
QList<KategorieEntry> kategorieEntries(const ObjednavkaState& state, bool withPrehled);

// The category pane's entries over the editor's holder; an entry reports only its own changes.
class KategorieListModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ObjednavkaCubit* cubit READ cubit WRITE setCubit NOTIFY sourceChanged)
    // The overview entry heads the list (the wide list layout, which selects in place).
    Q_PROPERTY(bool withPrehled READ withPrehled WRITE setWithPrehled NOTIFY sourceChanged)

public:
    enum Role {
        KatIdRole = Qt::UserRole + 1,
        JmenoRole,
        CountRole,
        IconRole,
        TileIconRole,
    };
    Q_ENUM(Role)

    explicit KategorieListModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    ObjednavkaCubit* cubit() const { return m_cubit; }
    void setCubit(ObjednavkaCubit* cubit);
    bool withPrehled() const { return m_withPrehled; }
    void setWithPrehled(bool withPrehled);
    const QList<KategorieEntry>& entries() const { return m_entries; }

signals:
    void sourceChanged();

private:
    void rebuild();

    QPointer<ObjednavkaCubit> m_cubit;
    QMetaObject::Connection m_visible;
    QMetaObject::Connection m_objednavka;
    bool m_withPrehled = false;
    QList<KategorieEntry> m_entries;
};

} // namespace ui
