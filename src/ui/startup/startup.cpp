/*
 * Starts the program's screens on a given engine and window. It places the window and keeps trying
 * to open the database, offering the database-failure screen after each failure. Then it builds
 * the state holder, its shell and the order editor, and shows the window once the first card list
 * has arrived or a second has passed. The constructor registers the server for emergency reports
 * and the destructor unregisters it; m_cubit and m_orderEditor exist only once run has got past
 * the database.
 */
#include "ui/startup/startup.h"

#include "app/app_cubit.h"
#include "app/root_error.h"
#include "core/db/db.h"
#include "core/db/open_failure.h"
#include "core/engine/bugreport.h"
#include "core/misc/clock.h"
#include "core/remote/channel.h"
#include "core/remote/remote_errors.h"
#include "ui/db_failure/db_failure_logic.h"
#include "ui/dialogs/dialog_service.h"
#include "ui/navigation/navigator.h"
#include "ui/order_editor/program_order_editor.h"
#include "ui/startup/framework_errors.h"
#include "ui/startup/portrait_lock.h"
#include "ui/startup/program_shell.h"
#include "ui/startup/window_setup.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/theme/ui_log.h"
#include "ui/tour/tour_scope.h"

#include <QDebug>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <QCoroSignal>

#include <optional>

namespace ui {

namespace {

using namespace std::chrono_literals;

// Used both as the latest moment to show the window and as the timeout of the wait for the first
// card list.
constexpr std::chrono::milliseconds kShowWindowAtLatest = 1s;

// Until the holder has its first card list, or at most until the window shows anyway.
QCoro::Task<void> cardsLoaded(AppCubit& cubit) {
    // Returns at once when the holder already has its cards.
    if (cubit.state().allKarty)
        co_return;
    auto loaded = qCoro(&cubit, &AppCubit::allKartyChanged, kShowWindowAtLatest);
    co_await std::move(loaded);
}

} // namespace

Startup::Startup(remote::Channel channel, std::shared_ptr<app::Timers> timers)
    : m_channel(std::move(channel))
    , m_server(AppServer::program(m_channel))
    , m_timers(std::move(timers)) {
    app::useEmergencyServer(m_server);
}

Startup::~Startup() {
    // Clears the global order editor only while it is still this one, so an editor set elsewhere
    // stays.
    if (m_orderEditor && orderEditor() == m_orderEditor.get())
        setOrderEditor(nullptr);
    app::useEmergencyServer(nullptr);
}

QCoro::Task<void> Startup::run(QQmlEngine& engine, QQuickWindow& window, bool placeWindow) {
    const QPointer<QQuickWindow> shownWindow(&window);
    const std::shared_ptr<AppEngine> syncEngine = AppEngine::program(m_channel);
    const std::shared_ptr<AppServer> server = m_server;
    DB::checkSqliteLibrary();
    if (placeWindow) {
        // Hidden until its first frame can show the root screen; a start that takes longer (the
        // journal's upload waits for the server) shows the window at the latest after a second.
        setupWindow(window);
        // The timer belongs to the window, so it never fires after the window is destroyed.
        QTimer::singleShot(kShowWindowAtLatest, &window, [shown = &window] { showWindow(*shown); });
    }
    ensureEmbeddedShowcaseScope();
    installFrameworkErrorHook(engine);
    // The operation-log store writes its conflict lines into the journal itself.

    std::optional<AppState> initial;
    // Only db::DbError is caught; any other exception ends run. Each failure shows the failure
    // screen, and then the open is tried again.
    while (!initial) {
        std::exception_ptr failure;
        try {
            auto open = openDatabase(syncEngine);
            initial = co_await std::move(open);
        } catch (const db::DbError&) {
            failure = std::current_exception();
        }
        // The window can be destroyed during the await; in that case the start-up stops without a
        // holder.
        if (!shownWindow)
            co_return;
        if (failure) {
            // Shown at once, so the failure screen is visible without waiting for the timer.
            if (placeWindow)
                showWindow(window);
            auto offer = offerWaysOn(window, failure);
            co_await std::move(offer);
            if (!shownWindow)
                co_return;
        }
    }
    m_cubit = std::make_unique<AppCubit>(std::move(*initial), syncEngine, server, m_timers);
    m_shell = std::make_shared<ProgramShell>(
        engine.singletonInstance<DialogService*>(qmlTypeId("Tarvik.Dialogs", 1, 0, "DialogService")));
    m_cubit->setShell(m_shell);
    installAppCubit(engine, *m_cubit);
    const QPointer<Navigator> navigator =
        engine.singletonInstance<Navigator*>(qmlTypeId("Tarvik.Navigation", 1, 0, "Navigator"));
    // The editor reaches the navigator through a guarded pointer, so it gets null once the
    // navigator is gone.
    m_orderEditor = std::make_unique<ProgramOrderEditor>([navigator]() -> Pages* { return navigator.data(); },
                                                         m_cubit.get());
    setOrderEditor(m_orderEditor.get());
    window.setProperty("rootMode", true);
    lockPhonesToPortrait(window);
    if (placeWindow) {
        // The database thread has read the cards while the root screen was built: the first frame
        // shows them.
        auto cards = cardsLoaded(*m_cubit);
        co_await std::move(cards);
        if (shownWindow)
            showWindow(window);
    }
}

QCoro::Task<AppState> Startup::openDatabase(std::shared_ptr<AppEngine> syncEngine) {
    {
        // DB::_database() is called before currentDatabase() is read for the upload. The upload
        // object ends with this block, before the initial state is loaded.
        DB::_database();
        engine::BugreportUpload upload(DB::currentDatabase(), m_channel, misc::clock());
        auto send = upload.handleBugreport();
        co_await std::move(send);
    }
    auto load = AppCubit::initial(syncEngine);
    co_return co_await std::move(load);
}

QCoro::Task<void> Startup::offerWaysOn(QQuickWindow& window, std::exception_ptr error) {
    const QPointer<QQuickWindow> shownWindow(&window);
    const QString path = DB::_database().path();
    db::OpenFailure failure;
    try {
        std::rethrow_exception(error);
    } catch (const db::DbError& e) {
        // The error is rethrown only to read it as a db::DbError and classify it together with the
        // database path.
        failure = db::classifyOpenFailure(path, e);
    }
    qCWarning(lcUi).noquote() << QStringLiteral("startup: the database cannot be used: ") + failure.detail;
    // Into the journal when it can be written, else sent to the server once per distinct error.
    app::reportRootError(error, QStringLiteral("initializeAndRun"));
    // Created once and reused on later failures; the window receives it as its dbFailure property.
    if (!m_dbFailure)
        m_dbFailure = std::make_unique<DbFailureLogic>();
    m_dbFailure->show(failure);
    window.setProperty("dbFailure", QVariant::fromValue<QObject*>(m_dbFailure.get()));
    for (;;) {
        auto chosen = qCoro(m_dbFailure.get(), &DbFailureLogic::chosen);
        const DbFailureLogic::Choice choice = co_await std::move(chosen);
        if (!shownWindow)
            co_return;
        // After the reopen, the caller's loop tries to open the database again.
        if (choice == DbFailureLogic::Choice::TryAgain) {
            co_await DB::_database().reopen();
            co_return;
        }
        bool moved = false;
        std::exception_ptr moveFailure;
        try {
            auto move = DB::startOver();
            const QString aside = co_await std::move(move);
            moved = true;
            // Noted before the journal's upload, which the start-up then makes.
            auto note =
                DB::pushIntoJournal(QStringLiteral("startup: the damaged database was moved to %1 (%2)")
                                        .arg(aside, failure.detail));
            co_await std::move(note);
        } catch (...) {
            moveFailure = std::current_exception();
        }
        // Once the file has been moved, a failed journal note is reported but does not keep the
        // user on this screen, and the start-up carries on.
        if (moved) {
            if (moveFailure)
                app::reportRootError(moveFailure, QStringLiteral("startup.startOver"));
            co_return;
        }
        // The move itself failed, so its error is reported and shown, and the loop waits for
        // another choice.
        if (!shownWindow)
            co_return;
        app::reportRootError(moveFailure, QStringLiteral("startup.startOver"));
        m_dbFailure->showActionError(QStringLiteral("Soubor se nepodařilo přesunout stranou: ") +
                                     remote::errorText(moveFailure));
    }
}

} // namespace ui
