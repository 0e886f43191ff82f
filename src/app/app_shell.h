#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>

// What the state holder asks of the screens: the modal progress dialog and the platform's URL
// opener. The screens install theirs (AppCubit::setShell); without one nothing is shown and no
// address is opened.
class AppShell {
public:
    // A progress dialog on the screen; destroying it closes the dialog.
    class Progress {
    public:
        virtual ~Progress() = default;
    };

    virtual ~AppShell() = default;

    // Opens the modal progress dialog showing the text; answers once it is shown.
    virtual QCoro::Task<std::unique_ptr<Progress>> startProgress(QString text) = 0;
    // True when the platform took the address.
    virtual bool openUrl(const QUrl& url) = 0;
};
