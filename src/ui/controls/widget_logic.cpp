/*
 * Exposes the control helpers to QML as the Widgets singleton. It converts QVariant arguments into
 * the C++ types and returns results as maps. Each method forwards to the free function of the same
 * name, and fabExtendedWidth supplies fontMeasurer().
 */
#include "ui/controls/widget_logic.h"

#include "ui/controls/fab_layout.h"
#include "ui/controls/misc_widgets.h"
#include "ui/controls/tab_count_icon.h"
#include "ui/text/font_measurer.h"

namespace ui {

QString WidgetLogic::tabBadgeText(qint64 count) const {
    return ui::tabBadgeText(count);
}

QString WidgetLogic::tabCountTooltip(const QString& tooltip, qint64 count) const {
    return ui::tabCountTooltip(tooltip, count);
}

QVariantMap WidgetLogic::objedTilePrice(qint64 cena, qint64 sleva) const {
    const ObjedTilePrice tile = ui::objedTilePrice(cena, sleva);
    return {{QStringLiteral("price"), tile.price}, {QStringLiteral("discount"), tile.discount}};
}

double WidgetLogic::fabExtendedWidth(const QString& label) const {
    return ui::fabExtendedWidth(fontMeasurer(), label);
}

QObject* WidgetLogic::fabItemIn(QObject* item) const {
    // Follows `wrappedFab` from each wrapper to the object it wraps until one has isFabItem set. A
    // missing property reads as false or null, which ends the walk with null.
    while (item) {
        if (item->property("isFabItem").toBool())
            return item;
        item = item->property("wrappedFab").value<QObject*>();
    }
    return nullptr;
}

QVariantMap WidgetLogic::fabRow(double maxWidth, double reserve, const QVariant& leadingWidth,
                                const QVariantList& itemWidths) const {
    QList<std::optional<double>> widths;
    for (const QVariant& w : itemWidths)
        widths.append(w.isValid() && !w.isNull() ? std::optional<double>(w.toDouble()) : std::nullopt);
    const std::optional<double> leading = leadingWidth.isValid() && !leadingWidth.isNull()
                                              ? std::optional<double>(leadingWidth.toDouble())
                                              : std::nullopt;
    const FabRowLayout row = fabRowLayout(maxWidth, reserve, leading, widths);
    // Only width and compact reach QML, and room and need stay here.
    return {{QStringLiteral("width"), row.width}, {QStringLiteral("compact"), row.compact}};
}

bool WidgetLogic::fabRowOverflows(double room, const QVariantList& itemWidths) const {
    QList<double> widths;
    // Every entry is taken as a number here, so a null entry counts as width 0.
    for (const QVariant& w : itemWidths)
        widths.append(w.toDouble());
    return ui::fabRowOverflows(room, widths);
}

} // namespace ui
