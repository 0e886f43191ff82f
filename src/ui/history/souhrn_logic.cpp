/*
 * Loads and sends a goods summary. load parses the page's arguments into m_args and starts doLoad,
 * which stores the rows and the Souhrn; loading stays true until m_souhrn holds a value. send
 * exports the stored summary, and doSend hands it to the AppCubit with sending raised for the
 * whole call.
 */
#include "ui/history/souhrn_logic.h"

#include "app/app_cubit.h"
#include "app/historie_load.h"
#include "app/souhrn_export.h"
#include "app/spawn.h"
#include "ui/navigation/page_scope.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/theme/ui_log.h"

#include <QPointer>

namespace ui {

void SouhrnLogic::load(const QVariantMap& args) {
    app::guardEntry(QStringLiteral("SouhrnLogic.load"), [&] {
        const std::optional<SouhrnArgs> read = readSouhrnArgs(args);
        // Arguments that do not parse leave m_args as it was and the page loading, since no doLoad
        // starts.
        if (!read) {
            qCWarning(lcUi, "SouhrnLogic: the arguments do not read");
            return;
        }
        m_args = *read;
        emit changed();
        app::spawn(doLoad(m_args), QStringLiteral("SouhrnLogic.load"));
    });
}

QCoro::Task<void> SouhrnLogic::doLoad(SouhrnArgs args) {
    const PageGuard guard(this);
    auto read = app::loadSouhrn(args.ids, args.year, args.month, args.voJmeno, args.toJmeno);
    Souhrn souhrn = co_await std::move(read);
    if (!guard.alive())
        co_return;
    m_rows = vyrobkyRows(souhrn);
    m_souhrn.emplace(std::move(souhrn));
    emit changed();
}

void SouhrnLogic::send() {
    app::guardEntry(QStringLiteral("SouhrnLogic.send"), [&] {
        // Nothing is sent before the summary has loaded or while a send runs, so repeated presses
        // start only one send.
        if (m_sending || !m_souhrn)
            return;
        app::spawn(doSend(app::souhrnExport(*m_souhrn)), QStringLiteral("SouhrnLogic.send"));
    });
}

QCoro::Task<void> SouhrnLogic::doSend(remote::XmlRpcValue rows) {
    // The object may be destroyed during the await; the QPointer then reads null and the flag is
    // not touched.
    const QPointer<SouhrnLogic> self(this);
    const QPointer<AppCubit> cubit = appCubitOf(this);
    // Without an AppCubit, sending never turns on and nothing is sent.
    if (!cubit)
        co_return;
    m_sending = true;
    emit sendingChanged();
    auto send = cubit->sendSouhrn(std::move(rows));
    co_await std::move(send);
    if (!self)
        co_return;
    m_sending = false;
    emit sendingChanged();
}

} // namespace ui
