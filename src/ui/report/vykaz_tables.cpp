/*
 * Builds the report's three tables as VykazTable values: column specs, row texts, footers and an
 * accent column. The week table is the involved one. It lists candidate columns, each with a cell
 * formatter, a footer and a visibility group, and computes every text. It then fits widths and
 * admits the Vo, Number and Matrix groups in that order while the width used so far still fits.
 * Whatever a hidden group would have shown moves into the tooltip on the card column. The
 * month-sum and commission tables are fixed layouts filled from the Vypis sums.
 */
#include "ui/report/vykaz_tables.h"

#include "core/misc/dates.h"
#include "core/misc/money.h"
#include "ui/text/table_fit.h"

#include <algorithm>
#include <functional>

namespace ui {
namespace {

// Adds every value of the map; an empty map gives 0.
qint64 sumOf(const Vypis::VoSums& sums) {
    qint64 total = 0;
    for (const auto& [key, sum] : sums)
        total += sum;
    return total;
}

// Sorted with VoSleva's ordering; this order is the left-to-right order of the matrix columns.
QList<VoSleva> sortedKeys(const Vypis::VoSums& sums) {
    QList<VoSleva> keys = sums.keys();
    std::stable_sort(keys.begin(), keys.end());
    return keys;
}

// None columns are always shown; Vo, Number and Matrix are admitted in that order as width allows.
enum class Group { None, Vo, Number, Matrix };

// One possible column: its spec, its cell text from the row index and order, its footer text and
// its group.
struct Candidate {
    VCol col;
    std::function<QString(int, const Objednavka&)> value;
    QString footer;
    Group group = Group::None;
};

} // namespace

QString voSlevaLabel(const VoSleva& key) {
    const QString& name = key.velkoobchod().jmeno();
    return key.sleva() == 0 ? name : QStringLiteral("%1 (%2%)").arg(name).arg(key.sleva());
}

// A missing or invalid date both give an empty string; otherwise "day. month.", for example "5.
// 3." for 5 March.
QString vykazDay(const std::optional<QDateTime>& at) {
    if (!at || !at->isValid())
        return {};
    return QStringLiteral("%1. %2.").arg(at->date().day()).arg(at->date().month());
}

VykazTable buildWeekTable(const TextMeasurer& measurer, const Vypis& vypis, int week, const MyColors& colors,
                          double available) {
    // A week with no entries yields empty lists: the table has no rows and its price footers show
    // a sum of 0.
    const QList<Objednavka> orders = vypis.iso2os().value(week);
    const Vypis::VoSums sums = vypis.iso2vos2sum().value(week);

    QList<Candidate> candidates = {
        {{.title = QStringLiteral("#"), .width = 28, .numeric = true},
         [](int i, const Objednavka&) { return QString::number(i + 1); },
         {},
         Group::Number},
        {{.title = QStringLiteral("Návštěva"),
          .width = 64,
          .numeric = true,
          .cellColor = colors.weekHighlight},
         [](int, const Objednavka& o) { return vykazDay(o.navsteva()); },
         {},
         Group::None},
        {{.title = QStringLiteral("Karta"), .flex = 2, .cellColor = colors.weekHighlight},
         [](int, const Objednavka& o) { return o.karta().jmeno(); },
         QStringLiteral("Celkem"),
         Group::None},
        {{.title = QStringLiteral("Cena"), .width = 84, .numeric = true, .textColor = colors.reportEmphasis},
         [](int, const Objednavka& o) { return misc::fmtCenaShort(cenaPoSleve(o)); },
         misc::fmtCenaShort(sumOf(sums)),
         Group::None},
        {{.title = QStringLiteral("Velkoobchod"), .width = 120},
         [](int, const Objednavka& o) { return o.velkoobchod().jmeno(); },
         {},
         Group::Vo},
        {{.title = QStringLiteral("Sleva"), .width = 40, .numeric = true},
         [](int, const Objednavka& o) {
             // A discount of 0 shows as a blank cell rather than "0%".
             return o.sleva() == 0 ? QString() : QString::number(o.sleva()) + u'%';
         },
         {},
         Group::Vo},
        {{.title = QStringLiteral("Závoz"), .width = 56, .numeric = true},
         [](int, const Objednavka& o) { return vykazDay(misc::parseDate(o.date_zavozu())); },
         {},
         Group::None},
    };
    // One matrix column per wholesaler-and-discount key with sums this week; an order's price
    // appears only in the column whose key matches its wholesaler and discount.
    for (const VoSleva& key : sortedKeys(sums)) {
        candidates.push_back(
            {{.title = voSlevaLabel(key), .width = 88, .numeric = true, .headerColor = colors.voColumn},
             [key](int, const Objednavka& o) {
                 return o.velkoobchod() == key.velkoobchod() && o.sleva() == key.sleva()
                            ? misc::fmtCenaShort(cenaPoSleve(o))
                            : QString();
             },
             misc::fmtCenaShort(sums.value(key)),
             Group::Matrix});
    }

    QList<VCol> cols;
    QList<QStringList> values;
    QStringList footers;
    // Texts are computed for every candidate, hidden or not, so fitting sees them all and hidden
    // groups can still feed the tooltips.
    for (const Candidate& c : candidates) {
        cols.push_back(c.col);
        QStringList texts;
        texts.reserve(orders.size());
        for (int i = 0; i < orders.size(); ++i)
            texts.push_back(c.value(i, orders[i]));
        values.push_back(std::move(texts));
        footers.push_back(c.footer);
    }
    // fitted stays index-aligned with candidates and values; the lookups by candidate index below
    // depend on that.
    const QList<VCol> fitted = fitVykazCols(measurer, cols, values, footers);
    // Sums the fitted widths of one group; a column without a fixed width, such as the flexible
    // card column, counts as 0.
    const auto tagged = [&](Group group) {
        double sum = 0;
        for (qsizetype i = 0; i < candidates.size(); ++i)
            if (candidates[i].group == group)
                sum += fitted[i].width.value_or(0);
        return sum;
    };

    // 140 for the flexible card column and the row's 8.
    double base = 148 + tagged(Group::None);
    // The checks are greedy: a group that doesn't fit adds nothing to base, so a later, narrower
    // group is still tested. Assuming fitting keeps the widths given here, None is 64+84+56 = 204
    // and base is 352. Vo (160) then needs 512, # (28) needs 540 with Vo or 380 without, and two
    // matrix columns (176) need 716.
    const bool showVo = available >= base + tagged(Group::Vo);
    if (showVo)
        base += tagged(Group::Vo);
    const bool showNumber = available >= base + tagged(Group::Number);
    if (showNumber)
        base += tagged(Group::Number);
    const bool showMatrix = available >= base + tagged(Group::Matrix);
    const auto shown = [&](Group group) {
        return group == Group::None || (group == Group::Vo && showVo) ||
               (group == Group::Number && showNumber) || (group == Group::Matrix && showMatrix);
    };

    VykazTable table;
    QList<qsizetype> columns;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (!shown(candidates[i].group))
            continue;
        columns.push_back(i);
        table.cols.push_back(fitted[i]);
        table.footers.push_back(candidates[i].footer);
        // The Karta column's footer is "Celkem" and it is in group None, so accentIndex always
        // ends up at its position among the shown columns: 1 without the # column, 2 with it.
        if (candidates[i].footer == QStringLiteral("Celkem"))
            table.accentIndex = int(table.cols.size() - 1);
    }
    // The card column's shown index is also where the tooltips for hidden groups go.
    const qsizetype kartaColumn = table.accentIndex;
    QList<QList<std::optional<QString>>> tips;
    QStringList names;
    for (int i = 0; i < orders.size(); ++i) {
        const Objednavka& o = orders[i];
        QStringList row;
        row.reserve(columns.size());
        // columns maps each shown position back to its candidate index in values.
        for (const qsizetype c : columns)
            row.push_back(values[c][i]);
        table.rows.push_back(std::move(row));

        QStringList lines;
        // Each hidden group adds a line: for the third order with both groups hidden and a 5%
        // discount, the tip reads the card name, then "#3", then "name, sleva 5%". A hidden matrix
        // adds nothing, because the Cena column already shows the price.
        if (!showNumber)
            lines.push_back(u'#' + QString::number(i + 1));
        if (!showVo)
            lines.push_back(
                o.sleva() == 0 ? o.velkoobchod().jmeno()
                               : QStringLiteral("%1, sleva %2%").arg(o.velkoobchod().jmeno()).arg(o.sleva()));
        // One empty optional per shown column; only the card cell may get text, and the others
        // fall back to their cell text in the view.
        QList<std::optional<QString>> rowTips(columns.size());
        if (!lines.isEmpty())
            rowTips[kartaColumn] = o.karta().jmeno() + u'\n' + lines.join(u'\n');
        tips.push_back(std::move(rowTips));
        names.push_back(o.karta().jmeno());
    }
    table.tips = std::move(tips);
    // The card column's minimum matches the 140 reserved in base above; its maximum is the widest
    // measured card name, but never below 140.
    table.minFlex = 140;
    table.maxFlex = std::max(
        140.0, fitWidth(measurer, names, {.padding = vykazCellAllowance, .style = vykazBaseStyle()}));
    return table;
}

