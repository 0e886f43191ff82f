#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <memory>

class AppServer;

namespace app {

// The root error handler: every error that nothing else handled. Writes it into the error journal
// and, when the journal cannot be written, sends it straight to the server as an emergency bug
// report. Shows nothing and never throws. `where` names the activity that failed.
QCoro::Task<void> handleRootError(std::exception_ptr error, QString where);

// The server that the root error handler sends its emergency reports to; with none (at start) it
// sends nothing. The program's start-up installs its server. Main thread only.
void useEmergencyServer(std::shared_ptr<AppServer> server);

// Starts the root error handler without waiting for it.
void reportRootError(std::exception_ptr error, QString where);

// The journal text of an uncaught error.
QString rootErrorText(const std::exception_ptr& error, const QString& where);

} // namespace app
