#pragma once

#include "core/data_models/row.h"
#include "core/oplog/value.h"
#include "core/sqlite/sql.h"

#include <QString>
#include <QStringList>

#include <map>
#include <set>

// What the devices of the convergence test show, in a form that compares across devices: entities
// by global identifier (wholesalers by name, as the projection merges them), values as texts.
namespace conv {

// Columns of one entity as texts: NULL and the empty text alike, numbers with six decimals.
using Columns = std::map<QString, QString>;
// Section ("karta", "pozn", "order", "velkoobchod") -> key -> columns.
using Tables = std::map<QString, std::map<QString, Columns>>;

QString normText(const data::SqlValue& v);
QString normText(const synchro::Value& v);
// "cat:<id>" or "ost:<cislo>|<jmeno>|<obsah_baleni>|<ks_ktn>|<cena>".
QString lineKeyText(const synchro::Value& lineKey);

const QStringList& kartaColumns();
const QStringList& poznColumns();  // without the card reference
const QStringList& orderColumns(); // the header fields, without id_to, references, lines and stav
const QStringList& voColumns();

// The tables of the open database. Rows that are bound to no or to several identifiers are listed
// in `anomalies` instead.
struct Snapshot {
    Tables tables;
    QStringList anomalies;
};
Snapshot snapshot(db::Sql& sql);

// Line per difference between two table sets ("section key: column a -> b"), at most `limit`.
QStringList differences(const Tables& a, const Tables& b, const std::set<QString>& ignoredColumns = {},
                        int limit = 40);

} // namespace conv
