/*
 * Two checks that text is measured the way it is drawn. The first builds a QFont for each family
 * and weight, resolves Qt's font engine for it through Qt's private font classes, and compares the
 * face's file path with the file the program loads. The second creates a small QML column of three
 * Text items bound to theme fonts, sets each sample string in turn, and compares the item's
 * implicitWidth with fontMeasurer().width for the matching TextStyle. The two tests share no
 * state.
 */
#include "ui/screen/screen.h"
#include "ui/text/font_measurer.h"
#include "ui/theme/fonts.h"
#include "ui/theme/text_style.h"

#include <QFontInfo>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <private/qfont_p.h>
#include <private/qfontengine_p.h>

using namespace ui;

// Text is drawn from the files the program loads, not from other copies of the same families that a
// machine has (the icon font package's WOFF2 file, another Roboto).
TEST(Measuring, TextIsDrawnFromTheFontFilesTheProgramLoads) {
    // Each case names the exact file that the family and weight must resolve to; the Medium case
    // fails if the Regular file is chosen at that weight.
    const struct {
        QString family;
        int weight;
        QString file;
    } cases[] = {
        {iconFamily(), QFont::Normal, iconFontFile()},
        {robotoFamily(), QFont::Normal, robotoFile(QLatin1String("Regular"))},
        {robotoFamily(), QFont::Medium, robotoFile(QLatin1String("Medium"))},
    };
    for (const auto& c : cases) {
        QFont font(c.family);
        font.setPixelSize(24);
        font.setWeight(QFont::Weight(c.weight));
        // The engine for Script_Common is the one Qt would use for digits, punctuation and Latin
        // text in this font, so it shows which face was actually picked.
        QFontEngine* engine = QFontPrivate::get(font)->engineForScript(QChar::Script_Common);
        ASSERT_NE(engine, nullptr) << c.family.toStdString();
        // A Multi engine wraps a fallback chain; engine(0) is its primary face, the one matched
        // for the requested family, and the only one compared here.
        if (engine->type() == QFontEngine::Multi)
            engine = static_cast<QFontEngineMulti*>(engine)->engine(0);
        // An exact path match, so another installed copy with the same family name fails this
        // check even when it draws the same glyphs.
        EXPECT_EQ(QString::fromUtf8(engine->faceId().filename), c.file) << c.family.toStdString();
    }
}

// The widths that decide layouts are measured in C++; they must be the widths QML draws.
TEST(Measuring, MeasuredWidthsAreTheWidthsQmlDraws) {
    test::Screen screen({.width = 800, .height = 600});
    QQmlComponent component(&screen.engine());
    // The empty URL gives the inline component no base location; the aliases let C++ reach each
    // Text item by property name.
    component.setData(QByteArrayLiteral(R"(
        import QtQuick
        import Tarvik.Theme
        Column {
            property alias labelLarge: a
            property alias bodySmall: b
            property alias header: c
            Text { id: a; font: Theme.labelLarge }
            Text { id: b; font: Theme.bodySmall }
            Text { id: c; font: Theme.tableHeader }
        })"),
                      QUrl());
    std::unique_ptr<QObject> column(component.create());
    ASSERT_TRUE(column) << component.errorString().toStdString();
    // Parenting into the window's content item puts the Text items into the scene alongside the
    // other drawn text.
    qobject_cast<QQuickItem*>(column.get())->setParentItem(screen.window().contentItem());

    // Each Text item is paired with the C++ style meant for the same theme font; the header item
    // is checked against bodySmall at weight 700.
    const struct {
        const char* item;
        TextStyle style;
    } styles[] = {
        {"labelLarge", typeRole(TypeRole::labelLarge)},
        {"bodySmall", typeRole(TypeRole::bodySmall)},
        {"header", typeRole(TypeRole::bodySmall).withWeight(700)},
    };
    // The samples cover Czech diacritics, no-break spaces before the currency, wide and narrow
    // letters, dates, signs and single digits, so a gap in kerning or per-glyph widths shows up.
    const QStringList texts{QStringLiteral(u"Nová objednávka"),
                            QStringLiteral(u"Přehled zboží"),
                            QStringLiteral(u"24. 12. 2024"),
                            QStringLiteral(u"123 456.78\u00A0Kč"),
                            QStringLiteral("WWW iii"),
                            QStringLiteral(u"Návštěva"),
                            QStringLiteral(u"jíž"),
                            QStringLiteral(u"fí"),
                            QStringLiteral(u"Č. výrobku ť"),
                            QStringLiteral("99+"),
                            QStringLiteral(u"111.11\u00A0Kč"),
                            QStringLiteral(u"888.88\u00A0Kč"),
                            QStringLiteral("-5 %"),
                            QStringLiteral("17. 11. 2019"),
                            QStringLiteral("7/1"),
                            QStringLiteral("1"),
                            QStringLiteral("4")};
    for (const auto& s : styles) {
        auto* text = column->property(s.item).value<QQuickItem*>();
        ASSERT_TRUE(text);
        // QFontInfo reports the family that was really matched, so a fallback font is caught
        // before any width is compared.
        EXPECT_EQ(QFontInfo(text->property("font").value<QFont>()).family(), QStringLiteral("Roboto"))
            << s.item;
        for (const QString& t : texts) {
            text->setProperty("text", t);
            // Reading implicitWidth right after setting the text gives the width that QML lays
            // this string out at.
            const double drawn = text->property("implicitWidth").toDouble();
            const double measured = fontMeasurer().width(t, s.style);
            // The widths must agree within a hundredth of a pixel, for every style and every
            // sample.
            EXPECT_NEAR(measured, drawn, 0.01) << s.item << " " << t.toStdString();
        }
    }
}
