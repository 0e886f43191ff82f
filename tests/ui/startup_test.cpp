// The start-up's rules that need no screen: the portrait rule, the harmless toolkit errors and the
// hook that journals the others.
#include "app/benign_errors.h"
#include "app_fixture.h"
#include "ui/startup/benign_errors.h"
#include "ui/startup/framework_errors.h"
#include "ui/startup/portrait_lock.h"

#include <QQmlEngine>
#include <QQmlError>
#include <gtest/gtest.h>

namespace {

// Each case gives a device pixel ratio and a physical size, and the physical shortest side divided
// by the ratio decides. For example, 1198 / 2 = 599 locks, while 2400x1200 at ratio 2 gives
// exactly 600 and stays free, so 600 itself is not below the bound.
TEST(PortraitLock, ScreensWithAShortestSideBelow600LogicalPixelsAreLocked) {
    const struct {
        double ratio;
        QSizeF physical;
        ui::PortraitStep expected;
    } cases[] = {
        {1, {599, 900}, ui::PortraitStep::Lock},
        {1, {600, 900}, ui::PortraitStep::Free},
        {2, {1198, 2400}, ui::PortraitStep::Lock},
        {2, {2400, 1200}, ui::PortraitStep::Free},
    };
    for (const auto& c : cases) {
        // portraitStep takes this counter as a mutable int, and the next test shows it counting
        // frames across calls, so each case starts from zero and is judged by its size alone.
        int unsized = 0;
        EXPECT_EQ(ui::portraitStep(ui::ViewMetrics{c.ratio, c.physical}, unsized), c.expected)
            << c.physical.width();
    }
}

// Frames 1 to kPortraitFrames - 1 have no metrics and only wait while the shared counter grows.
// The call that reaches kPortraitFrames locks even though its metrics are a landscape 1920x1080 at
// ratio 0.
TEST(PortraitLock, AViewThatNeverGetsASizeIsLockedAtThe60thFrame) {
    int unsized = 0;
    for (int frame = 1; frame < ui::kPortraitFrames; ++frame)
        ASSERT_EQ(ui::portraitStep(std::nullopt, unsized), ui::PortraitStep::Wait) << frame;
    EXPECT_EQ(ui::portraitStep(ui::ViewMetrics{0, {1920, 1080}}, unsized), ui::PortraitStep::Lock);
    // A counter well short of the limit, with real metrics, falls back to the size rule: 1080
    // logical pixels is not below 600, so Free.
    int later = 10;
    EXPECT_EQ(ui::portraitStep(ui::ViewMetrics{1, {1920, 1080}}, later), ui::PortraitStep::Free);
}

// Benign depends on text, library and context together. The xkb text counts only from
// qt.qpa.xkeyboard, and a null-property TypeError counts only from the Material ToolTip or the
// tour overlay. Any other error in that same overlay file is not benign.
TEST(BenignErrors, OnlyTheThreeKnownRacesAreHarmless) {
    const struct {
        const char* name;
        ui::FrameworkError error;
        bool benign;
    } cases[] = {
        {"keyboard assertion of the platform layer",
         {.exception = "xkb: key event for a key that is not recorded as pressed",
          .library = "qt.qpa.xkeyboard"},
         true},
        {"the same text from QML",
         {.exception = "xkb: key not recorded as pressed", .library = "qml"},
         false},
        {"tooltip not laid out",
         {.exception = "TypeError: Cannot read property 'width' of null",
          .library = "qml",
          .context = "qrc:/qt-project.org/imports/QtQuick/Controls/Material/ToolTip.qml:40"},
         true},
        {"the tour's control gone",
         {.exception = "TypeError: Cannot read property 'x' of null",
          .library = "qml",
          .context = "qrc:/Tarvik/Tour/TourOverlay.qml:18"},
         true},
        {"a null check elsewhere",
         {.exception = "TypeError: Cannot read property 'x' of null",
          .library = "qml",
          .context = "qrc:/Tarvik/Root/HomePage.qml:18"},
         false},
        {"another error of the tour",
         {.exception = "ReferenceError: foo is not defined",
          .library = "qml",
          .context = "qrc:/Tarvik/Tour/TourOverlay.qml:3"},
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::isBenignFrameworkError(c.error), c.benign) << c.name;
    // The app-side check looks at the text alone: it accepts other wording of the xkb assertion
    // and rejects unrelated text.
    EXPECT_TRUE(
        app::isBenignKeyboardAssertText("xkb: key event does not match the keys recorded as pressed"));
    EXPECT_FALSE(app::isBenignKeyboardAssertText("Nelze uložit kartu"));
}

// A database fixture, because the hook writes to the bug journal and the test reads that journal
// back.
class FrameworkHook : public test::DbTest {};

TEST_F(FrameworkHook, JournalsWhatTheEngineReportsButTheHarmlessRaces) {
    QQmlEngine engine;
    ui::installFrameworkErrorHook(engine);
    QQmlError harmless;
    harmless.setDescription(QStringLiteral("TypeError: Cannot read property 'x' of null"));
    harmless.setUrl(QUrl(QStringLiteral("qrc:/Tarvik/Tour/TourOverlay.qml")));
    harmless.setLine(18);
    QQmlError real;
    real.setDescription(QStringLiteral("ReferenceError: karta is not defined"));
    real.setUrl(QUrl(QStringLiteral("qrc:/Tarvik/Root/HomePage.qml")));
    real.setLine(7);
    // One emission carries both a harmless race and a real error; only the real one should reach
    // the journal.
    emit engine.warnings({harmless, real});
    QQmlError nowhere;
    nowhere.setDescription(QStringLiteral("Error: nothing known"));
    emit engine.warnings({nowhere});
    // settle runs pending work so that the hook's journal writes are done before the rows are
    // read.
    test::settle();

    QStringList messages;
    for (const db::JournalRow& row : test::run(DB::getBugJournalRows()))
        messages << row.msg;
    // Two rows are expected: the ReferenceError from the first emission and the url-less error
    // from the second. The harmless race is dropped.
    ASSERT_EQ(messages.size(), 2);
    // A row ends with a fixed block: exception, library, context as url:line, and then the
    // engine's own QQmlError::toString text after StackTrace.
    EXPECT_TRUE(
        messages[0].endsWith("Qt Quick Framework Error:\nException: ReferenceError: karta is not defined\n"
                             "Library: qml\nContext: qrc:/Tarvik/Root/HomePage.qml:7\nStackTrace:\n" +
                             real.toString()))
        << messages[0].toStdString();
    // An error with no url gets the context "none" in its row.
    EXPECT_TRUE(messages[1].contains("\nContext: none\n"));
}

} // namespace
