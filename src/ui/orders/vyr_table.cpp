/*
 * Sizes the product table's columns from the texts they will show, decides between the table and
 * the tile layout, and formats the texts of a product's row and tile. measureVyrTable fits each
 * column to its distinct cell texts and to its header, using the struct's defaults as floors.
 * vyrTableNeeded sums those widths into what one row needs, and showVyrTable compares that sum
 * with the available width. The list model uses the text helpers for each of its rows.
 */
#include "ui/orders/vyr_table.h"

#include "core/misc/money.h"
#include "ui/text/table_fit.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace ui {

namespace {

// The distinct texts of a column, in first-met order.
template <typename F> QStringList distinct(const QList<Vyrobek>& vyrobky, F text) {
    QStringList texts;
    QSet<QString> seen;
    for (const Vyrobek& v : vyrobky) {
        QString t = text(v);
        // The set keeps each text only once while the list keeps first-met order, so the measuring
        // work grows with the number of distinct values, not with the number of products.
        if (!seen.contains(t)) {
            seen.insert(t);
            texts << std::move(t);
        }
    }
    return texts;
}

} // namespace

TextStyle vyrHeaderStyle() {
    TextStyle style = typeRole(TypeRole::bodySmall).withItalic();
    // The fixed pixel size replaces the size that the type role gave.
    style.pixelSize = 13;
    return style;
}

TextStyle vyrBodyStyle() {
    return defaultTextStyle();
}

VyrTableWidths measureVyrTable(const TextMeasurer& measurer, const QList<Vyrobek>& vyrobky, int count,
                               double textScale) {
    const VyrTableWidths defaults;
    const TextStyle header = vyrHeaderStyle();
    const TextStyle body = vyrBodyStyle();
    // A header is fitted on its own, in the header style, with the column's default width as the
    // floor.
    const auto headerFit = [&](const QString& text, double min) {
        return fitWidth(measurer, {text}, {.min = min, .style = header});
    };
    const auto column = [&](const QString& title, double min, const QStringList& values,
                            const TextStyle& style) {
        // The header's fitted width becomes the floor for the values, so the column is at least as
        // wide as its default, its header and its widest value.
        return fitWidth(measurer, values, {.min = headerFit(title, min), .style = style});
    };
    VyrTableWidths w;
    // The number column is measured only on the label of the highest row number, in bold; for
    // example, a count of 12 is measured as "12.".
    w.number = column(QStringLiteral("#"), defaults.number, {QString::number(count) + QLatin1Char('.')},
                      body.withWeight(700));
    w.cislo =
        column(QStringLiteral("Č. výr."), defaults.cislo,
               distinct(vyrobky,
                        [](const Vyrobek& v) { return v.cislo() ? QString::number(*v.cislo()) : QString(); }),
               body);
    w.baleni = column(QStringLiteral("Balení"), defaults.baleni,
                      distinct(vyrobky, [](const Vyrobek& v) { return v.obsah_baleni(); }), body);
    w.ksKtn = column(QStringLiteral("Ks/ktn"), defaults.ksKtn,
                     distinct(vyrobky, [](const Vyrobek& v) { return v.ks_ktn(); }), body);
    w.cena = column(QStringLiteral("Cena"), defaults.cena,
                    distinct(vyrobky, [](const Vyrobek& v) { return misc::fmtCena(v.cena()); }), body);
    w.celkem = column(QStringLiteral("Celkem"), defaults.celkem,
                      distinct(vyrobky, [](const Vyrobek& v) { return misc::fmtCena(v.cena() * 100 + 99); }),
                      body.withWeight(500));
    // These two columns show no product text, so only their headers are fitted.
    w.obvykle = headerFit(QStringLiteral("Obvykle"), defaults.obvykle);
    w.pocet = headerFit(QStringLiteral("Počet"), defaults.pocet);
    // Only the name's minimum is multiplied by the text scale; for example, 100 at a scale of 1.5
    // gives 150.
    w.nazevMin = defaults.nazevMin * textScale;
    return w;
}

double vyrTableNeeded(const VyrTableWidths& w, bool history) {
    // The 16 is the row's own padding, and the usual-quantity column counts only in history lists.
    return w.number + 16 + w.cislo + w.nazevMin + w.baleni + w.ksKtn + w.cena + w.celkem +
           (history ? w.obvykle : 0) + w.pocet;
}

bool showVyrTable(ListStyle style, double availableWidth, const VyrTableWidths& widths, bool history) {
    // There is a floor of 550 px, or 606 px with history: columns that sum to 500 still need 550
    // px, while columns that sum to 700 need 700 px.
    return style == ListStyle::tabulka &&
           availableWidth >= std::max(vyrTableNeeded(widths, history), history ? 606.0 : 550.0);
}

QString celkemText(qint64 cena, qint64 count) {
    // A quantity of zero or less shows nothing; otherwise the text is the price times the count,
    // formatted.
    return count < 1 ? QString() : misc::fmtCena(cena * count);
}

QString nazevText(const Vyrobek& vyrobek) {
    return vyrobek.jmeno().isEmpty() ? QStringLiteral("(bez názvu)") : vyrobek.jmeno();
}

QString tileTitle(const Vyrobek& vyrobek) {
    return vyrobek.cislo() ? QString::number(*vyrobek.cislo()) + QStringLiteral(", ") + nazevText(vyrobek)
                           : nazevText(vyrobek);
}

QString tileDetails(const Vyrobek& vyrobek) {
    QStringList parts;
    if (!vyrobek.obsah_baleni().isEmpty())
        parts << vyrobek.obsah_baleni();
    if (!vyrobek.ks_ktn().isEmpty())
        parts << QStringLiteral("Ks/ktn: ") + vyrobek.ks_ktn();
    const QString cena = QStringLiteral("Cena: ") + misc::fmtCena(vyrobek.cena());
    // The price always ends the details. When something comes before it, it gets one extra space,
    // so the join leaves three spaces before "Cena:"; on its own it has none.
    parts << (parts.isEmpty() ? cena : QLatin1Char(' ') + cena);
    return parts.join(QStringLiteral("  "));
}

bool counterEditable(const Vyrobek& vyrobek, qint64 count, bool searchOnly) {
    if (searchOnly)
        return false;
    // A named or numbered product is always editable. An unnamed, unnumbered line stays editable
    // only while its count is above zero, so that its quantity can be brought back to zero.
    return !vyrobek.jmeno().isEmpty() || vyrobek.cislo().has_value() || count > 0;
}

} // namespace ui
