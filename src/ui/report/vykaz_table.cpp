/*
 * Sizes and lays out the report tables. fittedVykazCols turns the body rows into per-column value
 * lists, and fitVykazCols widens each fixed column until its header words, values and footer fit
 * in their measured styles. layoutVykazTable then gives the flexible columns the width left over,
 * or keeps their minimum and marks the table as scrolling. vykazCellShade stripes the body cells
 * by row.
 */
#include "ui/report/vykaz_table.h"

#include "ui/text/table_fit.h"

#include <QColor>
#include <QRegularExpression>

#include <algorithm>

namespace ui {

TextStyle vykazBaseStyle() {
    return typeRole(TypeRole::bodyMedium);
}

TextStyle vykazHeaderStyle() {
    return kartaHeaderStyle();
}

QStringList vykazWords(const QString& text) {
    // Being static, the regular expression is built once and shared by every call.
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts);
}

QList<VCol> fitVykazCols(const TextMeasurer& measurer, const QList<VCol>& cols,
                         const QList<QStringList>& values, const QStringList& footers) {
    const FitOptions header{.padding = vykazCellAllowance, .style = vykazHeaderStyle()};
    const FitOptions base{.padding = vykazCellAllowance, .style = vykazBaseStyle()};
    const FitOptions bold{.padding = vykazCellAllowance, .style = vykazBaseStyle().withWeight(700)};
    QList<VCol> fitted;
    fitted.reserve(cols.size());
    for (qsizetype i = 0; i < cols.size(); ++i) {
        VCol col = cols[i];
        // Flexible columns (those with no width) pass through unchanged.
        if (col.width) {
            // A column with no value list counts as having no values.
            const QStringList& texts = i < values.size() ? values[i] : QStringList();
            double width = std::max(*col.width, fitWidth(measurer, vykazWords(col.title), header));
            if (col.numeric) {
                width = std::max(width, fitWidth(measurer, texts, base));
                // QList::value gives an empty string for a missing footer. Footers are measured in
                // bold (weight 700), so a total fits at its heavier weight.
                width = std::max(width, fitWidth(measurer, {footers.value(i)}, bold));
            } else {
                QStringList words;
                for (const QString& text : texts)
                    words += vykazWords(text);
                width = std::max(width, fitWidth(measurer, words, base));
            }
            col.width = width;
        }
        fitted.push_back(std::move(col));
    }
    return fitted;
}

QList<VCol> fittedVykazCols(const TextMeasurer& measurer, const VykazTable& table) {
    // There is one list per column. Cells past the last column are dropped, and a short row adds
    // nothing to the later columns.
    QList<QStringList> values(table.cols.size());
    for (const QStringList& row : table.rows)
        for (qsizetype i = 0; i < values.size() && i < row.size(); ++i)
            values[i].push_back(row[i]);
    return fitVykazCols(measurer, table.cols, values, table.footers);
}

double vykazWidthOf(const QList<VCol>& cols, double flexWidth) {
    // The row inset counts on both sides: 2 × 4 = 8.
    double total = 2 * vykazRowInset;
    for (const VCol& col : cols)
        total += col.width.value_or(flexWidth);
    return total;
}

VykazLayout layoutVykazTable(const QList<VCol>& fitted, double minFlex, double maxFlex, double available) {
    // total is the table's width with every flexible column at minFlex.
    const double total = vykazWidthOf(fitted, minFlex);
    int flexible = 0;
    int flexSum = 0;
    for (const VCol& col : fitted)
        if (!col.width) {
            ++flexible;
            // A flex below 1 counts as 1, so flexSum is positive whenever any column is flexible
            // and the share below never divides by zero.
            flexSum += std::max(col.flex, 1);
        }
    VykazLayout layout;
    layout.scrolls = available < total;
    // Worked example: fixed columns of 192 plus the 8 of insets, two flexible columns and minFlex
    // 50 give a total of 300. With 400 available each share is (400 − 200) / 2 = 100, clamped to
    // maxFlex 80, for a width of 360. With 250 available the table scrolls at 300.
    double share = minFlex;
    if (!layout.scrolls && flexible > 0)
        share = std::clamp((available - (total - flexible * minFlex)) / flexible, minFlex,
                           std::max(minFlex, maxFlex));
    const double flexWidth = flexible * share;
    layout.width = total - flexible * minFlex + flexWidth;
    for (const VCol& col : fitted)
        layout.widths.push_back(col.width ? *col.width : flexWidth * std::max(col.flex, 1) / flexSum);
    return layout;
}

QRgb vykazCellShade(QRgb cellColor, int row, bool dark) {
    if (row % 2 == 0)
        return cellColor;
    // Each channel becomes channel × 0.93 + over × 0.07, rounded, with alpha kept. Worked example:
    // 200 becomes 186 in the light theme and 204 in the dark one.
    const double a = 0.07;
    const double over = dark ? 255 : 0;
    const auto mix = [&](int channel) { return int(std::lround(channel * (1 - a) + over * a)); };
    return qRgba(mix(qRed(cellColor)), mix(qGreen(cellColor)), mix(qBlue(cellColor)), qAlpha(cellColor));
}

} // namespace ui
