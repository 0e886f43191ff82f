#pragma once

#include <QCoroTask>
#include <QDebug>
#include <QString>
#include <exception>

namespace ui {

// Runs work that nobody awaits; an exception it throws is written to the debug log with `what`.
inline void spawn(QCoro::Task<void> task, QString what) {
    [](QCoro::Task<void> t, QString w) -> QCoro::Task<void> {
        try {
            co_await t;
        } catch (const std::exception& e) {
            qWarning().noquote() << w + QStringLiteral(": ") + QString::fromUtf8(e.what());
        } catch (...) {
            qWarning().noquote() << w + QStringLiteral(": unknown error");
        }
    }(std::move(task), std::move(what));
}

} // namespace ui
