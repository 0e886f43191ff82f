#pragma once

#include "ui/text/text_measurer.h"

namespace test {

// Every character as wide as the style's pixel size times `perPixel` (0.5 by default: 7 px at 14 px),
// so that tests can reckon widths by counting characters.
class FixedMeasurer final : public ui::TextMeasurer {
public:
    explicit FixedMeasurer(double perPixel = 0.5)
        : m_perPixel(perPixel) {}
    double width(const QString& text, const ui::TextStyle& style) const override {
        return double(text.size()) * style.pixelSize * m_perPixel;
    }

private:
    double m_perPixel;
};

} // namespace test
