#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

class AppCubit;

namespace ui {

class Dialogs;

// Marks an editor busy while one of its writes runs, and clears the mark however the write ends
// (while the editor still exists).
class BusyMark {
public:
    BusyMark(QObject* editor, std::function<void(bool)> set);
    ~BusyMark();
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    QPointer<QObject> m_editor;
    std::function<void(bool)> m_set;
};

// A write of an editor that failed: the error goes into the error journal (as `where`) and `message`
// shows in an error bar, while the editor stays open with everything typed.
QCoro::Task<void> reportFailedWrite(QPointer<AppCubit> cubit, std::exception_ptr error, QString where,
                                    QString message);

// Awaits an editor's write and answers whether it succeeded; a failure is reported as above.
template <typename T>
QCoro::Task<bool> writeOrReport(QPointer<AppCubit> cubit, QCoro::Task<T> write, QString where,
                                QString message) {
    std::exception_ptr failure;
    try {
        co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return true;
    auto report = reportFailedWrite(cubit, failure, std::move(where), std::move(message));
    co_await std::move(report);
    co_return false;
}

// The dialogs an editor asks through: the ones set for tests, else the engine's.
Dialogs* editorDialogs(Dialogs* set, QObject* editor);

} // namespace ui
