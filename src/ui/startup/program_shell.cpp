/*
 * Serves the holder's progress and URL requests. Progress uses the program's dialog service while
 * it exists, and otherwise an object that shows nothing.
 */
#include "ui/startup/program_shell.h"

#include "ui/dialogs/dialog_service.h"
#include "ui/dialogs/shared_dialogs.h"

#include <QDesktopServices>

namespace ui {

namespace {

class ShownProgress : public AppShell::Progress {
public:
    explicit ShownProgress(ProgressDialog dialog)
        : m_dialog(std::move(dialog)) {}

private:
    // The dialog is held for as long as the returned progress object lives.
    ProgressDialog m_dialog;
};

class NoProgress : public AppShell::Progress {};

} // namespace

ProgramShell::ProgramShell(DialogService* dialogs)
    : m_dialogs(dialogs) {}

QCoro::Task<std::unique_ptr<AppShell::Progress>> ProgramShell::startProgress(QString text) {
    // This branch is also taken when the dialog service has been destroyed, since the guarded
    // pointer is then null.
    if (!m_dialogs)
        co_return std::make_unique<NoProgress>();
    auto open = ui::startProgress(*m_dialogs, std::move(text));
    ProgressDialog dialog = co_await std::move(open);
    co_return std::make_unique<ShownProgress>(std::move(dialog));
}

bool ProgramShell::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace ui
