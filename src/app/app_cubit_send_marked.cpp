// AppCubit: the send tab's actions on the marked orders.
#include "app/app_cubit.h"

#include "app/app_log.h"
#include "app/objednavka_export.h"
#include "app/root_error.h"
#include "app/spawn.h"
#include "core/db/db.h"

#include <QPointer>

namespace {

// Clears the busy flag however the send ends; a holder already gone is left alone.
class BusyFlag {
public:
    // The flag is a reference to a member of the cubit. It is set at construction, and the
    // destructor clears it only while the owner still exists, because otherwise the reference
    // would point into a destroyed object.
    BusyFlag(QPointer<AppCubit> owner, bool& flag)
        : m_owner(std::move(owner))
        , m_flag(flag) {
        m_flag = true;
    }
    ~BusyFlag() {
        if (m_owner)
            m_flag = false;
    }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    QPointer<AppCubit> m_owner;
    bool& m_flag;
};

// The ids keep the order of the selected orders, and the list is reserved to their count.
QList<qint64> idsOf(const QList<Objednavka>& objednavky) {
    QList<qint64> ids;
    ids.reserve(objednavky.size());
    for (const Objednavka& o : objednavky)
        ids.append(o.id_objed());
    return ids;
}

} // namespace

QCoro::Task<void> AppCubit::sendSelectedObjeds() {
    const QPointer<AppCubit> alive(this);
    // Sending and confirming share m_sendingObjeds, so either of them returns at once while the
    // other, or a second copy of itself, is still running.
    if (m_sendingObjeds)
        co_return;
    const QList<qint64> ids = idsOf(m_state.selectedObjeds());
    if (ids.isEmpty())
        co_return;
    // The flag is set only after the empty-selection check, so an empty selection never blocks a
    // later send.
    const BusyFlag busy(alive, m_sendingObjeds);
    qCDebug(app::lcApp).noquote() << QStringLiteral("sendSelectedObjeds: %1 orders").arg(ids.size());

    // Closed when the coroutine ends, however it ends.
    std::unique_ptr<AppShell::Progress> progress;
    if (const std::shared_ptr<AppShell> shell = m_shell) {
        auto open = shell->startProgress(QStringLiteral("Odesílám objednávky!"));
        progress = co_await std::move(open);
    }
    if (!alive)
        co_return;
    // The send waits for a pass from m_lane before reading the database. The pass is held in a
    // local until the coroutine ends.
    const SyncLane::Pass pass = co_await m_lane.enter();
    if (!alive)
        co_return;

    std::exception_ptr failure;
    try {
        // prepareSend runs through DB::run with a copy of the ids. It returns the ids still
        // eligible together with their exports, and this list can be shorter than the selection.
        auto work = [ids](db::Sql& sql) { return app::prepareSend(sql, ids); };
        auto read = DB::run(std::move(work));
        const app::PreparedSend prepared = co_await std::move(read);
        if (!alive)
            co_return;
        if (prepared.ids.isEmpty()) {
            // Confirmed or deleted meanwhile, on this device or by a pull.
            app::spawn(reloadUnsent(), QStringLiteral("AppCubit.reloadUnsent"));
            co_return;
        }
        const QList<qint64> sentIds = prepared.ids;
        // The confirmation runs only after the server has accepted the send. It checks the
        // QPointer again because the cubit may be gone by then, and it confirms only the ids that
        // were actually sent.
        auto confirm = [alive, sentIds]() -> QCoro::Task<void> {
            if (alive) {
                auto done = alive->confirmObjeds(sentIds);
                co_await std::move(done);
            }
        };
        auto send = sendObjeds(prepared.exports, std::move(confirm));
        co_await std::move(send);
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure is reported and shown only while the cubit exists; the busy flag is cleared by its
    // destructor in both cases.
    if (failure && alive) {
        app::reportRootError(failure, QStringLiteral("AppCubit.sendSelectedObjeds"));
        errSnack(remote::Remote::err2Msg(failure));
    }
}

QCoro::Task<void> AppCubit::confirmSelectedObjeds() {
    const QPointer<AppCubit> alive(this);
    if (m_sendingObjeds)
        co_return;
    const QList<qint64> ids = idsOf(m_state.selectedObjeds());
    qCDebug(app::lcApp).noquote() << QStringLiteral("confirm %1 orders").arg(ids.size());
    if (ids.isEmpty())
        co_return;
    const BusyFlag busy(alive, m_sendingObjeds);
    std::exception_ptr failure;
    try {
        auto done = confirmObjeds(ids);
        co_await std::move(done);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && alive) {
        app::reportRootError(failure, QStringLiteral("AppCubit.confirmSelectedObjeds"));
        errSnack(remote::Remote::err2Msg(failure));
    }
}

// The write is awaited with no catch, so its failure reaches the caller: sendObjeds turns it into
// a journal entry, and confirmSelectedObjeds turns it into a snack.
QCoro::Task<void> AppCubit::confirmObjeds(QList<qint64> ids) {
    const QPointer<AppCubit> alive(this);
    auto write = DB::objednavkaStavBatch(std::move(ids));
    co_await std::move(write);
    if (!alive)
        co_return;
    // Besides the report and the unsent list, every shown card follows the panels' reload: none may
    // go on offering a confirmed order as unsent.
    app::spawn(reloadPanely(), QStringLiteral("AppCubit.reloadPanely"));
}

void AppCubit::startSendSelectedObjeds() {
    app::spawn(sendSelectedObjeds(), QStringLiteral("AppCubit.sendSelectedObjeds"));
}

void AppCubit::startConfirmSelectedObjeds() {
    app::spawn(confirmSelectedObjeds(), QStringLiteral("AppCubit.confirmSelectedObjeds"));
}
