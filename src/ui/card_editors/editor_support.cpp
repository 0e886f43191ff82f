/*
 * Shared by the card editors: BusyMark raises a busy flag for its scope and lowers it on
 * destruction only while the editor exists, reportFailedWrite shows the error bar before handing
 * the error to the root handler, and editorDialogs picks where to ask.
 */
#include "ui/card_editors/editor_support.h"

#include "app/app_cubit.h"
#include "app/root_error.h"
#include "ui/dialogs/dialog_service.h"

namespace ui {

BusyMark::BusyMark(QObject* editor, std::function<void(bool)> set)
    : m_editor(editor)
    , m_set(std::move(set)) {
    m_set(true);
}

BusyMark::~BusyMark() {
    // The editor is held as a QPointer, so after it is destroyed the setter is not called.
    if (m_editor)
        m_set(false);
}

QCoro::Task<void> reportFailedWrite(QPointer<AppCubit> cubit, std::exception_ptr error, QString where,
                                    QString message) {
    if (cubit)
        cubit->errSnack(message);
    co_await app::handleRootError(std::move(error), std::move(where));
}

Dialogs* editorDialogs(Dialogs* set, QObject* editor) {
    return set ? set : DialogService::of(editor);
}

} // namespace ui
