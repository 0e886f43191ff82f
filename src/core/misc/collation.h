#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <utility>

namespace misc {

// The Czech letter groups in name order; h and "ch" are handled by the h-keys.
extern const std::array<QStringView, 25> collGroups;

// Letter to its key: the group's first letter followed by the letter's position in the group
// ("á" gives "a1"), in group order.
const QList<std::pair<QChar, QString>>& collTable();

// The h-keys in matching order: h, H, ch, cH, Ch, CH give h0 to h5.
const QList<std::pair<QString, QString>>& collHKeys();

// The collation key of a text: h-keys and grouped letters replaced by their keys, scanning from the
// left; every other character kept.
QString collStr(QStringView text);

// Czech name order: the collation keys compared by code units. Negative, zero or positive.
int cmpColl(QStringView a, QStringView b);

} // namespace misc
