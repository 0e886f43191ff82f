/*
 * Checks the colour helpers and the theme. A 30-bit hash of a category's first word picks one of
 * 18 palette entries, and pseudo categories get fixed colours. Chip text turns black or white by
 * luminance, a theme index selects the light or dark colour set, and table rows stripe by parity.
 * The QML colour object and Theme are read through their properties in both modes, and Theme's
 * dark flag must signal once per real change.
 */
#include "core/misc/qt_printers.h"
#include "ui/theme/color_scheme_data.h"
#include "ui/theme/my_colors.h"
#include "ui/theme/my_colors_qml.h"
#include "ui/theme/theme.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace ui;

TEST(KategorieHash, IsTheOneAtATimeHashMaskedTo30Bits) {
    struct Case {
        QString word;
        quint32 hash;
    };
    const Case cases[] = {
        {QStringLiteral(u"Ostatní"), 1005226653}, // seven code units, the last U+00ED
        {QString(), 1},                           // 0 becomes 1
        {QStringLiteral("a"), 170824770},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kategorieHash(c.word), c.hash) << c.word.toStdString();
    // 1005226653 % 18 = 3, the palette index "Ostatní" gets when it is an ordinary word.
    EXPECT_EQ(kategorieHash(QStringLiteral(u"Ostatní")) % 18, 3u); // deep purple
}

TEST(KategorieColor, PseudoCategoriesAndTheFirstWord) {
    // The whole name "Ostatní" takes the colour set's own ostatniCategory, which differs between
    // light and dark; "Z historie" has one colour in both sets.
    const QRgb ostatniLight = kategorieColor(QStringLiteral(u"Ostatní"), myLight());
    const QRgb ostatniDark = kategorieColor(QStringLiteral(u"Ostatní"), myDark());
    EXPECT_EQ(ostatniLight, myLight().ostatniCategory);
    EXPECT_NE(ostatniLight, ostatniDark);
    EXPECT_EQ(kategorieColor(QStringLiteral("Z historie"), myLight()), 0xFF009688);
    EXPECT_EQ(kategorieColor(QStringLiteral("Z historie"), myDark()), 0xFF009688);

    // Names sharing their first word share their colour, whatever follows the first space.
    const QRgb pivo = kategorieColor(QStringLiteral("Pivo"), myLight());
    EXPECT_EQ(kategorieColor(QStringLiteral(u"Pivo světlé"), myLight()), pivo);
    EXPECT_EQ(kategorieColor(QStringLiteral("Pivo tmavé 12"), myLight()), pivo);
    // Only the text before the first space is hashed, and the hash indexes categoryColors modulo
    // 18.
    EXPECT_EQ(pivo, myLight().categoryColors[kategorieHash(QStringLiteral("Pivo")) % 18]);
    // "Ostatní" as a first word is an ordinary category: deep purple from the hash.
    EXPECT_EQ(kategorieColor(QStringLiteral(u"Ostatní zboží"), myDark()), 0xFF673AB7);
    // An empty name hashes the empty word.
    EXPECT_EQ(kategorieColor(QString(), myLight()), myLight().categoryColors[1]);
}

