#include "ui/dialogs/shared_dialogs.h"

#include <QCoroTimer>
#include <chrono>

namespace ui {

QCoro::Task<void> simpleDialog(Dialogs& dialogs, QString message, QString title) {
    DialogRequest request{dialog_kind::simple,
                          {{QStringLiteral("title"), title}, {QStringLiteral("message"), message}}};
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
    if (!answer || !answer->canConvert<bool>())
        co_return std::nullopt;
    co_return answer->toBool();
}

QCoro::Task<ProgressDialog> startProgress(Dialogs& dialogs, QString text) {
    ProgressDialog dialog(dialogs, dialogs.openProgress(text));
    co_await QCoro::sleepFor(std::chrono::milliseconds(200));
    co_return std::move(dialog);
}

} // namespace ui
