/*
 * Builds the cell and table maps of the server's e-mail tables.
 */
#include "app/table_export.h"

namespace app {

remote::XmlRpcList& addCell(remote::XmlRpcList& row, QString text, const CellStyle& style) {
    // Every cell spans one row; only its column span and colours come from the style.
    row.emplace_back(remote::XmlRpcStruct{
        {QStringLiteral("text"), std::move(text)},
        {QStringLiteral("column_span"), style.column_span},
        {QStringLiteral("row_span"), 1},
        {QStringLiteral("background"), style.background},
        {QStringLiteral("foreground"), style.foreground},
    });
    return row;
}

remote::XmlRpcValue tableExport(remote::XmlRpcList rows, int columnCount) {
    // The header is not counted: three rows give 2, and an empty list gives 0 rather than -1.
    const qint64 rowCount = rows.empty() ? 0 : qint64(rows.size()) - 1;
    return remote::XmlRpcStruct{
        {QStringLiteral("row_count"), rowCount},
        {QStringLiteral("column_count"), columnCount},
        {QStringLiteral("data"), std::move(rows)},
    };
}

} // namespace app
