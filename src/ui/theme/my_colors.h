#pragma once

#include <QRgb>
#include <QString>
#include <QStringView>
#include <array>

namespace ui {

// The program's own palette: the colours that carry a meaning on its screens. One instance per theme.
struct MyColors {
    QRgb ostatniCategory;    // the pseudo-category "Ostatní"
    QRgb customProductRow;   // custom-product tiles and rows
    QRgb rowStripe;          // the shaded one of two alternating rows
    QRgb rowBase;            // the plain one of two alternating rows
    QRgb weekHighlight;      // visit and card columns of the report's week tables
    QRgb voColumn;           // wholesaler columns of the report tables
    QRgb reportEmphasis;     // text of price and total columns of the report tables
    QRgb editorTabText;      // tab bar of the order editor in the narrow layout
    QRgb unsentOrderTile;    // an unsent order on the customer card
    QRgb confirmedOrderTile; // a confirmed order on the customer card
    QRgb selectedOrderRow;   // a marked order on the send tab
    QRgb openReminderTile;   // an open reminder on the customer card
    QRgb doneReminderRow;    // a done reminder on the card and in the planner
    QRgb successBar;         // the success message bar
    QRgb swipeHint;          // the swipe hint bar
    QRgb helpButton;         // the help floating button
    std::array<QRgb, 18> categoryColors;
};

const MyColors& myLight();
const MyColors& myDark();
// The palette of a theme index: light for 0, dark for every other index.
const MyColors& myColorsFor(int appTheme);

// Material teal 500, the colour of the pseudo-category "Z historie" in both themes.
inline constexpr QRgb tealColor = 0xFF009688;

// The fixed Material colours some controls wear in both themes.
namespace material {
inline constexpr QRgb red400 = 0xFFEF5350;
inline constexpr QRgb red500 = 0xFFF44336;
inline constexpr QRgb green400 = 0xFF66BB6A;
inline constexpr QRgb green500 = 0xFF4CAF50;
inline constexpr QRgb grey400 = 0xFFBDBDBD;
inline constexpr QRgb grey500 = 0xFF9E9E9E;
inline constexpr QRgb grey600 = 0xFF757575;
inline constexpr QRgb orangeA200 = 0xFFFFAB40;
inline constexpr QRgb blue500 = 0xFF2196F3;
inline constexpr QRgb white = 0xFFFFFFFF;
inline constexpr QRgb black = 0xFF000000;
inline constexpr QRgb black87 = 0xDD000000;
} // namespace material

// Opacities of the black scrims behind modal layers.
inline constexpr double dialogScrimOpacity = 0.32;
inline constexpr double progressScrimOpacity = 0.54;
inline constexpr double tourScrimOpacity = 0.6;

// One-at-a-time hash of the UTF-16 code units with its final mixing, masked to 30 bits; never 0.
quint32 kategorieHash(QStringView word);
// The colour of a category name: fixed for "Ostatní" and "Z historie", otherwise picked by the hash
// of the name's first word, so categories sharing their first word share their colour.
QRgb kategorieColor(const QString& name, const MyColors& colors);
// White on colours the brightness estimate calls dark, black on light ones.
QRgb onKategorieColor(QRgb color);
// Row i of a striped table: rowBase for even i, rowStripe for odd i.
QRgb stripedRowColor(int index, const MyColors& colors);

} // namespace ui
