/*
 * The coroutine flows behind the drawer's entries: each pushes a page or asks a dialog, awaits it,
 * and the settings entries then write the result through DB or the cubit. The cubit is held by
 * QPointer because it can be destroyed during a wait. editMinSleva and editLimit catch every
 * exception of their flow and turn it into an error bar and journal line through reportFailure.
 */
#include "ui/drawer/drawer_actions.h"

#include "app/app_cubit.h"
#include "core/db/db.h"
#include "core/misc/text.h"
#include "core/remote/remote.h"
#include "ui/card_editors/editor_support.h"
#include "ui/dialogs/to_limit_flow.h"
#include "ui/dialogs/value_dialog_requests.h"
#include "ui/navigation/editor_pages.h"
#include "ui/theme/ui_log.h"

namespace ui {

namespace {

// Option keys under which DB stores the lowest discount and the login name.
const QString kMinSleva = QStringLiteral("MinSleva");
const QString kUsername = QStringLiteral("Username");

// Adds the Remote::err2Msg text of the exception to the message and hands it, with the `where`
// label, to reportFailedWrite.
QCoro::Task<void> reportFailure(QPointer<AppCubit> cubit, std::exception_ptr failure, QString where,
                                QString what) {
    auto report = reportFailedWrite(cubit, failure, std::move(where),
                                    what + QLatin1Char(' ') + remote::Remote::err2Msg(failure));
    co_await std::move(report);
}

} // namespace

QString drawerVersionText(const QString& appVersion) {
    return QStringLiteral("verze: ") + appVersion;
}

QString minSlevaMessage(qint64 minSleva) {
    if (minSleva == 0)
        return QStringLiteral(u"Zdražení (záporná sleva) v objednávkách zakázáno.");
    // For example, -15 reads "Limit záporné slevy: -15% (max zdražení 15%)."
    return QStringLiteral(u"Limit záporné slevy: %1% (max zdražení %2%).").arg(minSleva).arg(-minSleva);
}

QCoro::Task<void> newKarta(Pages& pages, QPointer<AppCubit> cubit) {
    auto push = pages.push(route::newKarta);
    const std::optional<QVariant> popped = co_await std::move(push);
    // The result is decoded only for the log line; the reload below runs whatever it is.
    const std::optional<EditKartaResult> result = editKartaResultOf(popped);
    qCDebug(lcUi).noquote() << "drawer: new karta:" << toString(result);
    // The cubit may have been destroyed while the editor was open.
    if (!cubit)
        co_return;
    auto reload = cubit->reloadKarty();
    co_await std::move(reload);
}

QCoro::Task<void> openPage(Pages& pages, QString route) {
    auto push = pages.push(std::move(route));
    co_await std::move(push);
}

QCoro::Task<void> editLogin(Pages& pages) {
    auto read = DB::getOption(kUsername);
    const std::optional<QString> stored = co_await std::move(read);
    // With no stored name, the page opens on an empty field.
    const QString username = stored.value_or(QString());
    const QVariantMap args{{QStringLiteral("username"), username},
                           {QStringLiteral("title"), QStringLiteral(u"Upravit přihlašovací údaje")},
                           {QStringLiteral("editing"), true}};
    auto push = pages.push(route::editUsername, args);
    co_await std::move(push);
}

QCoro::Task<void> editMinSleva(Dialogs& dialogs, QPointer<AppCubit> cubit) {
    // The exception is kept, and the report is awaited after the handler because co_await is not
    // allowed inside a catch block.
    std::exception_ptr failure;
    try {
        auto read = DB::getOption(kMinSleva);
        const std::optional<QString> text = co_await std::move(read);
        // When parseInt gives nothing, the dialog starts at 0.
        const qint64 stored = misc::parseInt(text).value_or(0);
        auto ask = dialogMinSleva(dialogs, stored);
        const std::optional<qint64> picked = co_await std::move(ask);
        // A cancel or an unchanged value writes nothing and shows no bar.
        if (!picked || *picked == stored)
            co_return;
        auto write = DB::setOption(kMinSleva, QString::number(*picked));
        co_await std::move(write);
        // The write has already happened; only the bar depends on the cubit still existing.
        if (cubit)
            cubit->goodSnack(minSlevaMessage(*picked));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        auto report = reportFailure(cubit, failure, QStringLiteral("Drawer.minSleva"),
                                    QStringLiteral(u"Nastavení slevy se nepodařilo uložit."));
        co_await std::move(report);
    }
}

QCoro::Task<void> editLimit(Dialogs& dialogs, QPointer<AppCubit> cubit, QString jmeno) {
    // editTOLimit needs a reference, so without a cubit nothing is asked.
    if (!cubit)
        co_return;
    std::exception_ptr failure;
    try {
        auto flow = editTOLimit(dialogs, *cubit, jmeno);
        co_await std::move(flow);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        auto report = reportFailure(cubit, failure, QStringLiteral("Drawer.toLimit"),
                                    QStringLiteral(u"Limit %1 se nepodařilo uložit.").arg(jmeno));
        co_await std::move(report);
    }
}

} // namespace ui
