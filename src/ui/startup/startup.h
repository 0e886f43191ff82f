#pragma once

#include "app/app_state.h"
#include "app/timers.h"
#include "core/remote/channel.h"

#include <QCoroTask>

#include <exception>
#include <memory>

class AppCubit;
class AppEngine;
class AppServer;
class QQmlEngine;
class QQuickWindow;

namespace ui {

class DbFailureLogic;
class ProgramOrderEditor;
class ProgramShell;

// The program's start: the SQLite check, the window, the tour scopes, the error hook, the upload of
// the error journal of earlier runs, the initial state, and then the root screen with the holder.
// A database that cannot be opened or read shows its own screen instead (DbFailureScreen) until the
// user's way on (trying again, or starting over with a new file) opens one.
// It owns the holder; it must outlive the QML engine's components (declare it before the engine).
// Every server call of the program goes through `channel`; while it lives, the root error handler
// sends what it cannot journal there.
class Startup {
public:
    explicit Startup(remote::Channel channel, std::shared_ptr<app::Timers> timers = app::Timers::qt());
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // Runs the start-up sequence; an error ends it at its step and reaches the caller.
    // `placeWindow`: bring the window to its start-up size and place (off for a window already placed).
    QCoro::Task<void> run(QQmlEngine& engine, QQuickWindow& window, bool placeWindow = true);

    // The holder, once the start-up has made it.
    AppCubit* cubit() const { return m_cubit.get(); }

private:
    // The first use of the database: it opens and upgrades, the journal of earlier runs goes out, the
    // initial state is read.
    QCoro::Task<AppState> openDatabase(std::shared_ptr<AppEngine> syncEngine);
    // Shows why the database cannot be used and carries out the user's choice of a way on.
    QCoro::Task<void> offerWaysOn(QQuickWindow& window, std::exception_ptr error);

    remote::Channel m_channel;
    std::shared_ptr<AppServer> m_server;
    std::shared_ptr<app::Timers> m_timers;
    std::shared_ptr<ProgramShell> m_shell;
    std::unique_ptr<AppCubit> m_cubit;
    std::unique_ptr<DbFailureLogic> m_dbFailure;
    std::unique_ptr<ProgramOrderEditor> m_orderEditor;
};

} // namespace ui