// Rows follow vos_order; there is one column per week and one for the month total.
VykazTable buildSumTable(const Vypis& vypis, const MyColors& colors) {
    VykazTable table;
    table.cols.push_back({.title = QStringLiteral("Velkoobchod"), .cellColor = colors.voColumn});
    for (const int week : vypis.weeks())
        table.cols.push_back({.title = QString::number(week) + u'.', .width = 64, .numeric = true});
    table.cols.push_back({.title = QStringLiteral("Celkem"),
                          .width = 80,
                          .numeric = true,
                          .textColor = colors.reportEmphasis});

    for (const VoSleva& key : vypis.vos_order()) {
        QStringList row{voSlevaLabel(key)};
        for (const int week : vypis.weeks()) {
            // A week or key without a sum gives a blank cell, while a recorded zero is still
            // formatted.
            const Vypis::VoSums* sums = vypis.iso2vos2sum().find(week);
            const qint64* sum = sums ? sums->find(key) : nullptr;
            row.push_back(sum ? misc::fmtCenaShort(*sum) : QString());
        }
        row.push_back(misc::fmtCenaShort(vypis.vos2sum().value(key)));
        table.rows.push_back(std::move(row));
    }
    // The footer has a label under the name column, each week's total over all keys and the grand
    // total.
    table.footers.push_back(QStringLiteral("Obrat"));
    for (const int week : vypis.weeks())
        table.footers.push_back(misc::fmtCenaShort(sumOf(vypis.iso2vos2sum().value(week))));
    table.footers.push_back(misc::fmtCenaShort(sumOf(vypis.vos2sum())));
    table.accentIndex = 0;
    // The name column has no fixed width, so it flexes between 110 and 160.
    table.minFlex = 110;
    table.maxFlex = 160;
    return table;
}

