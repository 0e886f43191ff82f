// The HTTPS exchange of one XML-RPC call.
#include "core/remote/my_xml_rpc.h"

#include "core/remote/remote_log.h"
#include "core/remote/tls_configuration.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace remote {

namespace {

// QPointer goes null when the manager is destroyed, so networkAccess makes a new one whenever none
// is held.
QPointer<QNetworkAccessManager> sharedManager;

void deleteSharedManager() {
    // Runs as a post routine while the application is being destroyed; deleting a null pointer
    // does nothing.
    delete sharedManager.data();
}

// One manager for the program, made on first use on the main thread. It is deleted while the
// application object still exists, since closing its TLS connections needs the application.
QNetworkAccessManager& networkAccess() {
    if (!sharedManager) {
        sharedManager = new QNetworkAccessManager;
        // Registered only with the first manager, so the routine runs once.
        qAddPostRoutine(deleteSharedManager);
    }
    return *sharedManager;
}

// Stops a reply that is still running and frees it once control is back in the event loop.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const {
        // Disconnecting first keeps the handlers connected in call, which hold references into the
        // coroutine frame, from running during the abort or after the frame is gone.
        reply->disconnect();
        reply->abort();
        // The reply may still be inside one of its own signals, so it is deleted later from the
        // event loop.
        reply->deleteLater();
    }
};

QNetworkRequest makeRequest(const QUrl& url, const QSslConfiguration& tls) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    // One connection per call, closed after it.
    request.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
    // HTTP/2 is turned off, which keeps the request on HTTP/1.1, where the Connection header
    // applies.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Redirects are not followed: a redirect answer has a status other than 200 and fails as
    // HttpStatusError.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setSslConfiguration(tls);
    return request;
}

} // namespace

QCoro::Task<XmlRpcValue> MyXmlRpc::call(QUrl url, QString methodName, XmlRpcList params,
                                        std::chrono::milliseconds timeLimit, qint64 maxReplyBytes) {
    // The shared manager and the timer below live on the main thread.
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    const QByteArray body = convertMethodCall(methodName, params);
    const QString where = url.toString();
    // The lambda captures by reference; where and timeLimit stay in the coroutine frame for the
    // whole call.
    const auto timeoutError = [&] {
        return TimeoutError(
            QStringLiteral("No reply from %1 within %2 ms").arg(where).arg(timeLimit.count()));
    };

    // The limit holds from here: the first call of the program may still wait for the TLS settings.
    QElapsedTimer started;
    started.start();
    const QFuture<QSslConfiguration> tls = tlsConfiguration();
    // The wait lasts at most timeLimit. If the future is still unfinished after that, the call
    // fails before anything is sent.
    if (!tls.isFinished()) {
        QFutureWatcher<QSslConfiguration> built;
        built.setFuture(tls);
        co_await qCoro(&built, &QFutureWatcherBase::finished, timeLimit);
        if (!tls.isFinished())
            throw timeoutError();
    }

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(
        networkAccess().post(makeRequest(url, tls.result()), body));
    // The handlers below use r as their context object, so they are disconnected when the reply is
    // deleted at the end of the call.
    QNetworkReply* r = reply.get();
    bool timedOut = false;
    bool tooLarge = false;

    QTimer limit;
    limit.setSingleShot(true);
    // Aborting makes the reply finish, which ends the co_await below with timedOut set.
    QObject::connect(&limit, &QTimer::timeout, r, [&timedOut, r] {
        timedOut = true;
        r->abort();
    });
    QObject::connect(r, &QNetworkReply::downloadProgress, r,
                     [&tooLarge, r, maxReplyBytes](qint64 received, qint64 total) {
                         // A total of -1 means the size is unknown, and only the bytes received
                         // decide. A Content-Length above the limit stops the reply as soon as it
                         // is announced.
                         if (received > maxReplyBytes || total > maxReplyBytes) {
                             tooLarge = true;
                             r->abort();
                         }
                     });
    // TLS errors are only logged and not ignored, so the reply ends with a network error and
    // becomes a ConnectionError.
    QObject::connect(r, &QNetworkReply::sslErrors, r, [where, methodName](const QList<QSslError>& errors) {
        for (const QSslError& e : errors)
            qCDebug(lcRemote).noquote()
                << "MyXmlRpc.call: " + methodName + " TLS error from " + where + ": " + e.errorString();
    });
    // Time spent waiting for the TLS settings counts against the limit: with 15000 ms allowed and
    // 4000 spent, the timer gets 11000 ms. It never goes below zero, so a spent limit aborts on
    // the next turn of the event loop.
    limit.start(
        std::max(timeLimit - std::chrono::milliseconds(started.elapsed()), std::chrono::milliseconds(0)));

    // Resumes when the reply finishes, normally or after an abort.
    co_await r;
    limit.stop();

    // The flags are checked before the network error, since an abort leaves a cancellation error
    // that would otherwise be reported as ConnectionError.
    if (tooLarge)
        throw XmlRpcError(QStringLiteral("The reply of %1 is larger than %2 MiB")
                              .arg(where)
                              .arg(maxReplyBytes / (1024 * 1024)));
    if (timedOut)
        throw timeoutError();

    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status is checked before the network error, so an HTTP error answer, which also sets an
    // error, is reported with its status.
    if (status.isValid() && status.toInt() != 200)
        throw HttpStatusError(status.toInt(),
                              r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), where);
    if (r->error() != QNetworkReply::NoError)
        throw ConnectionError(QStringLiteral("%1: %2").arg(where, r->errorString()));
    // Neither an error nor a status means no HTTP answer was parsed.
    if (!status.isValid())
        throw ConnectionError(QStringLiteral("%1: the reply carries no HTTP status").arg(where));

    // A reply cut off after its headers can end without an error of the network layer.
    const QByteArray replyBody = r->readAll();
    const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
    // A compressed reply is not compared with Content-Length, since the length read may differ
    // from it. Otherwise a Content-Length of 1000 with 600 bytes read fails as broken off.
    if (replyBody.isEmpty() ||
        (!r->hasRawHeader("Content-Encoding") && length.isValid() && replyBody.size() < length.toLongLong()))
        throw ConnectionError(
            QStringLiteral("%1: the reply broke off after %2 bytes").arg(where).arg(replyBody.size()));

    // A fault answer is thrown as the Fault itself; any other response holds the value.
    XmlRpcResponse response = decodeResponseBody(replyBody, maxReplyBytes);
    if (Fault* fault = std::get_if<Fault>(&response))
        throw *fault;
    co_return std::get<XmlRpcValue>(std::move(response));
}

} // namespace remote
