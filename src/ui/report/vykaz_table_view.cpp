/*
 * Turns a VykazTable into the nested QVariantMap that the QML table reads. Column widths are first
 * fitted to the measured texts and then laid out for the available width. Every header, body and
 * footer cell carries its column's width, so the three parts line up. Body rows get a striped
 * background. Their cells get an optional per-row shade and a tooltip that falls back to the
 * cell's own text. The footer cell at accentIndex takes the emphasis colour.
 */
#include "ui/report/vykaz_table_view.h"

#include <QColor>
#include <QVariantList>

namespace ui {
namespace {

// An unset colour becomes an invalid QVariant, which QML reads as undefined, so the style's own
// colour applies.
QVariant colorOrNothing(const std::optional<QRgb>& color) {
    return color ? QVariant(QColor::fromRgba(*color)) : QVariant();
}

} // namespace

QVariantMap vykazTableView(const TextMeasurer& measurer, const VykazTable& table, const MyColors& colors,
                           bool dark, double available) {
    const QList<VCol> cols = fittedVykazCols(measurer, table);
    const VykazLayout layout = layoutVykazTable(cols, table.minFlex, table.maxFlex, available);

    QVariantList header;
    for (qsizetype c = 0; c < cols.size(); ++c)
        header.push_back(QVariantMap{{QStringLiteral("text"), cols[c].title},
                                     {QStringLiteral("width"), layout.widths[c]},
                                     {QStringLiteral("numeric"), cols[c].numeric},
                                     {QStringLiteral("background"), colorOrNothing(cols[c].headerColor)}});

    QVariantList rows;
    rows.reserve(table.rows.size());
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QStringList& texts = table.rows[r];
        QVariantList cells;
        cells.reserve(cols.size());
        for (qsizetype c = 0; c < cols.size(); ++c) {
            // QStringList::value gives an empty string past the row's end, so a row with fewer
            // texts than columns shows blank cells instead of reading out of range.
            const QString text = texts.value(c);
            std::optional<QString> tip;
            // Tips are optional and may be ragged. A missing list, row or column leaves tip empty,
            // and the cell then shows its own text as the tooltip.
            if (table.tips && r < table.tips->size() && c < (*table.tips)[r].size())
                tip = (*table.tips)[r][c];
            // Only columns with a cellColor get a body shade; vykazCellShade derives it from that
            // colour, the row index and the dark flag.
            const std::optional<QRgb> background =
                cols[c].cellColor ? std::optional(vykazCellShade(*cols[c].cellColor, int(r), dark))
                                  : std::nullopt;
            cells.push_back(QVariantMap{{QStringLiteral("text"), text},
                                        {QStringLiteral("tip"), tip.value_or(text)},
                                        {QStringLiteral("width"), layout.widths[c]},
                                        {QStringLiteral("numeric"), cols[c].numeric},
                                        {QStringLiteral("background"), colorOrNothing(background)},
                                        {QStringLiteral("color"), colorOrNothing(cols[c].textColor)}});
        }
        rows.push_back(
            QVariantMap{{QStringLiteral("background"), QColor::fromRgba(stripedRowColor(int(r), colors))},
                        {QStringLiteral("cells"), cells}});
    }

    QVariantList footer;
    for (qsizetype c = 0; c < cols.size(); ++c) {
        // The accent column's footer uses the emphasis colour in place of the column's text
        // colour; for example, with accentIndex 0 the sum table's "Obrat" label is emphasised.
        const std::optional<QRgb> color =
            c == table.accentIndex ? std::optional(colors.reportEmphasis) : cols[c].textColor;
        footer.push_back(QVariantMap{{QStringLiteral("text"), table.footers.value(c)},
                                     {QStringLiteral("width"), layout.widths[c]},
                                     {QStringLiteral("numeric"), cols[c].numeric},
                                     {QStringLiteral("color"), colorOrNothing(color)}});
    }

    // The table's total width and whether it scrolls come from layoutVykazTable, not from the
    // cells.
    return {{QStringLiteral("width"), layout.width},
            {QStringLiteral("scrolls"), layout.scrolls},
            {QStringLiteral("header"), header},
            {QStringLiteral("rows"), rows},
            {QStringLiteral("footer"), footer}};
}

} // namespace ui
