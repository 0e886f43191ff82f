#include "ui/text/font_measurer.h"

#include <QFontMetricsF>
#include <algorithm>

namespace ui {

double FontMeasurer::width(const QString& text, const TextStyle& style) const {
    if (text.isEmpty())
        return 0;
    const QFontMetricsF metrics(fontFor(style));
    // A line of text is as wide as its advances plus the overhang of its last glyph (an accent
    // reaching past its advance, as in "í"), which is what a Text item reports as its width.
    const double overhang = std::max(0.0, -metrics.rightBearing(text.back()));
    return (metrics.horizontalAdvance(text) + overhang) * m_textScale;
}

const TextMeasurer& fontMeasurer() {
    static const FontMeasurer measurer;
    return measurer;
}

} // namespace ui
