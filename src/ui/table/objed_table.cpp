/*
 * Builds the cell texts and columns of an order table. objedTableCells turns each order into a row
 * indexed by Cell. objedTableCols fits every column to those texts, then hands the width the other
 * columns leave to fitToVo, which shares it between TO and VO.
 */
#include "ui/table/objed_table.h"

#include "core/misc/dates.h"
#include "core/misc/money.h"
#include "ui/controls/misc_widgets.h"
#include "ui/text/table_fit.h"

#include <algorithm>

namespace ui {

namespace {

enum Cell { zavoz, navsteva, to, vo, cena, sleva, poznamka, cellCount };

QString leftTrimmed(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

QStringList column(const QList<QStringList>& rows, Cell cell) {
    QStringList texts;
    texts.reserve(rows.size());
    for (const QStringList& row : rows)
        texts.append(row.at(cell));
    return texts;
}

} // namespace

QStringList objedTableCells(const Objednavka& order) {
    QStringList cells(cellCount);
    // When the formatter gives no text, the cell stays empty.
    cells[zavoz] = misc::fmtCsShortDate(misc::parseDate(order.date_zavozu())).value_or(QString());
    cells[navsteva] = misc::fmtCsShortDate(order.navsteva()).value_or(QString());
    cells[to] = leftTrimmed(order.to().jmeno());
    cells[vo] = order.velkoobchod().jmeno();
    cells[cena] = misc::fmtCena(cenaPoSleve(order.cena(), order.sleva()));
    // A zero discount shows nothing; 15 shows "15 %".
    cells[sleva] = order.sleva() == 0 ? QString() : QString::number(order.sleva()) + QStringLiteral(" %");
    cells[poznamka] = order.poznamka();
    return cells;
}

std::pair<double, double> fitToVo(const TextMeasurer& measurer, const QStringList& toTexts,
                                  const QStringList& voTexts, double freeWidth) {
    const auto headerMin = [&](const QString& header) {
        return fitWidth(measurer, {header}, {.min = 60, .style = kartaHeaderStyle()});
    };
    const double toWidth = fitWidth(measurer, toTexts, {.min = headerMin(QStringLiteral("TO"))});
    const double voWidth = fitWidth(measurer, voTexts, {.min = headerMin(QStringLiteral("VO"))});
    if (toWidth + voWidth <= freeWidth)
        return {toWidth, voWidth};
    // With freeWidth 200, TO needing 150 and VO needing 120: half is 100, TO is capped at 100 for
    // VO's bound, VO gets 100, and TO gets 200 − 100 = 100. If VO needs only 80, it keeps 80 and
    // TO gets 120.
    const double half = std::max(freeWidth / 2, 60.0);
    const double voFitted =
        std::clamp(voWidth, 60.0, std::max(freeWidth - std::clamp(toWidth, 60.0, half), 60.0));
    const double toFitted = std::clamp(toWidth, 60.0, std::max(freeWidth - voFitted, 60.0));
    return {toFitted, voFitted};
}

QList<KartaCol> objedTableCols(const TextMeasurer& measurer, const QList<Objednavka>& orders,
                               const QList<KartaCol>& leading, double availableWidth,
                               const QList<KartaCol>& after) {
    QList<QStringList> rows;
    rows.reserve(orders.size());
    for (const Objednavka& order : orders)
        rows.append(objedTableCells(order));

    // The leading columns are fitted together with Závoz and Návštěva in one call, then split
    // apart again when the columns are assembled.
    QList<KartaCol> first = leading;
    first.append({.header = QStringLiteral(u"Závoz"), .width = 60, .values = column(rows, zavoz)});
    first.append({.header = QStringLiteral(u"Návštěva"), .width = 60, .values = column(rows, navsteva)});
    first = fitKartaCols(measurer, first);
    const QList<KartaCol> money = fitKartaCols(
        measurer,
        {{.header = QStringLiteral("Cena"), .width = 60, .numeric = true, .values = column(rows, cena)},
         {.header = QStringLiteral("Sleva"), .width = 30, .numeric = true, .values = column(rows, sleva)}});
    const KartaCol poznamkaCol = fitKartaCols(measurer, {kartaColPoznamka()}).constFirst();

    // The minimum width of every column except TO and VO, row-end gap included. The rest of
    // availableWidth, possibly negative, goes to fitToVo.
    const double taken = kartaTableMinWidth(first + after + money + QList<KartaCol>{poznamkaCol});
    const auto [toWidth, voWidth] =
        fitToVo(measurer, column(rows, to), column(rows, vo), availableWidth - taken);

    // The after columns go in unfitted, between the fitted leading columns and Závoz.
    QList<KartaCol> cols = first.mid(0, leading.size());
    cols.append(after);
    cols.append(first.mid(leading.size()));
    cols.append({.header = QStringLiteral("TO"), .width = toWidth});
    cols.append({.header = QStringLiteral("VO"), .width = voWidth});
    cols.append(money);
    cols.append(poznamkaCol);
    return cols;
}

} // namespace ui
