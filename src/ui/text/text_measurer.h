#pragma once

#include "ui/theme/text_style.h"

#include <QString>

namespace ui {

// Width of a text laid out on one line, in logical pixels. Layout decisions measure through this,
// so that tests can put a fixed-width fake in place of the fonts.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual double width(const QString& text, const TextStyle& style) const = 0;
};

} // namespace ui
