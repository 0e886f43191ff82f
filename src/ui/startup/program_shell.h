#pragma once

#include "app/app_shell.h"

#include <QPointer>

namespace ui {

class DialogService;

// What the state holder asks of the screens, done by the program's dialogs and the desktop.
class ProgramShell : public AppShell {
public:
    explicit ProgramShell(DialogService* dialogs);

    QCoro::Task<std::unique_ptr<Progress>> startProgress(QString text) override;
    bool openUrl(const QUrl& url) override;

private:
    QPointer<DialogService> m_dialogs;
};

} // namespace ui
