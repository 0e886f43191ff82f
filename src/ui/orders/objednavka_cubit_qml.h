#pragma once

#include "app/objednavka_cubit.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace ui {

// The order editor's holder as a QML type, so that the panes' properties are typed; the editor
// makes it in C++ and hands it to its panes and pages.
struct ObjednavkaCubitForeign {
    Q_GADGET
    QML_FOREIGN(ObjednavkaCubit)
    QML_NAMED_ELEMENT(ObjednavkaCubit)
    QML_UNCREATABLE("made by the order editor")
};

} // namespace ui
