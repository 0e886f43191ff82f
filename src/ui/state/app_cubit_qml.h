#pragma once

#include "app/app_cubit.h"

#include <QObject>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace ui {

// The state holder as QML's singleton AppCubit: the one installed into the engine.
struct AppCubitForeign {
    Q_GADGET
    QML_FOREIGN(AppCubit)
    QML_NAMED_ELEMENT(AppCubit)
    QML_SINGLETON

public:
    static AppCubit* create(QQmlEngine* qml, QJSEngine* js);
};

// The AppCubit of the engine that shows `object`; nullptr outside an engine or without one.
AppCubit* appCubitOf(QObject* object);

// Makes `cubit` the AppCubit of the engine's QML; it must outlive the engine's components.
void installAppCubit(QQmlEngine& engine, AppCubit& cubit);

} // namespace ui
