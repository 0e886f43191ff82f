#include "core/remote/tls_configuration.h"

#include "core/remote/remote_log.h"

#include <QSslCertificate>

namespace remote {

namespace {

QSslConfiguration makeConfiguration() {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
#ifdef TARVIK_DEV_CA_FILE
    const QList<QSslCertificate> devCa = QSslCertificate::fromPath(QStringLiteral(TARVIK_DEV_CA_FILE));
    if (devCa.isEmpty())
        qCWarning(lcRemote).noquote()
            << "tls: development authority not found at" << QStringLiteral(TARVIK_DEV_CA_FILE);
    config.setCaCertificates(QSslConfiguration::systemCaCertificates() + devCa);
#endif
    return config;
}

} // namespace

QSslConfiguration tlsConfiguration() {
    static const QSslConfiguration config = makeConfiguration();
    return config;
}

} // namespace remote
