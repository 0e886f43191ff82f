/*
 * Starts the app. It creates the application and the graphics warm-up, prepares QML and builds
 * Startup before the engine. It then loads the main QML and hands the root window to startup.run
 * in the background before entering the event loop.
 */
#include "app/spawn.h"
#include "core/remote/channel.h"
#include "ui/startup/graphics_warmup.h"
#include "ui/startup/startup.h"
#include "ui/startup/ui_engine.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const ui::GraphicsWarmup graphics;
    ui::prepareQml();

    // Declared before the engine: the holder it makes outlives the screens that bind to it.
    ui::Startup startup(remote::Channel::program());
    QQmlApplicationEngine engine;
    ui::prepareEngine(engine);
    // Queued, so a creation failure reported later ends the event loop with exit code 1.
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    ui::compileAhead(engine);
    engine.load(ui::mainQmlUrl());
    // No root object, or a root that is not a window, ends with 1 before the event loop starts.
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    app::spawn(startup.run(engine, *window), QStringLiteral("initializeAndRun"));
    return app.exec();
}
