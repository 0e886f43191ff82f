// AppCubit: the exports sent to the server (orders, goods summary, monthly report).
#include "app/app_cubit.h"

#include "app/app_log.h"
#include "app/net_error.h"
#include "app/objednavka_export.h"
#include "app/spawn.h"
#include "core/db/db.h"

#include <QPointer>

// Returns true only when the call succeeded and the cubit still exists. On failure the error is
// described for the method, journalled when describeSendError provides a journal text, and shown
// as a snack, using timeoutMessage instead only for timeouts when one is given.
QCoro::Task<bool> AppCubit::sendExport(QString method, QString member, remote::XmlRpcValue value,
                                       std::optional<QString> timeoutMessage) {
    const QPointer<AppCubit> alive(this);
    remote::XmlRpcStruct params;
    params.insert(member, std::move(value));
    params.insert(QStringLiteral("Tarvik2Version"), m_state.appVersion);
    remote::Credentials credentials = m_state.credentials();
    // The server pointer is copied so that it outlives the await even if the member changes.
    const std::shared_ptr<AppServer> server = m_server;
    std::exception_ptr failure;
    try {
        auto call = server->sendExport(std::move(credentials), method, std::move(params));
        co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return false;
    if (!failure)
        co_return true;
    const app::NetError error = app::describeSendError(failure, method);
    if (error.journal)
        app::spawn(DB::pushIntoJournal(*error.journal), QStringLiteral("AppCubit.") + method);
    errSnack(timeoutMessage && app::isTimeout(failure) ? *timeoutMessage : error.message);
    co_return false;
}

QCoro::Task<void> AppCubit::sendObjeds(QList<db::ObjednavkaExport> exports,
                                       std::function<QCoro::Task<void>()> onDone) {
    const QPointer<AppCubit> alive(this);
    qCDebug(app::lcApp).noquote() << QStringLiteral("sending objednavky %1").arg(exports.size());
    // The exports are converted once to XML-RPC; the same value is logged and then moved into the
    // call.
    remote::XmlRpcValue orders = app::toXmlRpc(exports);
    qCDebug(app::lcApp).noquote() << QStringLiteral("exports: ") + orders.toString();
    // The server may have taken orders whose answer did not come in time: sending them again could
    // mail them twice.
    auto send =
        sendExport(QStringLiteral("confirm_OBJED"), QStringLiteral("Objednavky"), std::move(orders),
                   QStringLiteral("Server neodpověděl včas, a tak nevíme, zda objednávky přijal. "
                                  "Než je odešlete znovu, zkontrolujte prosím, zda Vám přišly mailem."));
    const bool sent = co_await std::move(send);
    // A failed send has already shown its snack in sendExport, so this returns without confirming
    // anything locally.
    if (!alive || !sent)
        co_return;
    // Success is reported only once the sent orders are confirmed here too.
    std::exception_ptr failure;
    try {
        if (onDone) {
            auto confirm = onDone();
            co_await std::move(confirm);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    // A failed local confirmation after a successful send is journalled and reported without
    // sending again, and the user is asked to mark the orders with the Potvrdit button.
    if (failure) {
        const QString text = remote::errorText(failure);
        qCDebug(app::lcApp).noquote() << QStringLiteral("sendObjeds: sent, but not confirmed here: ") + text;
        app::spawn(DB::pushIntoJournal(QStringLiteral("sendObjeds: the orders were sent, but confirming them "
                                                      "failed:\n") +
                                       text),
                   QStringLiteral("AppCubit.sendObjeds"));
        errSnack(QStringLiteral("Objednávky byly odeslány, ale nepodařilo se je označit jako odeslané. "
                                "Označte je prosím tlačítkem Potvrdit."));
        co_return;
    }
    goodSnack(QStringLiteral("Úspěšně odesláno!"));
}

QCoro::Task<void> AppCubit::sendSouhrn(remote::XmlRpcValue rows) {
    const QPointer<AppCubit> alive(this);
    qCDebug(app::lcApp).noquote() << "sendSouhrn";
    // No timeout message is passed here, so a timeout shows the general error text from
    // describeSendError.
    auto send = sendExport(QStringLiteral("generate_souhrn_unpickled"), QStringLiteral("SouhrnDataUnpickled"),
                           std::move(rows));
    const bool sent = co_await std::move(send);
    if (alive && sent)
        goodSnack(QStringLiteral("Souhrn zboží úspěšně odeslán. Do několika minut Vám přijde na mail."));
}

QCoro::Task<void> AppCubit::sendVykaz(remote::XmlRpcValue rows) {
    const QPointer<AppCubit> alive(this);
    qCDebug(app::lcApp).noquote() << "sendVykaz";
    // Like sendSouhrn, this uses the general error text for timeouts as well.
    auto send = sendExport(QStringLiteral("generate_vypis_unpickled"), QStringLiteral("VypisDataV2Unpickled"),
                           std::move(rows));
    const bool sent = co_await std::move(send);
    if (alive && sent)
        goodSnack(QStringLiteral("Výkaz úspěšně odeslán. Do několika minut Vám přijde na mail."));
}
