#include "ui/startup/startup.h"

#include "app/app_cubit.h"
#include "app/root_error.h"
#include "core/db/db.h"
#include "core/engine/bugreport.h"
#include "core/misc/clock.h"
#include "core/remote/channel.h"
#include "ui/dialogs/dialog_service.h"
#include "ui/startup/framework_errors.h"
#include "ui/startup/portrait_lock.h"
#include "ui/startup/program_shell.h"
#include "ui/startup/window_setup.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/tour/tour_scope.h"

#include <QDebug>
#include <QQmlEngine>
#include <QQuickWindow>

namespace ui {

Startup::Startup(remote::Channel channel, std::shared_ptr<app::Timers> timers)
    : m_channel(std::move(channel))
    , m_server(AppServer::program(m_channel))
    , m_timers(std::move(timers)) {
    app::useEmergencyServer(m_server);
}

Startup::~Startup() {
    app::useEmergencyServer(nullptr);
}

QCoro::Task<void> Startup::run(QQmlEngine& engine, QQuickWindow& window, bool placeWindow) {
    const QPointer<QQuickWindow> shownWindow(&window);
    const std::shared_ptr<AppEngine> syncEngine = AppEngine::program(m_channel);
    const std::shared_ptr<AppServer> server = m_server;
    DB::checkSqliteLibrary();
    if (placeWindow)
        setupWindow(window);
    ensureEmbeddedShowcaseScope();
    installFrameworkErrorHook(engine);
    // The operation-log store writes its conflict lines into the journal itself.

    // The first use of the database: it opens and upgrades, then the journal of earlier runs goes out.
    {
        DB::_database();
        engine::BugreportUpload upload(DB::currentDatabase(), m_channel, misc::clock());
        auto send = upload.handleBugreport();
        co_await std::move(send);
    }

    auto load = AppCubit::initial(syncEngine);
    AppState initial = co_await std::move(load);
    if (!shownWindow)
        co_return;
    m_cubit = std::make_unique<AppCubit>(std::move(initial), syncEngine, server, m_timers);
    m_shell = std::make_shared<ProgramShell>(
        engine.singletonInstance<DialogService*>(qmlTypeId("Tarvik.Dialogs", 1, 0, "DialogService")));
    m_cubit->setShell(m_shell);
    installAppCubit(engine, *m_cubit);
    window.setProperty("rootMode", true);
    lockPhonesToPortrait(window);
}

} // namespace ui
