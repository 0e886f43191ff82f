/*
 * Turns a goods summary into the server's table export: a header row, then one five-cell row per
 * product id in the summary's order, wrapped with the month, year and both names in a one-element
 * list.
 */
#include "app/souhrn_export.h"

#include "app/table_export.h"
#include "core/misc/money.h"

namespace app {

namespace {
constexpr int kColumns = 5;
}

remote::XmlRpcValue souhrnExport(const Souhrn& souhrn) {
    remote::XmlRpcList rows;
    // One row per product plus the header.
    rows.reserve(std::size_t(souhrn.vyrids().size()) + 1);
    remote::XmlRpcList header;
    for (const char* text : {"Č. výrobku", "Kategorie", "Název", "Cena", "Kumulativně"})
        addCell(header, QString::fromUtf8(text));
    rows.emplace_back(std::move(header));

    const CellStyle price{.background = QStringLiteral("#ff9933")};
    for (const qint64 id : souhrn.vyrids()) {
        const Vyrobek* vyrobek = souhrn.vyrid2vyrobek().find(id);
        // An id missing from the product map still gets a row, built by unknownVyrobek.
        const Vyrobek product = vyrobek ? *vyrobek : unknownVyrobek(id);
        remote::XmlRpcList row;
        row.reserve(kColumns);
        addCell(row, product.cislo() ? QString::number(*product.cislo()) : QString());
        addCell(row, souhrn.vyrid2katstr().value(id, QStringLiteral("Ostatní")));
        addCell(row, product.jmeno());
        addCell(row, misc::fmtCena(product.cena()), price);
        // A product without a quantity shows "0 ks".
        addCell(row, QString::number(souhrn.vyrid2mnozstvi().value(id, 0)) + QStringLiteral(" ks"));
        rows.emplace_back(std::move(row));
    }

    // Filled member by member: GCC 12 warns falsely of a variant copied out of an initializer list.
    remote::XmlRpcStruct summary;
    summary.insert(QStringLiteral("month"), souhrn.month());
    summary.insert(QStringLiteral("year"), souhrn.year());
    summary.insert(QStringLiteral("vo"), souhrn.voJmeno());
    summary.insert(QStringLiteral("to"), souhrn.toJmeno());
    // rows is moved here, so it must be complete; tableExport counts every row after the header.
    summary.insert(QStringLiteral("table_export"), tableExport(std::move(rows), kColumns));
    remote::XmlRpcList out;
    out.emplace_back(std::move(summary));
    return out;
}

} // namespace app
