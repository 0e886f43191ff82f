#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace ui {

// The rules of the shared controls, for their QML.
class WidgetLogic : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Widgets)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString tabBadgeText(qint64 count) const;
    Q_INVOKABLE QString tabCountTooltip(const QString& tooltip, qint64 count) const;

    // {price, discount} of an order tile.
    Q_INVOKABLE QVariantMap objedTilePrice(qint64 cena, qint64 sleva) const;

    Q_INVOKABLE double fabExtendedWidth(const QString& label) const;
    // The FabItem an item of a floating-button row stands for: the item itself, or the one inside
    // the wrappers (an object's `wrappedFab`) around it; null for any other button.
    Q_INVOKABLE QObject* fabItemIn(QObject* item) const;
    // {width, compact} of a row of floating buttons; leadingWidth is null without a leading control,
    // itemWidths holds the extended width of each FabItem and null for any other button.
    Q_INVOKABLE QVariantMap fabRow(double maxWidth, double reserve, const QVariant& leadingWidth,
                                   const QVariantList& itemWidths) const;
    // Whether the buttons of a row that does not collapse need more lines than one.
    Q_INVOKABLE bool fabRowOverflows(double room, const QVariantList& itemWidths) const;
};

} // namespace ui
