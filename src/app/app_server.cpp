/*
 * Maps each of the holder's server calls that are not synchronisation onto one named XML-RPC
 * method of a remote::Channel, each with its own time limit. ProgramServer keeps only the channel;
 * every override passes the credentials and parameters on unchanged and hands back the channel's
 * task, so results and failures are exactly those of remote::Channel::call. AppServer::program is
 * where it is made, handed out only as a shared AppServer.
 */
#include "app/app_server.h"

using namespace std::chrono_literals;

namespace {

// Quick calls (ping, password reset, version check) get 15 s; the catalogue 60 s; both backup
// directions 120 s; exports and bug reports 60 s each.
constexpr auto kCommonTimeLimit = 15s;
constexpr auto kCatalogueTimeLimit = 60s;
constexpr auto kBackupTimeLimit = 120s;
constexpr auto kSendTimeLimit = 60s;
constexpr auto kBugreportTimeLimit = 60s;

class ProgramServer final : public AppServer {
public:
    explicit ProgramServer(remote::Channel channel)
        : m_channel(std::move(channel)) {}

    QUrl address() const override { return m_channel.url(); }

    // These overrides are not coroutines: each returns the task that call makes, with its by-value
    // arguments moved into it.
    QCoro::Task<remote::XmlRpcValue> ping(remote::Credentials credentials,
                                          remote::XmlRpcStruct params) override {
        return m_channel.call(std::move(credentials), QStringLiteral("ping"), std::move(params),
                              kCommonTimeLimit);
    }
    // Only a user name is known here, so it goes out paired with an empty password; sendBugreport
    // builds its credentials the same way.
    QCoro::Task<remote::XmlRpcValue> resetPassword(QString username, remote::XmlRpcStruct params) override {
        return m_channel.call(remote::Credentials(std::move(username), QString()),
                              QStringLiteral("pw_reset_trigger"), std::move(params), kCommonTimeLimit);
    }
    QCoro::Task<remote::XmlRpcValue> checkVersions(remote::Credentials credentials,
                                                   remote::XmlRpcStruct params) override {
        return m_channel.call(std::move(credentials), QStringLiteral("check_versions"), std::move(params),
                              kCommonTimeLimit);
    }
    QCoro::Task<remote::XmlRpcValue> getTos(remote::Credentials credentials,
                                            remote::XmlRpcStruct params) override {
        return m_channel.call(std::move(credentials), QStringLiteral("get_TOS"), std::move(params),
                              kCatalogueTimeLimit);
    }
    QCoro::Task<remote::XmlRpcValue> getDbBackup(remote::Credentials credentials,
                                                 remote::XmlRpcStruct params) override {
        return m_channel.call(std::move(credentials), QStringLiteral("get_db_backup"), std::move(params),
                              kBackupTimeLimit);
    }
    QCoro::Task<remote::XmlRpcValue> backupDb(remote::Credentials credentials,
                                              remote::XmlRpcStruct params) override {
        return m_channel.call(std::move(credentials), QStringLiteral("backup_DB"), std::move(params),
                              kBackupTimeLimit);
    }
    // The server method name comes from the caller, so this one override serves every kind of
    // export, all under kSendTimeLimit.
    QCoro::Task<remote::XmlRpcValue> sendExport(remote::Credentials credentials, QString method,
                                                remote::XmlRpcStruct params) override {
        return m_channel.call(std::move(credentials), std::move(method), std::move(params), kSendTimeLimit);
    }
    QCoro::Task<remote::XmlRpcValue> sendBugreport(QString username, remote::XmlRpcStruct params) override {
        return m_channel.call(remote::Credentials(std::move(username), QString()),
                              QStringLiteral("send_bugreport"), std::move(params), kBugreportTimeLimit);
    }

private:
    remote::Channel m_channel;
};

} // namespace

// Each call makes a new server on a moved-in copy of the channel.
std::shared_ptr<AppServer> AppServer::program(remote::Channel channel) {
    return std::make_shared<ProgramServer>(std::move(channel));
}
