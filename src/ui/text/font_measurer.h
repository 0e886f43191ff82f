#pragma once

#include "ui/text/text_measurer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <deque>
#include <optional>

namespace ui {

// Measures with the fonts the QML text is drawn with (fontFor): the width a Text item of that
// text reports, times the text scale factor. Lives on the thread that owns the fonts (the
// user-interface thread).
//
// Tables measure thousands of dates and prices; shaping each one costs microseconds. Widths are
// therefore kept per style and text, and a text is measured through its representative with every
// digit replaced by 0 once the font has shown that, in that style, every digit is as wide as 0 and
// kerns like 0 with each character next to it. The width stays the shaped width of the text.
class FontMeasurer final : public TextMeasurer {
public:
    explicit FontMeasurer(double textScale = 1.0)
        : m_textScale(textScale) {}
    double width(const QString& text, const TextStyle& style) const override;

private:
    struct StyleCache {
        TextStyle style;
        QFontMetricsF metrics;
        QHash<QString, double> widths;
        std::optional<bool> digitsAlike;    // every digit shapes like 0 next to a digit
        QHash<QChar, bool> neighboursAlike; // ... and next to this character
    };

    StyleCache& cache(const TextStyle& style) const;
    double shaped(StyleCache& cache, const QString& text) const;
    double cachedShaped(StyleCache& cache, const QString& text) const;
    void keep(StyleCache& cache, const QString& text, double width) const;
    QString representative(StyleCache& cache, const QString& text) const;
    bool digitsAlike(StyleCache& cache) const;
    bool neighbourAlike(StyleCache& cache, QChar neighbour) const;

    double m_textScale;
    mutable std::deque<StyleCache> m_caches;
};

// The measurer of the running program.
const TextMeasurer& fontMeasurer();

} // namespace ui
