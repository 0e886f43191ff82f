/*
 * Replaces the process-wide Qt message handler with one that appends each message text to a
 * mutex-guarded list. The destructor restores the handler that was installed before, and lines
 * returns a copy of everything collected so far.
 */
#include "support/log_capture.h"

#include <QMutex>
#include <QtGlobal>

namespace test {

namespace {

QMutex mutex;
QStringList captured;
QtMessageHandler previous = nullptr;

void handler(QtMsgType, const QMessageLogContext&, const QString& message) {
    QMutexLocker lock(&mutex);
    captured.append(message);
}

} // namespace

LogCapture::LogCapture() {
    QMutexLocker lock(&mutex);
    captured.clear();
    previous = qInstallMessageHandler(handler);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(previous);
}

QStringList LogCapture::lines() const {
    QMutexLocker lock(&mutex);
    return captured;
}

} // namespace test
