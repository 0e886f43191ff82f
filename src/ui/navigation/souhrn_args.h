#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace ui {

// The arguments of the goods summary's page (route::souhrn): one month's orders of one wholesaler
// and one catalogue. The opener names the orders; the page loads them in full itself (each
// catalogue read once), builds the summary and sends it on request.
//
// Keys of the QVariantMap handed to Pages::push:
//   "title"   QString        the page title ("Souhrn zboží" and the opener's suffix)
//   "year"    int            the summary's year
//   "month"   int            the summary's month, 1-12
//   "voJmeno" QString        the wholesaler's name as stored
//   "toJmeno" QString        the catalogue's name as stored
//   "ids"     QVariantList   the orders' id_objed (qint64), in the order the summary meets them
struct SouhrnArgs {
    QString title;
    int year = 0;
    int month = 0;
    QString voJmeno;
    QString toJmeno;
    QList<qint64> ids;

    friend bool operator==(const SouhrnArgs&, const SouhrnArgs&) = default;
};

QVariantMap souhrnArgs(const SouhrnArgs& args);
// Nothing when a key is missing, a number does not read or the month is outside 1-12.
std::optional<SouhrnArgs> readSouhrnArgs(const QVariantMap& map);

} // namespace ui
