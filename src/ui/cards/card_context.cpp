/*
 * Reaches a card screen's engine services: the navigator as its pages, the dialog service, and the
 * shell held by the app cubit, with nullptr for the shell when no cubit is found.
 */
#include "ui/cards/card_context.h"

#include "app/app_cubit.h"
#include "ui/dialogs/dialog_service.h"
#include "ui/navigation/navigator.h"
#include "ui/state/app_cubit_qml.h"

namespace ui {

Pages* pagesOf(QObject* object) {
    return Navigator::of(object);
}

Dialogs* dialogsOf(QObject* object) {
    return DialogService::of(object);
}

AppShell* shellOf(QObject* object) {
    AppCubit* cubit = appCubitOf(object);
    return cubit ? cubit->shell().get() : nullptr;
}

} // namespace ui
