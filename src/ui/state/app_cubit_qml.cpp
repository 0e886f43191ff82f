/*
 * Keeps the holder as a dynamic property of the QML engine. installAppCubit stores it, and both
 * the QML singleton factory and appCubitOf read it back, so it must be installed before QML first
 * uses AppCubit.
 */
#include "ui/state/app_cubit_qml.h"

#include "ui/theme/ui_log.h"

#include <QQmlEngine>

namespace ui {

namespace {

constexpr const char* cubitProperty = "_tarvikAppCubit";

} // namespace

AppCubit* AppCubitForeign::create(QQmlEngine* qml, QJSEngine*) {
    auto* cubit = qml->property(cubitProperty).value<AppCubit*>();
    if (!cubit)
        qCWarning(lcUi, "AppCubit: no holder installed into this engine");
    else
        QJSEngine::setObjectOwnership(cubit, QJSEngine::CppOwnership);
    return cubit;
}

AppCubit* appCubitOf(QObject* object) {
    QQmlEngine* engine = object ? qmlEngine(object) : nullptr;
    return engine ? engine->property(cubitProperty).value<AppCubit*>() : nullptr;
}

void installAppCubit(QQmlEngine& engine, AppCubit& cubit) {
    engine.setProperty(cubitProperty, QVariant::fromValue(&cubit));
}

} // namespace ui
