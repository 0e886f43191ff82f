/*
 * Tests the coroutine helpers that ask through dialogs and pages, and how they resume.
 * `ScriptedDialogs` answers from a queue and records requests. The real `DialogService` announces
 * each request through `requested` with an id and resumes the waiting coroutine on the first
 * `answer` or `dismiss` for that id. `CountLogic` turns an edit dialog or the plus and minus
 * buttons into a clamped `changed` signal and publishes nothing once its `PageScope` is closed.
 * `Navigator::push` ends with the result passed to `closed` for its id.
 */
#include "core/misc/qt_printers.h"
#include "support/coro.h"
#include "ui/dialogs/count_widget.h"
#include "ui/dialogs/dialog_service.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/dialogs/value_dialog_requests.h"
#include "ui/fakes/scripted_dialogs.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/page_scope.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// The argument order of `askYesNo` is the no label, the title, the yes label, then the text, as
// the request arguments checked below confirm.
QCoro::Task<std::optional<bool>> ask(Dialogs& dialogs) {
    co_return co_await askYesNo(dialogs, QStringLiteral("Ne, nechat"),
                                QStringLiteral(u"Odstranit objednávku?"), QStringLiteral("Ano, odstranit!"),
                                QStringLiteral(u"Skutečně chcete tuto objednávku odstranit?"));
}

} // namespace

TEST(DialogFlow, AskYesNoGivesTheButtonOrNothing) {
    test::ScriptedDialogs dialogs;
    dialogs.answer(true);
    dialogs.answer(false);
    dialogs.answer(std::nullopt); // pressed outside, or Escape
    // The queued answers map one to one: true, false, then `nullopt` for a dismissal.
    EXPECT_EQ(test::run(ask(dialogs)), std::optional<bool>(true));
    EXPECT_EQ(test::run(ask(dialogs)), std::optional<bool>(false));
    EXPECT_EQ(test::run(ask(dialogs)), std::nullopt);

    ASSERT_EQ(dialogs.requests.size(), 3);
    // Only the first request is inspected, since all three come from the same helper with the same
    // texts.
    const QVariantMap args = dialogs.requests.first().args;
    EXPECT_EQ(dialogs.requests.first().kind, dialog_kind::yesNo);
    EXPECT_EQ(args.value("title").toString(), QStringLiteral(u"Odstranit objednávku?"));
    EXPECT_EQ(args.value("yesLabel").toString(), QStringLiteral("Ano, odstranit!"));
    EXPECT_EQ(args.value("noLabel").toString(), QStringLiteral("Ne, nechat"));
}

// The handler answers synchronously, inside the `requested` emission and before the coroutine has
// suspended. The service must keep that first answer and ignore the later `answer` and `dismiss`
// for the same id.
TEST(DialogFlow, ServiceResumesFromTheEventLoopWithTheFirstAnswerOnly) {
    DialogService service;
    int requestId = 0;
    QObject::connect(&service, &DialogService::requested,
                     [&](int id, const QString& kind, const QVariantMap& args) {
                         requestId = id;
                         EXPECT_EQ(kind, dialog_kind::editNumber);
                         EXPECT_EQ(args.value("initial").toString(), QStringLiteral("5"));
                         // Answered while the request is still being made: the waiter must not miss it.
                         service.answer(id, QStringLiteral("3000000000"));
                         // This answer arrives after the first one for the same id, so it is
                         // dropped.
                         service.answer(id, QStringLiteral("1"));
                         service.dismiss(id);
                     });
    const std::optional<qint64> number = test::run(dialogEditNumber(
        service, QStringLiteral(u"Upravit Počet"), 5, QStringLiteral(u"Počet kusů výrobku")));
    // 3000000000 does not fit in a 32-bit int, so this also proves the number is read as `qint64`.
    EXPECT_EQ(number, std::optional<qint64>(3000000000));
    EXPECT_GT(requestId, 0);
    // An answer for a request that has already ended is ignored and must not resume anything.
    service.answer(requestId, QStringLiteral("2")); // long gone: ignored
}

