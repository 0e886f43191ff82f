#pragma once

#include "app/keyed_list_model.h"
#include "app/objednavka_cubit.h"
#include "ui/orders/vyr_table.h"
#include "ui/orders/vyrobek_rows.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace ui {

class Pages;

// The rows of one product list of the order editor over its holder: headings and products, each row
// reporting only its own changes, so that a counter step re-renders that one row. Also decides
// between table and tiles and gives the table's column widths. The custom products' list (-1) edits
// its products in the custom product editor.
class VyrobekListModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ObjednavkaCubit* cubit READ cubit WRITE setCubit NOTIFY sourceChanged)
    Q_PROPERTY(int kategorie READ kategorieQml WRITE setKategorieQml NOTIFY sourceChanged)
    Q_PROPERTY(bool history READ history NOTIFY sourceChanged)   // the "Obvykle" column exists
    Q_PROPERTY(bool numbered READ numbered NOTIFY sourceChanged) // tiles carry running numbers
    Q_PROPERTY(QVariantMap widths READ widthsVariant NOTIFY widthsChanged)
    // The width the list has; `table` follows it, the list style and the widths.
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY tableChanged)
    Q_PROPERTY(bool table READ table NOTIFY tableChanged)
    // The rows carry an edit action: the custom products of an order that is not only viewed.
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY sourceChanged)
    // The category's name; "" for one the catalogue lacks.
    Q_PROPERTY(QString kategorieJmeno READ kategorieJmeno NOTIFY kategorieJmenoChanged)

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
    int kategorieQml() const { return int(m_kategorie); }
    void setKategorieQml(int katId) { setKategorie(katId); }
    bool history() const { return m_source.usual.has_value(); }
    bool numbered() const { return m_source.numbered; }
    const VyrTableWidths& widths() const { return m_widths; }
    QVariantMap widthsVariant() const;
    const QList<VyrobekRow>& rows() const { return m_rows; }
    double availableWidth() const { return m_availableWidth; }
    void setAvailableWidth(double width);
    bool table() const { return m_table; }
    bool canEdit() const;
    QString kategorieJmeno() const { return m_kategorieJmeno; }

    // Measures with this in place of the program's fonts (tests), at this text scale.
    void setMeasurer(const TextMeasurer* measurer, double textScale = 1.0);

    // A table at this width, by the holder's list style and the measured columns.
    Q_INVOKABLE bool showTable(double availableWidth) const;
    // Sets the quantity of a row's product, unless its counter is locked.
    Q_INVOKABLE void changeCount(qint64 vyrId, qint64 count);
    // Opens the custom product editor for a row's product and hands what it gives back to the holder.
    Q_INVOKABLE void edit(qint64 vyrId);

    // Pushes pages here instead of through the engine's navigator (tests).
    void setPages(Pages* pages) { m_pages = pages; }

signals:
    void sourceChanged();
    void widthsChanged();
    void tableChanged();
    void kategorieJmenoChanged();

private:
    void rebuild();
    void measure();
    void updateTable();
    Pages* pages() const;
    static QCoro::Task<void> runEdit(QPointer<VyrobekListModel> self, Vyrobek vyrobek);

    // What the list's products were taken from.
    struct SourceKey {
        qint64 kategorie;
        TObjed to;
        std::optional<QList<Vyrobek>> ostatni;
        app::HistoriePtr historie;
        QList<qint64> goods; // only for the overview: the ids with an entry in the goods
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
    double m_availableWidth = 0;
    bool m_table = false;
    QString m_kategorieJmeno;
    Pages* m_pages = nullptr;
    bool m_editing = false;
};

} // namespace ui
