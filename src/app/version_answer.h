#pragma once

#include "core/engine/sync_probe.h"
#include "core/remote/xml_rpc_value.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace app {

// The struct of check_versions: the program's version, this device's id and its server watermark.
remote::XmlRpcStruct versionRequest(const QString& version, const engine::SyncProbe& probe);

// The answer of check_versions, read member by member. Construction throws XmlRpcError unless the
// answer is a struct; a member of the wrong type throws when it is read.
class VersionAnswer {
public:
    explicit VersionAnswer(remote::XmlRpcValue answer);

    // The newest catalogue key on the server; 0 when absent.
    qint64 lastTO() const;
    // The head of the user's operation log on the server; 0 when absent.
    qint64 seq() const;
    // The newest program version the server announces.
    std::optional<QString> tarvikClient() const;
    // Where that version can be downloaded.
    std::optional<QString> updateLink() const;

    const remote::XmlRpcValue& value() const { return m_value; }

private:
    qint64 integer(QStringView key) const;
    std::optional<QString> text(QStringView key) const;

    remote::XmlRpcValue m_value;
};

// The link as an https address with a host; nothing for anything else.
std::optional<QUrl> httpsLink(const QString& link);

} // namespace app
