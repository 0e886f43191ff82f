/*
 * Reads what the devserver fixture leaves in the directory TARVIK_TEST_DEVSERVER_STATE: the port
 * it listens on, and its call log with one JSON object per line. Each read throws
 * std::runtime_error, naming the file, when that file cannot be opened. url waits for the TLS
 * settings before it reads the port, and login turns a password into the form that the credentials
 * carry.
 */
#include "devserver_fixture.h"

#include "core/remote/tls_configuration.h"

#include <QCryptographicHash>
#include <QFile>

#include <stdexcept>

namespace test {

namespace {

QByteArray readStateFile(const char* name) {
    QFile f(QStringLiteral(TARVIK_TEST_DEVSERVER_STATE "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("the devserver fixture is not running (no ") + name + ")");
    return f.readAll();
}

} // namespace

QUrl Devserver::url(const QString& host) {
    remote::tlsConfiguration().waitForFinished();
    const int port = readStateFile("port").trimmed().toInt();
    return QUrl(QStringLiteral("https://%1:%2").arg(host).arg(port));
}

std::vector<nlohmann::json> Devserver::calls() {
    // Other tests call the same server meanwhile: a last line without its line break is still
    // being written.
    QList<QByteArray> lines = readStateFile("calls.jsonl").split('\n');
    // Splitting a log that ends in a line break leaves an empty last piece, and an empty file
    // gives one empty piece, so dropping the last piece never loses a finished line.
    lines.removeLast();
    std::vector<nlohmann::json> out;
    for (const QByteArray& line : lines)
        if (!line.trimmed().isEmpty())
            out.push_back(nlohmann::json::parse(line.toStdString()));
    return out;
}

remote::Credentials Devserver::login(const QString& user, const QString& password) {
    // Hex digits are ASCII, so Latin-1 reads the digest text exactly.
    return {user, QString::fromLatin1(
                      QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha512).toHex())};
}

} // namespace test
