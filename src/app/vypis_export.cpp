/*
 * Turns a monthly report into tables of coloured cells for the server's table export.
 * getVypisExport makes one map per week of weeks(). Each week map holds a table of that week's
 * orders and a total row. It then appends one summary map with each week's turnover per
 * wholesaler-and-discount key, the key totals and the settlement rows from vyuctovani. Every table
 * is a list of rows built with addCell and handed to tableExport together with its column count.
 */
#include "app/vypis_export.h"

#include "app/table_export.h"
#include "core/misc/dates.h"
#include "core/misc/money.h"

namespace app {
namespace {

// The colours of the report's cells.
namespace export_color {
const QString white = QStringLiteral("#ffffff");
const QString grey = QStringLiteral("#d3d3d3");
const QString yellow = QStringLiteral("#ffff66");
const QString cyan = QStringLiteral("#00ffff");
const QString red = QStringLiteral("#ff0000");
} // namespace export_color

using remote::XmlRpcList;
using remote::XmlRpcStruct;

const CellStyle kRedText{.foreground = export_color::red};

// Whole percent with its sign, so 15 gives "15%".
QString percent(qint64 value) {
    return QString::number(value) + u'%';
}

// Adds every sum in the map. An empty map gives 0, so a week with no sums totals 0.
qint64 sumOf(const Vypis::VoSums& sums) {
    qint64 total = 0;
    for (const auto& [key, sum] : sums)
        total += sum;
    return total;
}

// A single blank cell spanning every column, which marks off groups of rows. Grey is the default,
// and the summary uses white before the settlement block.
XmlRpcList separator(int columns, const QString& background = export_color::grey) {
    XmlRpcList row;
    addCell(row, QString(), {.background = background, .column_span = columns});
    return row;
}

XmlRpcStruct weekExport(const Vypis& vypis, int week) {
    // The header and each order row both have seven cells, so this count must change together with
    // them.
    constexpr int kColumns = 7;
    XmlRpcList rows;
    XmlRpcList header;
    for (const char* title : {"#", "Návštěva", "Karta", "Cena Zák.", "Velkoobchod", "SLEVA", "Závoz"})
        addCell(header, QString::fromUtf8(title));
    rows.push_back(std::move(header));
    rows.push_back(separator(kColumns));
    int number = 0;
    // The week's orders come from iso2os. When the week has no entry, the table keeps only the
    // header, two separators and a total row.
    for (const Objednavka& o : vypis.iso2os().value(week)) {
        XmlRpcList row;
        addCell(row, QString::number(++number));
        // An order without a visit time has no visit date, as on the screen.
        addCell(row, o.time_navstevy() > 0 ? misc::fmtUnix1970Short(o.time_navstevy()) : QString(),
                {.background = export_color::yellow});
        addCell(row, o.karta().jmeno(), {.background = export_color::yellow});
        addCell(row, misc::fmtCena(cenaPoSleve(o)), kRedText);
        addCell(row, o.velkoobchod().jmeno());
        addCell(row, percent(o.sleva()));
        addCell(row, misc::fmtCsShortDate(misc::parseDate(o.date_zavozu())).value_or(QString()));
        rows.push_back(std::move(row));
    }
    rows.push_back(separator(kColumns));
    XmlRpcList total;
    addCell(total, QString());
    addCell(total, QString());
    addCell(total, QStringLiteral("Celkem"), kRedText);
    // The total row fills only four of the seven cells. Its sum comes from iso2vos2sum for the
    // week, not from the order rows listed above.
    addCell(total, misc::fmtCena(sumOf(vypis.iso2vos2sum().value(week))), kRedText);
    rows.push_back(std::move(total));

    XmlRpcStruct map;
    map.insert(QStringLiteral("name"), QString::number(week) + QStringLiteral(". týden v roce"));
    map.insert(QStringLiteral("table_export"), tableExport(std::move(rows), kColumns));
    return map;
}

XmlRpcStruct summaryExport(const Vypis& vypis) {
    const QList<VoSleva> keys = vypis.vos_order();
    // Two fixed columns, week and turnover, then one column per key of vos_order. For example,
    // three keys give five columns.
    const int columns = 2 + int(keys.size());
    XmlRpcList rows;

    XmlRpcList header;
    addCell(header, QStringLiteral("Týden"));
    addCell(header, QStringLiteral("Obrat"));
    for (const VoSleva& key : keys)
        addCell(header, key.velkoobchod().jmeno());
    rows.push_back(std::move(header));

    for (const int week : vypis.weeks()) {
        const Vypis::VoSums sums = vypis.iso2vos2sum().value(week);
        XmlRpcList row;
        addCell(row, QString::number(week) + u'.');
        addCell(row, misc::fmtCena(sumOf(sums)));
        for (const VoSleva& key : keys) {
            const qint64* sum = sums.find(key);
            // A key with no sum in that week gets an empty cell rather than a formatted zero.
            addCell(row, sum ? misc::fmtCena(*sum) : QString());
        }
        rows.push_back(std::move(row));
    }

    XmlRpcList total;
    addCell(total, QStringLiteral("Celkem"), kRedText);
    addCell(total, misc::fmtCena(sumOf(vypis.vos2sum())), kRedText);
    for (const VoSleva& key : keys)
        addCell(total, misc::fmtCena(vypis.vos2sum().value(key)), {.background = export_color::cyan});
    rows.push_back(std::move(total));

    rows.push_back(separator(columns, export_color::white));

    XmlRpcList title;
    addCell(title, QStringLiteral("VYÚČTOVÁNÍ"), {.background = export_color::grey, .column_span = 2});
    // The label fills the rest of the row, so that a long one is not squeezed into one column.
    addCell(title, marzovnikLabel(vypis.marzovnik()),
            {.background = export_color::grey, .column_span = std::max(1, columns - 2)});
    rows.push_back(std::move(title));

    XmlRpcList settlementHeader;
    for (const char* text : {"Marže", "Sleva", "Obrat", "Provize"})
        addCell(settlementHeader, QString::fromUtf8(text), kRedText);
    rows.push_back(std::move(settlementHeader));

    // The settlement totals are summed here from the rows as they are written.
    qint64 sumTotal = 0;
    qint64 odmenaTotal = 0;
    for (const OdmenaRow& r : vypis.vyuctovani()) {
        XmlRpcList row;
        addCell(row, percent(r.marze));
        addCell(row, percent(r.sleva));
        addCell(row, misc::fmtCena(r.sum));
        addCell(row, misc::fmtCena(r.odmena));
        rows.push_back(std::move(row));
        sumTotal += r.sum;
        odmenaTotal += r.odmena;
    }

    rows.push_back(separator(columns));

    XmlRpcList settlementTotal;
    addCell(settlementTotal, QStringLiteral("Celkem"), kRedText);
    addCell(settlementTotal, QString());
    addCell(settlementTotal, misc::fmtCena(sumTotal), kRedText);
    addCell(settlementTotal, misc::fmtCena(odmenaTotal), kRedText);
    rows.push_back(std::move(settlementTotal));

    XmlRpcStruct map;
    map.insert(QStringLiteral("table_export"), tableExport(std::move(rows), columns));
    // Only the summary map carries year and month; the week maps carry a name instead.
    map.insert(QStringLiteral("year"), vypis.year());
    map.insert(QStringLiteral("month"), vypis.month());
    return map;
}

} // namespace

remote::XmlRpcList getVypisExport(const Vypis& vypis) {
    XmlRpcList maps;
    for (const int week : vypis.weeks())
        maps.emplace_back(weekExport(vypis, week));
    // The summary always comes after every week map.
    maps.emplace_back(summaryExport(vypis));
    return maps;
}

} // namespace app
