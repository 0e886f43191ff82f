#pragma once

#include <QFont>

namespace ui {

// A text style in logical pixels: what the screens draw text with and what measuring uses.
struct TextStyle {
    int pixelSize = 14;
    int weight = 400;           // CSS-style weight, 100 to 900
    double letterSpacing = 0.0; // extra pixels after every character
    int lineHeight = 20;        // height of one line
    bool italic = false;

    TextStyle withWeight(int w) const {
        TextStyle s = *this;
        s.weight = w;
        return s;
    }
    TextStyle withItalic(bool on = true) const {
        TextStyle s = *this;
        s.italic = on;
        return s;
    }
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The Material 3 type scale.
enum class TypeRole {
    displayLarge,
    displayMedium,
    displaySmall,
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    labelLarge,
    labelMedium,
    labelSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
};

TextStyle typeRole(TypeRole role);

// The style of text that names no style of its own.
inline TextStyle defaultTextStyle() {
    return typeRole(TypeRole::bodyMedium);
}

// The style of the header cells of tables: bodySmall in bold.
inline TextStyle kartaHeaderStyle() {
    return typeRole(TypeRole::bodySmall).withWeight(700);
}

// The font that draws a style: Roboto at the style's size, weight and letter spacing. QML text and
// the measurer both take their fonts from here, so measured widths are drawn widths.
QFont fontFor(const TextStyle& style);

} // namespace ui
