#pragma once

#include "core/remote/channel.h"
#include "core/remote/credentials.h"
#include "core/remote/xml_rpc_value.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>

// The server calls of the holder that are not synchronisation, one per server method, each with its
// time limit. The holder (and the root error handler) reach the server only through this and
// AppEngine, so that another server (or a test's) can stand in. A new server call of the holder is a
// method here and in the program's server. Failures as remote::Channel::call.
class AppServer {
public:
    virtual ~AppServer() = default;

    // The server's address, for the lines that name it.
    virtual QUrl address() const = 0;

    // "ping": the login is valid.
    virtual QCoro::Task<remote::XmlRpcValue> ping(remote::Credentials credentials,
                                                  remote::XmlRpcStruct params) = 0;
    // "pw_reset_trigger": the server mails the user how to set a new password.
    virtual QCoro::Task<remote::XmlRpcValue> resetPassword(QString username, remote::XmlRpcStruct params) = 0;
    // "check_versions": the newest program version, catalogue and operation the server knows.
    virtual QCoro::Task<remote::XmlRpcValue> checkVersions(remote::Credentials credentials,
                                                           remote::XmlRpcStruct params) = 0;
    // "get_TOS": the catalogues after the one the request names.
    virtual QCoro::Task<remote::XmlRpcValue> getTos(remote::Credentials credentials,
                                                    remote::XmlRpcStruct params) = 0;
    // "get_db_backup": the user's database backup, base64.
    virtual QCoro::Task<remote::XmlRpcValue> getDbBackup(remote::Credentials credentials,
                                                         remote::XmlRpcStruct params) = 0;
    // "backup_DB": uploads a database file.
    virtual QCoro::Task<remote::XmlRpcValue> backupDb(remote::Credentials credentials,
                                                      remote::XmlRpcStruct params) = 0;
    // An export of the user's data by its method (orders, goods summary, monthly report).
    virtual QCoro::Task<remote::XmlRpcValue> sendExport(remote::Credentials credentials, QString method,
                                                        remote::XmlRpcStruct params) = 0;
    // "send_bugreport": a bug report, under the name that stands for no user.
    virtual QCoro::Task<remote::XmlRpcValue> sendBugreport(QString username, remote::XmlRpcStruct params) = 0;

    // The calls through `channel`.
    static std::shared_ptr<AppServer> program(remote::Channel channel);
};