// An empty number field and a number too big for 64 bits both give `nullopt`. An emptied text is a
// real empty answer, unlike cancelling. The slider's double -10.0 is read as the integer -10.
TEST(DialogFlow, ValueDialogsReadTheirAnswers) {
    test::ScriptedDialogs dialogs;
    dialogs.answer(QString());                     // an emptied number field
    // 25 nines exceed the `qint64` maximum, which has 19 digits.
    dialogs.answer(QString(25, QLatin1Char('9'))); // beyond 64 bits
    dialogs.answer(QString());                     // an emptied note
    dialogs.answer(std::nullopt);                  // "Zrušit" on the note
    dialogs.answer(QVariant(-10.0));               // a slider value as QML hands it over
    EXPECT_EQ(test::run(dialogEditNumber(dialogs, "t", 1, "l")), std::nullopt);
    EXPECT_EQ(test::run(dialogEditNumber(dialogs, "t", 1, "l")), std::nullopt);
    EXPECT_EQ(test::run(dialogEditText(dialogs, "t", "...", "note", "l")), std::optional<QString>(QString()));
    EXPECT_EQ(test::run(dialogEditText(dialogs, "t", "...", "note", "l")), std::nullopt);
    EXPECT_EQ(test::run(dialogMinSleva(dialogs, 0)), std::optional<qint64>(-10));
    // Request index 2 is the first text dialog; its initial text travels as `text`.
    EXPECT_EQ(dialogs.requests.at(2).args.value("text").toString(), QStringLiteral("note"));
}

// `startProgress` returns its handle only after about 200 ms. The check allows 190 ms for timer
// granularity, and dropping the handle closes the dialog.
TEST(DialogFlow, StartProgressHandsTheDialogOverAfter200Ms) {
    test::ScriptedDialogs dialogs;
    QElapsedTimer timer;
    timer.start();
    {
        // The handle lives only inside this block so its destruction can be observed right after.
        ProgressDialog progress = test::run(startProgress(dialogs, QStringLiteral(u"Odesílám…")));
        EXPECT_GE(timer.elapsed(), 190);
        EXPECT_EQ(dialogs.progressTexts, QStringList{QStringLiteral(u"Odesílám…")});
        EXPECT_EQ(dialogs.openProgressIds.size(), 1);
    }
    EXPECT_TRUE(dialogs.openProgressIds.isEmpty()); // closed when the handle went away
}

// Each step queues one answer and opens the editor once. Values above 9999 are reported as 9999,
// including one beyond 32 bits, while an empty field or a cancel reports nothing.
TEST(DialogFlow, CountWidgetClampsTheNumberInSixtyFourBits) {
    test::ScriptedDialogs dialogs;
    CountLogic count;
    count.setDialogs(&dialogs);
    count.setValue(3);
    QSignalSpy changed(&count, &CountLogic::changed);

    struct Step {
        std::optional<QVariant> answer;
        std::optional<int> reported;
    };
    const Step steps[] = {
        {QString("12000"), 9999},    {QString("3000000000"), 9999}, {QString("3"), 3}, // the same value too
        {QString(""), std::nullopt}, {std::nullopt, std::nullopt},
    };
    for (const Step& step : steps) {
        changed.clear();
        dialogs.answer(step.answer);
        count.edit();
        // The edit resumes from the event loop, so `changed` can only be checked after pending
        // events run.
        QCoreApplication::processEvents();
        if (step.reported) {
            ASSERT_EQ(changed.size(), 1);
            EXPECT_EQ(changed.first().first().toInt(), *step.reported);
        } else {
            EXPECT_TRUE(changed.isEmpty());
        }
    }
    // The first request shows the dialog's texts and the value set before editing, as a string.
    const ui::DialogRequest& request = dialogs.requests.constFirst();
    EXPECT_EQ(request.args.value("title").toString(), QStringLiteral(u"Upravit Počet"));
    EXPECT_EQ(request.args.value("label").toString(), QStringLiteral(u"Počet kusů výrobku"));
    EXPECT_EQ(request.args.value("initial").toString(), QStringLiteral("3"));
}

