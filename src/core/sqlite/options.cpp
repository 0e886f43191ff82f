/*
 * Reads and writes key–value rows of the options table through the caller's Sql executor. The
 * integer and floating-point readers treat text that does not parse as absent. It also builds the
 * form a value takes in the log, and hashes passwords.
 */
#include "core/sqlite/options.h"

#include <QCryptographicHash>

namespace db {

const QStringList& startupOptionKeys() {
    // Built once on the first call; every caller gets a reference to this same list.
    static const QStringList keys = {
        QStringLiteral("Username"),
        QStringLiteral("PassSha512"),
        QStringLiteral("Tarvik2AppTheme"),
        QStringLiteral("Tarvik2AutoCheck"),
        QStringLiteral("Tarvik2QuickObjed"),
        QStringLiteral("Tarvik2QuickPozn"),
        QStringLiteral("Tarvik2ShowHelp"),
        QStringLiteral("Tarvik2FirstHelp"),
        QStringLiteral("ObjednavkaOrderAlphabetKategorie"),
        QStringLiteral("Tarvik2VyrSort"),
        QStringLiteral("Tarvik2ListStyle"),
        QStringLiteral("Tarvik2ObjedLayout"),
        QStringLiteral("Tarvik2KartaActions"),
    };
    return keys;
}

QString optionForLog(const QString& key, const std::optional<QString>& value) {
    if (!value)
        return QStringLiteral("null");
    // Example: a 128-character digest is logged as its first four characters plus the redaction
    // mark, while a value of four characters or fewer is logged unchanged.
    if (key == u"PassSha512" && value->size() > 4)
        return value->left(4) + QStringLiteral("…(redacted)");
    return *value;
}

std::optional<QString> getOption(Sql& sql, const QString& key) {
    const auto row = sql.selectOne(QStringLiteral("SELECT hodnota FROM options WHERE nazev = ?"), {key});
    if (!row)
        return std::nullopt;
    return row->text(u"hodnota");
}

void setOption(Sql& sql, const QString& key, const QString& value) {
    setOptions(sql, {{key, value}});
}

void setOptions(Sql& sql, const OptionMap& options) {
    // An existing option is updated where it is: a replace would delete and insert it again, which
    // dirties one more page of the table and its index in every commit that moves an option.
    Statement insert =
        sql.prepare(QStringLiteral("INSERT INTO options (nazev, hodnota) VALUES (?, ?) "
                                   "ON CONFLICT (nazev) DO UPDATE SET hodnota = excluded.hodnota"));
    // One prepared statement serves every pair. A key given twice ends with its later value,
    // because the second insert updates the row the first one made.
    for (const auto& [key, value] : options)
        insert.run({key, value});
}

void deleteOption(Sql& sql, const QString& key) {
    sql.execute(QStringLiteral("DELETE FROM options WHERE nazev = ?"), {key});
}

std::optional<qint64> optionInt(Sql& sql, const QString& key) {
    const auto text = getOption(sql, key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // Surrounding white space is ignored: " 42 " reads as 42, while "4.2" or "abc" fail to parse
    // and give nullopt.
    const qint64 value = text->trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> optionDouble(Sql& sql, const QString& key) {
    const auto text = getOption(sql, key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString hashPassword(const QString& password) {
    // The 64-byte digest becomes 128 hex characters, all ASCII, so Latin-1 decoding keeps them as
    // they are.
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha512).toHex());
}

} // namespace db
