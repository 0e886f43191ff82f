/*
 * Converts SouhrnArgs to and from the QVariantMap the summary page receives, with the same six
 * keys in both directions. A map built by souhrnArgs reads back equal as long as its month is
 * 1-12.
 */
#include "ui/navigation/souhrn_args.h"

#include <QVariantList>

namespace ui {

namespace {
const QString kTitle = QStringLiteral("title");
const QString kYear = QStringLiteral("year");
const QString kMonth = QStringLiteral("month");
const QString kVoJmeno = QStringLiteral("voJmeno");
const QString kToJmeno = QStringLiteral("toJmeno");
const QString kIds = QStringLiteral("ids");
} // namespace

QVariantMap souhrnArgs(const SouhrnArgs& args) {
    QVariantList ids;
    ids.reserve(args.ids.size());
    // Each id is stored as a qint64 QVariant, which toLongLong reads back without loss.
    for (const qint64 id : args.ids)
        ids.append(QVariant::fromValue(id));
    return {{kTitle, args.title},     {kYear, args.year},       {kMonth, args.month},
            {kVoJmeno, args.voJmeno}, {kToJmeno, args.toJmeno}, {kIds, ids}};
}

std::optional<SouhrnArgs> readSouhrnArgs(const QVariantMap& map) {
    // Every key must be present, even one with an empty value; e.g. a map without "ids" gives
    // nothing rather than an empty list.
    for (const QString& key : {kTitle, kYear, kMonth, kVoJmeno, kToJmeno, kIds})
        if (!map.contains(key))
            return std::nullopt;
    SouhrnArgs args;
    bool ok = false;
    args.title = map.value(kTitle).toString();
    args.year = map.value(kYear).toInt(&ok);
    if (!ok)
        return std::nullopt;
    args.month = map.value(kMonth).toInt(&ok);
    // A month that does not read as a number, or one such as 13 or 0, rejects the whole map.
    if (!ok || args.month < 1 || args.month > 12)
        return std::nullopt;
    args.voJmeno = map.value(kVoJmeno).toString();
    args.toJmeno = map.value(kToJmeno).toString();
    // A non-list value under "ids" reads as no ids, while any single element that is not a number
    // rejects the map.
    for (const QVariant& id : map.value(kIds).toList()) {
        args.ids.append(id.toLongLong(&ok));
        if (!ok)
            return std::nullopt;
    }
    return args;
}

} // namespace ui
