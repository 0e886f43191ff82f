/*
 * Hooks the QML engine's warnings. Each reported error becomes a FrameworkError, the benign ones
 * are skipped, and every other one is journaled by its own spawned write.
 */
#include "ui/startup/framework_errors.h"

#include "app/spawn.h"
#include "core/db/db.h"
#include "core/remote/remote_errors.h"
#include "ui/theme/ui_log.h"

#include <QQmlEngine>
#include <QQmlError>

namespace ui {

namespace {

const QString kPrefix = QStringLiteral("frameworkError: ");

QCoro::Task<void> journal(QString text) {
    try {
        auto write = DB::pushIntoJournal(text);
        co_await std::move(write);
        qCDebug(lcUi).noquote() << kPrefix + QStringLiteral("written into the journal");
    } catch (...) {
        // A failure of any type during the write is only logged, so a failing journal never
        // surfaces from the hook.
        qCDebug(lcUi).noquote() << kPrefix + QStringLiteral("Failed to write to journal: ") +
                                       remote::errorText(std::current_exception());
    }
}

} // namespace

FrameworkError frameworkErrorOf(const QQmlError& error) {
    FrameworkError details{.exception = error.description(), .library = QStringLiteral("qml")};
    if (error.url().isValid())
        details.context = error.url().toString() + QLatin1Char(':') + QString::number(error.line());
    // The stack field holds the error's whole formatted text, not a call stack.
    details.stack = error.toString();
    return details;
}

void installFrameworkErrorHook(QQmlEngine& engine) {
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError>& errors) {
        for (const QQmlError& error : errors) {
            // The library is always "qml" here, so the keyboard-assert test, which needs a
            // "qt.qpa" prefix, never matches these errors.
            const FrameworkError details = frameworkErrorOf(error);
            if (isBenignFrameworkError(details))
                continue;
            app::spawn(journal(frameworkErrorText(details)), QStringLiteral("frameworkError"));
        }
    });
}

} // namespace ui
