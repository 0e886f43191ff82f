/*
 * Common dialogs built on Dialogs: a message, a yes/no question, a progress dialog opened with a
 * short wait, and the question asked before leaving an editor with unsaved changes. Each builds a
 * request whose texts sit under the keys the QML host reads, and interprets the answer.
 */
#include "ui/dialogs/shared_dialogs.h"

#include "app/spawn.h"
#include "ui/navigation/page_scope.h"

#include <QCoroTimer>
#include <QTimer>

#include <chrono>

namespace ui {

QCoro::Task<void> simpleDialog(Dialogs& dialogs, QString message, QString title, QString button) {
    DialogRequest request{dialog_kind::simple,
                          {{QStringLiteral("title"), title},
                           {QStringLiteral("message"), message},
                           {QStringLiteral("button"), button}}};
    // The answer is ignored; the task ends however the dialog closes.
    co_await dialogs.ask(std::move(request));
}

QCoro::Task<std::optional<bool>> askYesNo(Dialogs& dialogs, QString noLabel, QString title, QString yesLabel,
                                          QString body) {
    DialogRequest request{dialog_kind::yesNo,
                          {{QStringLiteral("title"), title},
                           {QStringLiteral("body"), body},
                           {QStringLiteral("yesLabel"), yesLabel},
                           {QStringLiteral("noLabel"), noLabel}}};
    const std::optional<QVariant> answer = co_await dialogs.ask(std::move(request));
    // An answer that cannot be read as a bool counts as no answer.
    if (!answer || !answer->canConvert<bool>())
        co_return std::nullopt;
    co_return answer->toBool();
}

QCoro::Task<ProgressDialog> startProgress(Dialogs& dialogs, QString text) {
    // The dialog is opened at once, but the task ends only 200 ms later, handing back a
    // ProgressDialog that holds its id.
    ProgressDialog dialog(dialogs, dialogs.openProgress(text));
    // A precise timer: a coarse one may fire up to 5 % early.
    QTimer shown;
    shown.setTimerType(Qt::PreciseTimer);
    shown.setSingleShot(true);
    shown.start(std::chrono::milliseconds(200));
    const auto timeout = qCoro(shown);
    co_await timeout.waitForTimeout();
    co_return std::move(dialog);
}

namespace {

QCoro::Task<void> leaveQuestion(QPointer<QObject> editor, Dialogs* dialogs, bool* asking, QString title,
                                QString message, std::function<void(bool)> answered) {
    // The editor may be destroyed while the question is open.
    const PageGuard guard(editor);
    *asking = true;
    auto ask = askYesNo(*dialogs, QStringLiteral(u"Ne, neodcházet."), std::move(title),
                        QStringLiteral(u"Ano, zahodit změny & odejít!"), std::move(message));
    const std::optional<bool> answer = co_await std::move(ask);
    // With the editor gone, neither the asking flag nor the callback is touched.
    if (!guard.alive())
        co_return;
    *asking = false;
    // A dismissed question (nothing) counts as staying; only a yes leaves.
    answered(answer == true);
}

} // namespace

void askLeaveEditor(QObject* editor, Dialogs& dialogs, bool* asking, QString title, QString message,
                    std::function<void(bool leave)> answered, QString where) {
    // While one question is open, another request sharing the same flag is ignored.
    if (*asking)
        return;
    app::spawn(
        leaveQuestion(editor, &dialogs, asking, std::move(title), std::move(message), std::move(answered)),
        std::move(where));
}

} // namespace ui
