/*
 * Turns measured text widths into column widths, counting empty texts as zero and using the
 * default text style when none is given.
 */
#include "ui/text/table_fit.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace ui {

double textWidth(const TextMeasurer& measurer, const QString& text, const std::optional<TextStyle>& style) {
    if (text.isEmpty())
        return 0;
    return measurer.width(text, style.value_or(defaultTextStyle()));
}

double fitWidth(const TextMeasurer& measurer, const QStringList& texts, const FitOptions& options) {
    const TextStyle style = options.style.value_or(defaultTextStyle());
    double widest = 0;
    for (const QString& text : texts)
        if (!text.isEmpty())
            widest = std::max(widest, measurer.width(text, style));
    // A widest text of 41.3 with padding 8 gives ceil(49.3) + 1 = 51, unless min is larger.
    return std::max(options.min, std::ceil(widest + options.padding) + 1);
}

} // namespace ui
