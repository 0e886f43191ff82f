/*
 * Holds the light and dark MyColors instances and the functions that pick from them. A theme index
 * or flag selects an instance. A category name is hashed into that instance's 18 category colours.
 * A colour's estimated brightness decides whether black or white goes on top of it. Both instances
 * share one category table, so a category keeps its hue across themes; only the fixed-meaning
 * fields differ.
 */
#include "ui/theme/my_colors.h"

#include <cmath>

namespace ui {

namespace {

// Indexed by kategorieHash modulo 18, so reordering, inserting or removing an entry changes the
// colour of most existing categories.
constexpr std::array<QRgb, 18> materialPrimaries{
    0xFFF44336, // red
    0xFFE91E63, // pink
    0xFF9C27B0, // purple
    0xFF673AB7, // deep purple
    0xFF3F51B5, // indigo
    0xFF2196F3, // blue
    0xFF03A9F4, // light blue
    0xFF00BCD4, // cyan
    0xFF009688, // teal
    0xFF4CAF50, // green
    0xFF8BC34A, // light green
    0xFFCDDC39, // lime
    0xFFFFEB3B, // yellow
    0xFFFFC107, // amber
    0xFFFF9800, // orange
    0xFFFF5722, // deep orange
    0xFF795548, // brown
    0xFF607D8B, // blue grey
};

using material::black87;
using material::white;
// White with alpha 0xB3 of 0xFF, about 70 percent opaque, so the tile lets its background show
// through in the light theme.
constexpr QRgb white70 = 0xB3FFFFFF;

constexpr MyColors light{
    .ostatniCategory = 0xFF673AB7,
    .customProductRow = 0xFFEDE7F6,
    .rowStripe = 0xFFE0E0E0,
    .rowBase = white,
    .weekHighlight = 0xFFFFF59D,
    .voColumn = 0xFFB2EBF2,
    .reportEmphasis = 0xFFC62828,
    .editorTabText = white,
    .unsentOrderTile = white70,
    .confirmedOrderTile = 0xFFA5D6A7,
    .selectedOrderRow = 0xFFE1F5FE,
    .openReminderTile = white70,
    .doneReminderRow = 0xFFA5D6A7,
    .successBar = 0xFF8BC34A,
    .swipeHint = 0xFF9E9E9E,
    .helpButton = 0xFF9C27B0,
    .categoryColors = materialPrimaries,
};

constexpr MyColors dark{
    .ostatniCategory = 0xFF9575CD,
    .customProductRow = 0xFF4A148C,
    .rowStripe = 0xFF424242,
    .rowBase = 0xFF303030,
    .weekHighlight = 0xFF4D4520,
    .voColumn = 0xFF1F4A50,
    .reportEmphasis = 0xFFEF9A9A,
    .editorTabText = black87,
    .unsentOrderTile = 0xFF616161,
    .confirmedOrderTile = 0xFF275C29,
    .selectedOrderRow = 0xFF1565C0,
    .openReminderTile = 0xFF616161,
    .doneReminderRow = 0xFF66BB6A,
    .successBar = 0xFF81C784,
    .swipeHint = 0xFF757575,
    .helpButton = 0xFFBA68C8,
    .categoryColors = materialPrimaries,
};

// Turns an 8-bit sRGB channel into linear light for the luminance sum in onKategorieColor; for
// example 0 gives 0 and 255 gives 1.
double linearized(int component) {
    const double c = component / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

const MyColors& myLight() {
    return light;
}

const MyColors& myDark() {
    return dark;
}

const MyColors& myColorsFor(int appTheme) {
    return appTheme == 0 ? light : dark;
}

quint32 kategorieHash(QStringView word) {
    // Unsigned, so the shifts and additions wrap modulo 2^32 and the result is the same on every
    // platform.
    quint32 h = 0;
    for (const QChar c : word) {
        h += c.unicode();
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    // An empty word leaves h at 0 through every step, so it comes back as 1, like any word whose
    // masked hash is 0.
    h &= (1u << 30) - 1;
    return h == 0 ? 1 : h;
}

QRgb kategorieColor(const QString& name, const MyColors& colors) {
    if (name == QStringLiteral(u"Ostatní"))
        return colors.ostatniCategory;
    if (name == QStringLiteral(u"Z historie"))
        return tealColor;
    // A name that starts with a space yields an empty first word, so hash 1 and table index 1; an
    // empty name ends the same way.
    const qsizetype space = name.indexOf(QLatin1Char(' '));
    const QStringView word = space < 0 ? QStringView(name) : QStringView(name).left(space);
    return colors.categoryColors[kategorieHash(word) % colors.categoryColors.size()];
}

QRgb onKategorieColor(QRgb color) {
    const double l = 0.2126 * linearized(qRed(color)) + 0.7152 * linearized(qGreen(color)) +
                     0.0722 * linearized(qBlue(color));
    // Black is chosen when l exceeds about 0.337, that is sqrt(0.15) minus 0.05. Red 0xFFF44336
    // gives l ≈ 0.235 and (0.285)² ≈ 0.081, so white; white itself gives 1.1025, so black.
    const bool isLight = (l + 0.05) * (l + 0.05) > 0.15;
    return isLight ? material::black : material::white;
}

// In C++ a negative index gives a remainder of -1, so it takes rowStripe.
QRgb stripedRowColor(int index, const MyColors& colors) {
    return index % 2 == 0 ? colors.rowBase : colors.rowStripe;
}

} // namespace ui
