#include "ui/ui_engine.h"
#include "ui/window_setup.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TarvikPlugin)

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    ui::prepareQml();

    QQmlApplicationEngine engine;
    ui::prepareEngine(engine);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(ui::mainQmlUrl());
    if (engine.rootObjects().isEmpty())
        return 1;
    if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst()))
        ui::setupWindow(*window);
    return app.exec();
}
