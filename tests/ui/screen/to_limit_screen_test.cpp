/*
 * Opens the TO limit dialog through the dialog service and checks its field, its live line and the
 * answer it returns. The first round opens with 100000, expects that value selected in a focused
 * field, types over it and accepts with Return, getting the typed digits back. The second round,
 * in the dark theme and a phone-sized window, opens with 0, which shows an empty field. It types a
 * value too large for the dialog, checks that OK is off, then switches the limit off and accepts,
 * getting an empty string.
 */
#include "ui/dialogs/dialog_service.h"
#include "ui/dialogs/value_dialog_requests.h"
#include "ui/screen/screen.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

using namespace ui;
using test::Awaited;

TEST(TOLimitScreen, TypedLimitLiveLineAndTheRefusedOverflow) {
    test::Screen screen;
    const auto text = [&](const char* name) {
        QQuickItem* i = screen.waitFor(QString::fromUtf8(name));
        return i ? i->property("text").toString() : QStringLiteral("<none>");
    };
    // The live line groups thousands with a no-break space, so the expected texts are built around
    // this character.
    const QString nbsp(QChar(0x00A0));
    {
        // Awaited wraps the dialog's call, so the test can keep driving the screen and read
        // result() once the dialog has answered.
        Awaited<std::optional<QString>> answer(
            dialogTOLimit(screen.dialogs(), QStringLiteral("TO RDNX"), 100000));
        QQuickItem* field = screen.waitFor(QStringLiteral("toLimitField"));
        ASSERT_TRUE(field);
        EXPECT_TRUE(screen.waitUntil([&] {
            return field->hasActiveFocus() && field->property("selectedText").toString() == u"100000";
        }));
        EXPECT_EQ(text("toLimitLine"),
                  QStringLiteral("Limit: 100") + nbsp + QStringLiteral(u"000 Kč za rok."));
        screen.type(QStringLiteral("150x000")); // replaces the selection; the letter is refused
        EXPECT_EQ(text("toLimitLine"),
                  QStringLiteral("Limit: 150") + nbsp + QStringLiteral(u"000 Kč za rok."));
        EXPECT_TRUE(screen.unnamedControls().isEmpty()) << screen.unnamedControls().join(", ").toStdString();
        screen.settle();
        screen.screenshot("dialog_to_limit_light");
        screen.key(Qt::Key_Return); // the main button
        EXPECT_EQ(answer.result(), std::optional<QString>(QStringLiteral("150000")));
    }
    {
        // The dark theme and the narrow size stay in place for the rest of this test.
        screen.setAppTheme(1);
        screen.resize(360, 640);
        Awaited<std::optional<QString>> answer(dialogTOLimit(screen.dialogs(), QStringLiteral("TO RDNX"), 0));
        QQuickItem* field = screen.waitFor(QStringLiteral("toLimitField"));
        ASSERT_TRUE(field);
        EXPECT_TRUE(screen.waitUntil([&] { return field->hasActiveFocus(); }));
        EXPECT_EQ(field->property("text").toString(), QString()); // no limit: an empty field
        EXPECT_EQ(text("toLimitLine"), QStringLiteral(u"Limit vypnutý."));
        screen.type(QStringLiteral("92233720368547759")); // its hundredths would not fit
        EXPECT_EQ(text("toLimitLine"), QStringLiteral(u"Limit je příliš velký."));
        EXPECT_FALSE(screen.waitFor(QStringLiteral("dialogOk"))->isEnabled());
        QTest::qWait(300); // the label's float
        screen.settle();
        screen.screenshot("dialog_to_limit_dark_narrow");
        screen.key(Qt::Key_Return); // OK is off: nothing happens
        screen.click(screen.waitFor(QStringLiteral("toLimitOff")));
        EXPECT_EQ(field->property("text").toString(), QString());
        EXPECT_EQ(text("toLimitLine"), QStringLiteral(u"Limit vypnutý."));
        screen.click(screen.waitFor(QStringLiteral("dialogOk")));
        EXPECT_EQ(answer.result(), std::optional<QString>(QString()));
    }
}