TEST(OnKategorieColor, WhiteOnDarkBlackOnLight) {
    struct Case {
        const char* name;
        QRgb background;
        QRgb text;
    };
    // The two greys differ by one step per channel yet fall on either side of the threshold, so
    // they pin where the text colour flips.
    const Case cases[] = {
        {"yellow", 0xFFFFEB3B, 0xFF000000},
        {"indigo", 0xFF3F51B5, 0xFFFFFFFF},
        {"white", 0xFFFFFFFF, 0xFF000000},
        {"black", 0xFF000000, 0xFFFFFFFF},
        {"amber", 0xFFFFC107, 0xFF000000},
        {"deep purple", 0xFF673AB7, 0xFFFFFFFF},
        // The greys on either side of (L + 0.05)² = 0.15.
        {"grey 9E", 0xFF9E9E9E, 0xFF000000},
        {"grey 9D", 0xFF9D9D9D, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(onKategorieColor(c.background), c.text) << c.name;
}

TEST(MyColors, ThemesAndStriping) {
    // Index 0 gives the light set and every other tested index the dark one; addresses are
    // compared, so each call returns the same object.
    EXPECT_EQ(&myColorsFor(0), &myLight());
    EXPECT_EQ(&myColorsFor(1), &myDark());
    EXPECT_EQ(&myColorsFor(7), &myDark());
    // Even rows take rowBase and odd rows rowStripe, in either set.
    EXPECT_EQ(stripedRowColor(0, myLight()), myLight().rowBase);
    EXPECT_EQ(stripedRowColor(1, myLight()), myLight().rowStripe);
    EXPECT_EQ(stripedRowColor(2, myDark()), myDark().rowBase);
    EXPECT_EQ(myLight().categoryColors.size(), 18u);
}

TEST(MyColorsQml, FixedRolesKeepTheirMaterialValues) {
    // Each role as the screens wrote it before it had a name, read the way QML reads it.
    struct Case {
        const char* role;
        QColor color;
    };
    const Case cases[] = {
        {"destructive", QColor(QStringLiteral("#EF5350"))},
        {"confirm", QColor(QStringLiteral("#66BB6A"))},
        {"onColorFill", QColor(Qt::white)},
        {"urgent", QColor(QStringLiteral("#F44336"))},
        {"warning", QColor(QStringLiteral("#FFAB40"))},
        {"onWarning", QColor(QStringLiteral("#DD000000"))},
        {"flagSet", QColor(QStringLiteral("#4CAF50"))},
        {"flagUnset", QColor(QStringLiteral("#9E9E9E"))},
        {"tourBubble", QColor(Qt::white)},
        {"onTourBubble", QColor(Qt::black)},
        {"dialogScrim", QColor::fromRgbF(0, 0, 0, 0.32f)},
        {"progressScrim", QColor::fromRgbF(0, 0, 0, 0.54f)},
        {"tourScrim", QColor::fromRgbF(0, 0, 0, 0.6f)},
    };
    Theme theme;
    // MyColorsQml reads the Theme it is given; switching dark on must leave each of these fixed
    // roles as it was.
    MyColorsQml colors(&theme);
    for (const bool dark : {false, true}) {
        theme.setDark(dark);
        for (const Case& c : cases)
            EXPECT_EQ(colors.property(c.role).value<QColor>(), c.color) << c.role << " dark " << dark;
    }
}

TEST(ColorScheme, GeneratedRolesOfTheBlueSeed) {
    // Spot checks that the committed constants are the tonal-spot scheme of 0xFF2196F3.
    EXPECT_EQ(lightScheme.primary, 0xFF36618Eu);
    EXPECT_EQ(lightScheme.onPrimary, 0xFFFFFFFFu);
    EXPECT_EQ(darkScheme.primary, 0xFFA0CAFDu);
    EXPECT_EQ(darkScheme.surface, 0xFF111418u);
}

TEST(Theme, RolesFollowTheDarkFlag) {
    Theme theme;
    // The spy counts darkChanged: setting dark twice must emit once, so a call that changes
    // nothing stays silent.
    QSignalSpy changed(&theme, &Theme::darkChanged);
    // In light mode the app bar uses primary and onPrimary, tab labels are white and unselected
    // labels have 70 % alpha; dark mode switches to surface, primary labels and onSurface at 60 %.
    EXPECT_EQ(theme.primary().rgba(), lightScheme.primary);
    EXPECT_EQ(theme.appBarBackground().rgba(), lightScheme.primary);
    EXPECT_EQ(theme.appBarForeground().rgba(), lightScheme.onPrimary);
    EXPECT_EQ(theme.tabLabel(), QColor(Qt::white));
    EXPECT_NEAR(theme.tabUnselectedLabel().alphaF(), 0.7, 0.002);

    theme.setDark(true);
    theme.setDark(true);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(theme.surfaceContainerHigh().rgba(), darkScheme.surfaceContainerHigh);
    EXPECT_EQ(theme.appBarBackground().rgba(), darkScheme.surface);
    EXPECT_EQ(theme.tabLabel().rgba(), darkScheme.primary);
    EXPECT_EQ(theme.tabUnselectedLabel().rgb(), QColor::fromRgba(darkScheme.onSurface).rgb());
    EXPECT_NEAR(theme.tabUnselectedLabel().alphaF(), 0.6, 0.002);
}
