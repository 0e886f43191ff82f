#pragma once

#include "ui/text/text_measurer.h"

#include <QStringList>
#include <optional>

namespace ui {

// Width of the text on one line in the style (the default text style when none is given); 0 for "".
double textWidth(const TextMeasurer& measurer, const QString& text,
                 const std::optional<TextStyle>& style = std::nullopt);

struct FitOptions {
    double min = 0;
    double padding = 8;
    std::optional<TextStyle> style{};
};

// The width a column needs for its widest text: max(min, ceil(widest + padding) + 1).
// With no texts (or only empty ones) the widest width is 0.
double fitWidth(const TextMeasurer& measurer, const QStringList& texts, const FitOptions& options = {});

} // namespace ui
