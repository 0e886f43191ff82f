#pragma once

#include "ui/text/text_measurer.h"

namespace ui {

// Measures with the fonts the QML text is drawn with (fontFor): the width a Text item of that
// text reports, times the text scale factor.
class FontMeasurer final : public TextMeasurer {
public:
    explicit FontMeasurer(double textScale = 1.0)
        : m_textScale(textScale) {}
    double width(const QString& text, const TextStyle& style) const override;

private:
    double m_textScale;
};

// The measurer of the running program.
const TextMeasurer& fontMeasurer();

} // namespace ui
