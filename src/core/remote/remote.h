#pragma once

#include "core/remote/remote_errors.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <exception>

namespace remote {

// A database backup comes back whole in one reply: room for a database of several hundred MiB as
// base64. Every other method keeps the common limit (kMaxReplyBytes).
inline constexpr qint64 kMaxBackupReplyBytes = qint64(512) * 1024 * 1024;
qint64 maxReplyBytesOf(QStringView method);

// The Czech message of a failed server call and the platform text of diagnostics. The calls go
// through a remote::Channel.
class Remote {
public:
    using MessageOverrides = QHash<int, QString>;

    // The Czech message the user sees for a failure, chosen by its kind (misc::ErrorKind): offline,
    // a server fault by its code (a code that is a key of overrides shows that text), a database that
    // could not be written that the data were not saved, anything else "Došlo k chybě. " and the
    // error's text. Logs the error first.
    static QString err2Msg(const std::exception& error, const MessageOverrides& overrides = {});
    static QString err2Msg(const std::exception_ptr& error, const MessageOverrides& overrides = {});

    // True for failures of the kind "offline": connection, TLS, time limit, HTTP status.
    static bool isConnectionFailure(const std::exception& error);

    // The operating system's name and version, e.g. "windows 10" or "debian 12".
    static QString platformInfo();
};

} // namespace remote
