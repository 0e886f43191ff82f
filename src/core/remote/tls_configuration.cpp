/*
 * Builds the TLS settings for server calls once, on a thread of the global pool, and hands every
 * caller the same future. The settings require the peer to be verified. When TARVIK_DEV_CA_FILE is
 * defined, they also trust the certificates read from that file, added to the system's
 * authorities. OpenSSL is told to keep its state before the build starts.
 */
#include "core/remote/tls_configuration.h"

#include "core/remote/remote_log.h"
#include "core/remote/tls_library.h"

#include <QPromise>
#include <QSslCertificate>
#include <QThreadPool>

#include <memory>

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
    // A missing or unreadable file only logs a warning; the system's authorities are still
    // installed, with nothing added.
    config.setCaCertificates(QSslConfiguration::systemCaCertificates() + devCa);
#endif
    return config;
}

} // namespace

QFuture<QSslConfiguration> tlsConfiguration() {
    // A function-local static is initialised once and thread-safely, so callers that arrive
    // together share one build and one future.
    static const QFuture<QSslConfiguration> built = [] {
        keepTlsLibraryUntilExit(); // before the first use of TLS
        auto promise = std::make_shared<QPromise<QSslConfiguration>>();
        promise->start();
        QFuture<QSslConfiguration> future = promise->future();
        // The global pool is waited for when the application ends, so the build never outlives it.
        QThreadPool::globalInstance()->start([promise] {
            // The promise is shared with the task so it outlives this lambda until the result is
            // added.
            promise->addResult(makeConfiguration());
            promise->finish();
        });
        return future;
    }();
    return built;
}

} // namespace remote