// Without a Vypis, both sums stay 0, so the table has its header and a footer of formatted zeros
// but no rows.
VykazTable buildVyuctovaniTable(const std::optional<Vypis>& vypis, const MyColors& colors) {
    VykazTable table;
    table.cols = {
        {.title = QStringLiteral("Marže"), .width = 60, .numeric = true},
        {.title = QStringLiteral("Sleva"), .width = 60, .numeric = true},
        {.title = QStringLiteral("Obrat"), .width = 96, .numeric = true},
        {.title = QStringLiteral("Provize"),
         .width = 96,
         .numeric = true,
         .textColor = colors.reportEmphasis},
    };
    qint64 sum = 0;
    qint64 odmena = 0;
    if (vypis) {
        for (const OdmenaRow& r : vypis->vyuctovani()) {
            // Margin is always shown with %; a zero discount is left blank.
            table.rows.push_back({QString::number(r.marze) + u'%',
                                  r.sleva == 0 ? QString() : QString::number(r.sleva) + u'%',
                                  misc::fmtCenaShort(r.sum), misc::fmtCenaShort(r.odmena)});
            sum += r.sum;
            odmena += r.odmena;
        }
    }
    // The footer totals are accumulated in the same loop that builds the rows.
    table.footers = {QStringLiteral("Celkem"), QString(), misc::fmtCenaShort(sum),
                     misc::fmtCenaShort(odmena)};
    table.accentIndex = 0;
    table.minFlex = 96;
    table.maxFlex = 160;
    return table;
}

} // namespace ui