// Only two presses change anything: `minus` at 0 and `plus` at 9999 emit nothing. So the spy sees
// 0 + 1 = 1 and 9999 - 1 = 9998.
TEST(DialogFlow, CountWidgetButtons) {
    test::ScriptedDialogs dialogs;
    CountLogic count;
    count.setDialogs(&dialogs);
    QSignalSpy changed(&count, &CountLogic::changed);

    count.setValue(0);
    EXPECT_TRUE(count.plusEnabled());
    EXPECT_FALSE(count.minusEnabled());
    count.minus();
    count.plus();
    count.setValue(9999);
    EXPECT_FALSE(count.plusEnabled());
    EXPECT_TRUE(count.minusEnabled());
    count.plus();
    count.minus();
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(0).first().toInt(), 1);
    EXPECT_EQ(changed.at(1).first().toInt(), 9998);

    // Read-only: nothing works, and the count does not open.
    changed.clear();
    // With editing off, both buttons are disabled, presses emit nothing and `edit` opens no dialog
    // at all.
    count.setEditable(false);
    count.setValue(5);
    EXPECT_FALSE(count.plusEnabled());
    EXPECT_FALSE(count.minusEnabled());
    count.plus();
    count.minus();
    count.edit();
    QCoreApplication::processEvents();
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

// The page carries its `PageScope` in the `pageScope` property and owns the `CountLogic`. Closing
// the scope while the dialog waits must stop the answer from being published.
TEST(DialogFlow, ACoroutineWhosePageClosedWhileItWaitedPublishesNothing) {
    DialogService service;
    QObject page;
    auto* scope = new PageScope(&page);
    page.setProperty("pageScope", QVariant::fromValue(scope));
    auto* count = new CountLogic(&page);
    count->setDialogs(&service);
    QSignalSpy changed(count, &CountLogic::changed);
    int requestId = 0;
    // Records the id of each request so the test can answer it later.
    QObject::connect(&service, &DialogService::requested, [&](int id) { requestId = id; });

    count->edit();
    ASSERT_GT(requestId, 0);
    scope->close(); // the page left the stack; its items still exist
    service.answer(requestId, QStringLiteral("7"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(changed.isEmpty());

    // Destroyed altogether while waiting: no crash, nothing reported.
    auto* orphan = new CountLogic;
    orphan->setDialogs(&service);
    orphan->edit();
    // `requestId` was just updated by the handler for the orphan's own edit.
    const int orphanRequest = requestId;
    delete orphan;
    service.answer(orphanRequest, QStringLiteral("7"));
    QCoreApplication::processEvents();
}

// `push` emits `pushRequested` with an id and the route, then waits for `closed` with that id. The
// close is posted with `singleShot(0)` so that it arrives after the push has started waiting.
TEST(DialogFlow, NavigatorPushEndsWithThePageResult) {
    Navigator navigator;
    QList<int> ids;
    QObject::connect(&navigator, &Navigator::pushRequested, [&](int id, const QString& route) {
        ids.append(id);
        EXPECT_EQ(route, route::nastaveniVzhledu);
        QTimer::singleShot(0, &navigator, [&navigator, id] { navigator.closed(id, 42, true); });
    });
    EXPECT_EQ(test::run(navigator.push(route::nastaveniVzhledu)), std::optional<QVariant>(42));

    // Drops the first handler so the second scenario installs its own.
    QObject::disconnect(&navigator, nullptr, nullptr, nullptr);
    QObject::connect(&navigator, &Navigator::pushRequested, [&](int id) {
        QTimer::singleShot(0, &navigator, [&navigator, id] { navigator.closed(id, QVariant(), false); });
    });
    // A `closed` call whose third argument is false ends the push with `nullopt` instead of the
    // passed value.
    EXPECT_EQ(test::run(navigator.push(route::nastaveniVzhledu)), std::nullopt); // left by going back
}
