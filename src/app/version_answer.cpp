/*
 * Builds the check_versions request and reads its answer. The constructor checks once that the
 * answer is a struct, so the readers can look members up without checking again. Absent or null
 * members read as 0 or nothing.
 */
#include "app/version_answer.h"

#include "core/remote/remote_errors.h"

namespace app {

remote::XmlRpcStruct versionRequest(const QString& version, const engine::SyncProbe& probe) {
    return remote::XmlRpcStruct{{QStringLiteral("Tarvik2Version"), version},
                                {QStringLiteral("device_id"), probe.deviceId},
                                {QStringLiteral("since_seq"), probe.sinceSeq}};
}

VersionAnswer::VersionAnswer(remote::XmlRpcValue answer)
    : m_value(std::move(answer)) {
    if (m_value.type() != remote::XmlRpcValue::Type::Struct)
        throw remote::XmlRpcError(QStringLiteral("check_versions answer: expected a struct, got %1")
                                      .arg(remote::typeName(m_value.type())));
}

qint64 VersionAnswer::lastTO() const {
    return integer(u"LastTO");
}

qint64 VersionAnswer::seq() const {
    return integer(u"seq");
}

std::optional<QString> VersionAnswer::tarvikClient() const {
    return text(u"tarvik_client");
}

std::optional<QString> VersionAnswer::updateLink() const {
    return text(u"tarvik_client_update_link_windows");
}

qint64 VersionAnswer::integer(QStringView key) const {
    const remote::XmlRpcValue* v = m_value.asStruct().find(key);
    // A null member counts as absent, so 0 covers both; a member of another type is left to
    // asInteger.
    return v && !v->isNull() ? v->asInteger() : 0;
}

std::optional<QString> VersionAnswer::text(QStringView key) const {
    const remote::XmlRpcValue* v = m_value.asStruct().find(key);
    if (!v || v->isNull())
        return std::nullopt;
    return v->asString();
}

std::optional<QUrl> httpsLink(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace app
