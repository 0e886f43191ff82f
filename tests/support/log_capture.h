#pragma once

#include <QStringList>

namespace test {

// Collects every debug-log line written while it lives (one capture at a time).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    QString joined() const { return lines().join(QLatin1Char('\n')); }
};

} // namespace test
