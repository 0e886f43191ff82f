#pragma once

#include "app/app_cubit.h"
#include "app/karty_model.h"
#include "app/keyed_list_model.h"
#include "app/objednavky_model.h"
#include "app/poznamky_model.h"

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

// The view settings' enumerations, compared by name in QML: Vzhled.AppThemeEnum.dark.
namespace VzhledForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(vzhled)
QML_NAMED_ELEMENT(Vzhled)
} // namespace VzhledForeign

// The products' order, the holder's vyrSort: Razeni.VyrSort.cislo.
namespace RazeniForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(razeni)
QML_NAMED_ELEMENT(Razeni)
} // namespace RazeniForeign

// The holder's list models, known to QML by their properties only.
struct KeyedListModelForeign {
    Q_GADGET
    QML_FOREIGN(KeyedListModel)
    QML_ANONYMOUS
};
struct KartyModelForeign {
    Q_GADGET
    QML_FOREIGN(KartyModel)
    QML_ANONYMOUS
};
struct PoznamkyModelForeign {
    Q_GADGET
    QML_FOREIGN(PoznamkyModel)
    QML_ANONYMOUS
};
struct ObjednavkyModelForeign {
    Q_GADGET
    QML_FOREIGN(ObjednavkyModel)
    QML_ANONYMOUS
};

// The AppCubit of the engine that shows `object`; nullptr outside an engine or without one.
AppCubit* appCubitOf(QObject* object);

// Makes `cubit` the AppCubit of the engine's QML; it must outlive the engine's components.
void installAppCubit(QQmlEngine& engine, AppCubit& cubit);

} // namespace ui
