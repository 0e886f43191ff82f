#pragma once

#include "app/keyed_list_model.h"
#include "app/objednavka_cubit.h"
#include "ui/orders/vyr_table.h"
#include "ui/orders/vyrobek_rows.h"

#include <QPointer>

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace ui {

// The rows of one product list of the order editor over its holder: headings and products, each row
// reporting only its own changes, so that a counter step re-renders that one row. Also decides
// between table and tiles and gives the table's column widths.
class VyrobekListModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ObjednavkaCubit* cubit READ cubit WRITE setCubit NOTIFY sourceChanged)
    Q_PROPERTY(qint64 kategorie READ kategorie WRITE setKategorie NOTIFY sourceChanged)
    Q_PROPERTY(bool history READ history NOTIFY sourceChanged)   // the "Obvykle" column exists
    Q_PROPERTY(bool numbered READ numbered NOTIFY sourceChanged) // tiles carry running numbers
    Q_PROPERTY(QVariantMap widths READ widthsVariant NOTIFY widthsChanged)

public:
    enum Role {
        HeadingRole = Qt::UserRole + 1, // a section heading instead of a product
        NadpisRole,
        VyrIdRole,
        NumberRole, // running number from 1
        StripedRole,
        CustomRole, // a custom product
        CisloRole,  // "" without a number
        NazevRole,
        TitleRole,
        DetailsRole,
        BaleniRole,
        KsKtnRole,
        CenaRole,
        CelkemRole,
        CountRole,
        UsualRole, // "3×", "" without one
        EditableRole,
    };
    Q_ENUM(Role)

    explicit VyrobekListModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    ObjednavkaCubit* cubit() const { return m_cubit; }
    void setCubit(ObjednavkaCubit* cubit);
    qint64 kategorie() const { return m_kategorie; }
    void setKategorie(qint64 katId);
    bool history() const { return m_source.usual.has_value(); }
    bool numbered() const { return m_source.numbered; }
    const VyrTableWidths& widths() const { return m_widths; }
    QVariantMap widthsVariant() const;
    const QList<VyrobekRow>& rows() const { return m_rows; }

    // Measures with this in place of the program's fonts (tests), at this text scale.
    void setMeasurer(const TextMeasurer* measurer, double textScale = 1.0);

    // A table at this width, by the holder's list style and the measured columns.
    Q_INVOKABLE bool showTable(double availableWidth) const;
    // Sets the quantity of a row's product, unless its counter is locked.
    Q_INVOKABLE void changeCount(qint64 vyrId, qint64 count);

signals:
    void sourceChanged();
    void widthsChanged();

private:
    void rebuild();
    void measure();

    // What the list's products were taken from.
    struct SourceKey {
        qint64 kategorie;
        TObjed to;
        std::optional<QList<Vyrobek>> ostatni;
        app::HistoriePtr historie;
        std::optional<Zbozi> zbozi; // only for the overview
        friend bool operator==(const SourceKey&, const SourceKey&) = default;
    };

    QPointer<ObjednavkaCubit> m_cubit;
    std::optional<SourceKey> m_sourceKey;
    QMetaObject::Connection m_objednavka;
    QMetaObject::Connection m_historie;
    qint64 m_kategorie = 0;
    VyrobekListSource m_source;
    QList<VyrobekRow> m_rows;
    QHash<qint64, qsizetype> m_index;
    const TextMeasurer* m_measurer = nullptr;
    double m_textScale = 1.0;
    VyrTableWidths m_widths;
    QList<Vyrobek> m_measuredVyrobky;
};

} // namespace ui
