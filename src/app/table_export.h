#pragma once

#include "core/remote/xml_rpc_value.h"

#include <QString>

namespace app {

// The tables the server renders into its e-mails: rows of cells, each with its text, spans and
// colours ("#rrggbb", lower case).
struct CellStyle {
    QString background = QStringLiteral("#ffffff");
    int column_span = 1;
    QString foreground = QStringLiteral("#000000");
};

// Appends the cell {text, column_span, row_span 1, background, foreground} to the row.
remote::XmlRpcList& addCell(remote::XmlRpcList& row, QString text, const CellStyle& style = {});

// {row_count: the rows after the header, column_count, data: the rows, the header first}.
remote::XmlRpcValue tableExport(remote::XmlRpcList rows, int columnCount);

} // namespace app
