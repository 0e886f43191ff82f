#pragma once

#include "ui/dialogs/dialogs.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace ui {

// A message with the one button "OK!" (or `button`); ends when the dialog closes.
QCoro::Task<void> simpleDialog(Dialogs& dialogs, QString message, QString title,
                               QString button = QStringLiteral("OK!"));

// A question with the yes button first, then the no button: true or false by the button pressed,
// nothing when the dialog was closed any other way. Callers act only on true.
QCoro::Task<std::optional<bool>> askYesNo(Dialogs& dialogs, QString noLabel, QString title, QString yesLabel,
                                          QString body = {});

// The question of an editor left with changes ("Ano, zahodit změny & odejít!" / "Ne, neodcházet."),
// one at a time: `*asking` is set while it is up. `answered(leave)` runs once it is answered, only
// while `editor` and its page are still there; a dismissed question counts as staying.
void askLeaveEditor(QObject* editor, Dialogs& dialogs, bool* asking, QString title, QString message,
                    std::function<void(bool leave)> answered, QString where);

// An open progress dialog; closed by close() or when the handle goes away.
class ProgressDialog {
public:
    ProgressDialog(Dialogs& dialogs, int id)
        : m_dialogs(&dialogs)
        , m_id(id) {}
    ProgressDialog(ProgressDialog&& other) noexcept
        : m_dialogs(std::exchange(other.m_dialogs, nullptr))
        , m_id(other.m_id) {}
    ProgressDialog& operator=(ProgressDialog&&) = delete;
    ~ProgressDialog() { close(); }

    void close() {
        if (m_dialogs)
            std::exchange(m_dialogs, nullptr)->closeProgress(m_id);
    }

private:
    Dialogs* m_dialogs;
    int m_id;
};

// Opens the progress dialog showing the text and hands it over 200 ms later.
QCoro::Task<ProgressDialog> startProgress(Dialogs& dialogs, QString text);

} // namespace ui
