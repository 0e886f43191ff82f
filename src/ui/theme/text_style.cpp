/*
 * Maps each Material 3 type role to a fixed TextStyle and turns a TextStyle into a Roboto QFont.
 */
#include "ui/theme/text_style.h"

#include "ui/theme/fonts.h"

namespace ui {

// Each brace list fills pixelSize, weight, letterSpacing and lineHeight in that order, and italic
// stays false. titleSmall and labelLarge give the same style.
TextStyle typeRole(TypeRole role) {
    switch (role) {
    case TypeRole::displayLarge:
        return {57, 400, -0.25, 64};
    case TypeRole::displayMedium:
        return {45, 400, 0.0, 52};
    case TypeRole::displaySmall:
        return {36, 400, 0.0, 44};
    case TypeRole::headlineLarge:
        return {32, 400, 0.0, 40};
    case TypeRole::headlineMedium:
        return {28, 400, 0.0, 36};
    case TypeRole::headlineSmall:
        return {24, 400, 0.0, 32};
    case TypeRole::titleLarge:
        return {22, 400, 0.0, 28};
    case TypeRole::titleMedium:
        return {16, 500, 0.15, 24};
    case TypeRole::titleSmall:
        return {14, 500, 0.1, 20};
    case TypeRole::labelLarge:
        return {14, 500, 0.1, 20};
    case TypeRole::labelMedium:
        return {12, 500, 0.5, 16};
    case TypeRole::labelSmall:
        return {11, 500, 0.5, 16};
    case TypeRole::bodyLarge:
        return {16, 400, 0.5, 24};
    case TypeRole::bodyMedium:
        return {14, 400, 0.25, 20};
    case TypeRole::bodySmall:
        return {12, 400, 0.4, 16};
    }
    // Reached only for a value outside the enumerators. It gives the defaults of 14 px, weight
    // 400, no spacing and a 20 px line, which differ from bodyMedium only in its 0.25 spacing.
    return {};
}

QFont fontFor(const TextStyle& style) {
    QFont font(robotoFamily());
    font.setPixelSize(style.pixelSize);
    // Qt 6's QFont::Weight values are the same 100 to 900 numbers, so the CSS weight converts
    // directly.
    font.setWeight(QFont::Weight(style.weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    font.setItalic(style.italic);
    font.setCapitalization(QFont::MixedCase);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace ui
