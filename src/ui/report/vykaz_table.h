#pragma once

#include "ui/text/text_measurer.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <optional>

namespace ui {

// One column of a report table. A column with a width is fixed (fitting may widen it); one
// without is flexible and takes its `flex` share of the width the fixed columns leave.
struct VCol {
    QString title;
    std::optional<double> width{};
    int flex = 1;
    bool numeric = false; // right-aligned; body and footer cells on one line, shrunk to fit
    std::optional<QRgb> cellColor{};
    std::optional<QRgb> headerColor{};
    std::optional<QRgb> textColor{};

    friend bool operator==(const VCol&, const VCol&) = default;
};

// A report table: header, body rows, footer of totals. Every row has one entry per column.
struct VykazTable {
    QList<VCol> cols;
    QList<QStringList> rows;
    // Per body cell the tooltip that replaces its text; an absent entry shows the cell's text.
    std::optional<QList<QList<std::optional<QString>>>> tips{};
    QStringList footers;
    int accentIndex = 0;
    double minFlex = 0;
    double maxFlex = 0;
};

// Horizontal allowance of a cell (4 on either side), and the row's own inset on either side.
inline constexpr double vykazCellAllowance = 8;
inline constexpr double vykazRowInset = 4;

// The base style of body and footer cells, and the header cells' style.
TextStyle vykazBaseStyle();
TextStyle vykazHeaderStyle();

// The text split at runs of white space, empty parts dropped.
QStringList vykazWords(const QString& text);

// The columns fitted to their texts: a fixed column grows to its header's widest word, and to its
// values and footer (numeric) or their widest word (wrapping text). Flexible columns are kept.
// `values[i]` are the texts of column i, `footers[i]` its footer (missing entries count as "").
QList<VCol> fitVykazCols(const TextMeasurer& measurer, const QList<VCol>& cols,
                         const QList<QStringList>& values, const QStringList& footers);

// fitVykazCols over the table's own rows and footers.
QList<VCol> fittedVykazCols(const TextMeasurer& measurer, const VykazTable& table);

// The sum of the fixed widths and `flexWidth` for every flexible column, plus the row's 8.
double vykazWidthOf(const QList<VCol>& cols, double flexWidth);

// Where the columns of a fitted table stand in the width available.
struct VykazLayout {
    QList<double> widths; // per column
    double width = 0;     // of the table, rows' insets included
    bool scrolls = false; // wider than the width available: the table scrolls sideways
};

// Flexible columns share clamp((available - fixed part) / n, minFlex, maxFlex) each, divided among
// them by their flex; below the minimum width the table keeps that width and scrolls.
VykazLayout layoutVykazTable(const QList<VCol>& fitted, double minFlex, double maxFlex, double available);

// The colour of a body cell of a column with a cell colour: the colour on even rows, on odd ones
// with black (light theme) or white (dark theme) at 7 % laid over it.
QRgb vykazCellShade(QRgb cellColor, int row, bool dark);

} // namespace ui
