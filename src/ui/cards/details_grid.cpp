/*
 * Turns a card's non-empty fields into display lines and lays the short ones out as a grid of
 * equal columns. detailLines walks the fixed field table in its order and builds each line's text,
 * tooltip and tap link, measuring the grid lines. detailsGridBase picks one column width from
 * those measurements. detailsGridLayout then fits columns into the available width and gives each
 * line a box spanning enough columns. The three are used in that order: the layout takes the base
 * and the grid lines' natural widths.
 */
#include "ui/cards/details_grid.h"

#include "ui/cards/card_links.h"
#include "ui/theme/text_style.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Added to a grid line's measured text width only when the line has an icon.
constexpr double kIconAndGap = 34; // a 24 icon and a 10 gap
// Added both to the base column width and to each line's natural width before its span is
// computed.
constexpr double kBoxPadding = 24;
// Caps the column width only when there are two or more columns; a single column always takes the
// whole width.
constexpr double kMaxColumn = 280;

// One shown field: the card column it reads, its icon (empty means the label is written before the
// value), a suffix after the value, the tooltip, and whether it sits in the grid or below it at
// full width.
struct FieldLook {
    QString key;
    QString icon;
    QString suffix;
    QString tooltip;
    bool inGrid;
};

// The order of this list is the order the lines are shown. Fields absent from it never appear.
const QList<FieldLook>& fieldLooks() {
    static const QList<FieldLook> looks{
        {QStringLiteral("ico"), {}, {}, QStringLiteral("IČO zákazníka"), true},
        {QStringLiteral("tel1"),
         QStringLiteral("phone"),
         {},
         QStringLiteral("Telefon 1, klepnutím otevřete v aplikaci telefon."),
         true},
        {QStringLiteral("tel2"),
         QStringLiteral("phone"),
         {},
         QStringLiteral("Telefon 2, klepnutím otevřete v aplikaci telefon."),
         true},
        {QStringLiteral("tel3"),
         QStringLiteral("phone"),
         {},
         QStringLiteral("Telefon 3, klepnutím otevřete v aplikaci telefon."),
         true},
        {QStringLiteral("dod_adr"), QStringLiteral("pin_drop"), QStringLiteral("  (dodací)"),
         QStringLiteral("Dodací adresa zákazníka, klepnutím otevřete v mapách."), false},
        {QStringLiteral("fak_adr"), QStringLiteral("location_on"), QStringLiteral("  (fakturační)"),
         QStringLiteral("Fakturační adresa zákazníka, klepnutím otevřete v mapách."), false},
        {QStringLiteral("vedouci"), QStringLiteral("person"), {}, QStringLiteral("Vedoucí provozu"), true},
        {QStringLiteral("poznamka"), QStringLiteral("subject"), {}, QStringLiteral("Poznámka karty"), false},
    };
    return looks;
}

// Keys starting with "tel" get a telephone link and keys ending in "adr" get a map search. Every
// other key gets an empty URL, so its line is not tappable.
QUrl linkOf(const QString& key, const QString& value) {
    if (key.startsWith(QLatin1String("tel")))
        return telUrl(value);
    if (key.endsWith(QLatin1String("adr")))
        return mapSearchUrl(value);
    return {};
}

} // namespace

QList<DetailLine> detailLines(const Karta& karta, const TextMeasurer& measurer) {
    const Karta::TextFields texts = karta.textFields({QStringLiteral("jmeno")});
    QList<DetailLine> lines;
    for (const FieldLook& look : fieldLooks()) {
        const QString value = texts.value(look.key);
        // Empty fields produce no line at all, so the list may be shorter than the table, or
        // empty.
        if (value.isEmpty())
            continue;
        // With no icon, the text is the field's label, ": ", then the value. With an icon, it is
        // the value plus the suffix, e.g. a delivery address followed by "  (dodací)".
        DetailLine line{.key = look.key,
                        .icon = look.icon,
                        .text = look.icon.isEmpty()
                                    ? Karta::fieldLabels().value(look.key) + QStringLiteral(": ") + value
                                    : value + look.suffix,
                        .tooltip = look.tooltip,
                        .link = linkOf(look.key, value),
                        .inGrid = look.inGrid};
        // Only grid lines are measured; long lines keep a natural width of 0.
        if (line.inGrid)
            line.natural = measurer.width(line.text, typeRole(TypeRole::bodyMedium)) +
                           (line.icon.isEmpty() ? 0 : kIconAndGap);
        lines << line;
    }
    return lines;
}

// Only IČO and telephone lines set the column width, so a longer grid line such as the manager's
// name spans more columns instead. For example, a widest phone line of 150 gives a base of 174.
double detailsGridBase(const QList<DetailLine>& lines) {
    double widest = 0;
    bool any = false;
    for (const DetailLine& line : lines)
        if (line.inGrid && (line.key == QLatin1String("ico") || line.key.startsWith(QLatin1String("tel")))) {
            widest = std::max(widest, line.natural);
            any = true;
        }
    // Falls back to all grid lines only when no IČO or telephone line exists.
    if (!any)
        for (const DetailLine& line : lines)
            if (line.inGrid) {
                widest = std::max(widest, line.natural);
                any = true;
            }
    return any ? widest + kBoxPadding : 0;
}

DetailsGridLayout detailsGridLayout(double width, double base, const QList<double>& naturals) {
    DetailsGridLayout layout;
    // Example: width 600 and base 174 give floor(3.44) = 3 columns, and columnWidth = min(280,
    // max(174, 200)) = 200. A base of 0 (no grid lines) or a width below the base gives one column
    // at the full width.
    layout.columns = base > 0 ? std::max(1, int(std::floor(width / base))) : 1;
    layout.columnWidth =
        layout.columns == 1 ? width : std::min(kMaxColumn, std::max(base, width / layout.columns));
    for (const double natural : naturals) {
        // Example with columnWidth 200: natural 150 gives ceil(174/200) = 1 column. Natural 260
        // gives ceil(284/200) = 2 columns, so a box of 400. The span never exceeds the column
        // count. A zero column width (zero width) gives a span of 1.
        const int span =
            layout.columnWidth > 0
                ? std::min(layout.columns,
                           std::max(1, int(std::ceil((natural + kBoxPadding) / layout.columnWidth))))
                : 1;
        layout.boxWidths << layout.columnWidth * span;
    }
    return layout;
}

} // namespace ui
