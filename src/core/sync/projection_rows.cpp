#include "core/sync/projection_rows.h"

#include "core/oplog/type_error.h"
#include "core/oplog/wire.h"

#include <stdexcept>

namespace synchro::projection {

namespace {

using data::SqlValue;

SqlValue field(const MaterialisedEntity& m, QStringView name) {
    return sqlValue(m.fields.get(name));
}

// Text columns never hold NULL.
SqlValue textField(const MaterialisedEntity& m, QStringView name) {
    const Value& v = m.fields.get(name);
    return v.isNull() ? SqlValue(QString()) : sqlValue(v);
}

// Times are stored as floating point.
SqlValue timeField(const MaterialisedEntity& m, QStringView name) {
    const Value& v = m.fields.get(name);
    double d = 0;
    if (v.toDouble(d))
        return d;
    return sqlValue(v);
}

QString withRule(const char* rule, const char* rest) {
    QString sql = QStringLiteral("INSERT ");
    if (rule && *rule)
        sql += QStringLiteral("OR ") + QLatin1String(rule) + QLatin1Char(' ');
    return sql + QLatin1String(rest);
}

const Tup& customPairs(const Value& lineKey) {
    const Tup* key = lineKey.tup();
    if (!key || key->items.size() != 2 || !key->items[0].isText(u"ost") || !key->items[1].tup())
        throw TypeError(
            ("line key is neither a catalogue nor a custom product: " + toText(lineKey)).toStdString());
    return *key->items[1].tup();
}

} // namespace

QString insertVelkoobchodSql(const char* conflictRule) {
    return withRule(conflictRule, "INTO velkoobchod (id_velkoobchod, jmeno, priorita, enabled, mail, marze, "
                                  "output_flags, tyden) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
}

QString insertKartaSql(const char* conflictRule) {
    return withRule(conflictRule,
                    "INTO karta (id_karty, jmeno, ico, tel1, tel2, tel3, fak_adr, dod_adr, vedouci, "
                    "poznamka, flags, time_upraveno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

QString insertObjednavkaSql() {
    return QStringLiteral("INSERT INTO objednavka (id_objed, id_karty, id_to, id_velkoobchod, date_zavozu, "
                          "obch_zastupce, poznamka, stav, sleva, cena, time_navstevy) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

QString insertObjedZboziSql() {
    return QStringLiteral("INSERT INTO objed_zbozi (id_vyrobku, id_objed, mnozstvi) VALUES (?, ?, ?)");
}

QString insertVyrobekSql() {
    return QStringLiteral(
        "INSERT INTO vyrobek (id_vyrobku, cislo_vyrobku, jmeno, obsah_baleni, ks_ktn, cena) "
        "VALUES (?, ?, ?, ?, ?, ?)");
}

QString insertPoznamkaSql() {
    return QStringLiteral("INSERT INTO poznamka (id_pozn, id_karty, poznamka, date_final, stav, time_zadano) "
                          "VALUES (?, ?, ?, ?, ?, ?)");
}

QString updateVelkoobchodSql() {
    return QStringLiteral(
        "UPDATE velkoobchod SET jmeno = ?2, priorita = ?3, enabled = ?4, mail = ?5, marze = ?6, "
        "output_flags = ?7, tyden = ?8 WHERE id_velkoobchod = ?1");
}

QString updateKartaSql() {
    return QStringLiteral(
        "UPDATE karta SET jmeno = ?2, ico = ?3, tel1 = ?4, tel2 = ?5, tel3 = ?6, fak_adr = ?7, "
        "dod_adr = ?8, vedouci = ?9, poznamka = ?10, flags = ?11, time_upraveno = ?12 "
        "WHERE id_karty = ?1");
}

QString updateObjednavkaSql() {
    return QStringLiteral(
        "UPDATE objednavka SET id_karty = ?2, id_to = ?3, id_velkoobchod = ?4, date_zavozu = ?5, "
        "obch_zastupce = ?6, poznamka = ?7, stav = ?8, sleva = ?9, cena = ?10, "
        "time_navstevy = ?11 WHERE id_objed = ?1");
}

SqlValue sqlValue(const Value& v) {
    if (v.isNull())
        return std::monostate{};
    if (const bool* b = v.boolean())
        return qint64(*b ? 1 : 0);
    if (const qint64* i = v.integer())
        return *i;
    if (const double* d = v.real())
        return *d;
    if (const QString* s = v.text())
        return *s;
    return QString::fromUtf8(dumpsValue(v));
}

std::optional<qint64> builtInVelkoobchodKey(const QString& name) {
    if (name == u"Vlastní závoz")
        return 0;
    if (name == u"Morvane")
        return 1;
    return std::nullopt;
}

db::Params builtInVelkoobchodRow(qint64 key) {
    if (key == 0)
        return {qint64(0), QStringLiteral("Vlastní závoz"),
                qint64(0), qint64(0),
                QString(), qint64(19),
                qint64(0), qint64(0)};
    return {qint64(1), QStringLiteral("Morvane"), qint64(1), qint64(1), QString(), qint64(25), qint64(1),
            qint64(0)};
}

QString velkoobchodName(const MaterialisedEntity& m) {
    const Value& name = m.fields.get(u"jmeno");
    if (const QString* text = name.text())
        return *text;
    return name.isNull() ? QString() : toText(name);
}

db::Params velkoobchodRow(qint64 key, const MaterialisedEntity& m) {
    return {key,
            textField(m, u"jmeno"),
            field(m, u"priorita"),
            field(m, u"enabled"),
            textField(m, u"mail"),
            field(m, u"marze"),
            field(m, u"output_flags"),
            field(m, u"tyden")};
}

db::Params kartaRow(qint64 key, const MaterialisedEntity& m) {
    return {key,
            textField(m, u"jmeno"),
            textField(m, u"ico"),
            textField(m, u"tel1"),
            textField(m, u"tel2"),
            textField(m, u"tel3"),
            textField(m, u"fak_adr"),
            textField(m, u"dod_adr"),
            textField(m, u"vedouci"),
            textField(m, u"poznamka"),
            field(m, u"flags"),
            timeField(m, u"time_upraveno")};
}

db::Params objednavkaRow(qint64 key, SqlValue idKarty, SqlValue idVelkoobchod, const MaterialisedEntity& m) {
    return {key,
            std::move(idKarty),
            field(m, u"id_to"),
            std::move(idVelkoobchod),
            textField(m, u"date_zavozu"),
            textField(m, u"obch_zastupce"),
            textField(m, u"poznamka"),
            qint64(m.isConfirmed() ? 1 : 0),
            field(m, u"sleva"),
            field(m, u"cena")};
}

SqlValue orderTime(const MaterialisedEntity& m) {
    return timeField(m, u"time_navstevy");
}

db::Params poznamkaRow(qint64 key, SqlValue idKarty, const MaterialisedEntity& m) {
    return {key, std::move(idKarty), textField(m, u"poznamka"), field(m, u"date_final"), field(m, u"stav")};
}

SqlValue poznTime(const MaterialisedEntity& m) {
    return timeField(m, u"time_zadano");
}

bool orderHasRow(const MaterialisedEntity& m) {
    return m.fields.contains(u"id_to") && !m.karta.isNull();
}

std::optional<QString> refGid(const Value& ref) {
    if (const QString* gid = ref.text())
        return *gid;
    return std::nullopt;
}

std::optional<qint64> catalogueProductId(const Value& lineKey) {
    if (const Tup* key = lineKey.tup(); key && key->items.size() == 2 && key->items[0].isText(u"cat")) {
        if (const qint64* id = key->items[1].integer())
            return *id;
        double d = 0;
        if (key->items[1].toDouble(d) && d == double(qint64(d)))
            return qint64(d);
        throw TypeError(("catalogue line key without a product id: " + toText(lineKey)).toStdString());
    }
    customPairs(lineKey); // throws for a key of no kind
    return std::nullopt;
}

db::Params customProductRow(qint64 key, const Value& lineKey) {
    SqlValue cislo, jmeno, obsah, ksKtn, cena;
    for (const Value& pair : customPairs(lineKey).items) {
        const Tup* p = pair.tup();
        if (!p || p->items.size() != 2 || !p->items[0].text())
            continue;
        const QString& name = *p->items[0].text();
        SqlValue value = sqlValue(p->items[1]);
        if (name == u"cislo")
            cislo = std::move(value);
        else if (name == u"jmeno")
            jmeno = std::move(value);
        else if (name == u"obsah_baleni")
            obsah = std::move(value);
        else if (name == u"ks_ktn")
            ksKtn = std::move(value);
        else if (name == u"cena")
            cena = std::move(value);
    }
    return {key, std::move(cislo), std::move(jmeno), std::move(obsah), std::move(ksKtn), std::move(cena)};
}

bool isUniqueViolation(const std::exception& e) {
    return QString::fromUtf8(e.what()).toLower().contains(QLatin1String("unique constraint failed: "));
}

int insertGuarded(db::Statement& write, db::Params row, SqlValue time, const QString& table) {
    const SqlValue key = row.empty() ? SqlValue() : row.front();
    row.push_back(time);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        try {
            return write.run(row);
        } catch (const db::DbError& e) {
            if (!isUniqueViolation(e))
                throw;
        }
        double t = 0;
        if (const double* d = std::get_if<double>(&row.back()))
            t = *d;
        else if (const qint64* i = std::get_if<qint64>(&row.back()))
            t = double(*i);
        row.back() = t + 0.001;
    }
    QString keyText;
    if (const qint64* k = std::get_if<qint64>(&key))
        keyText = QString::number(*k);
    throw std::runtime_error(("coalesce guard exhausted for " + table + " " + keyText).toStdString());
}

} // namespace synchro::projection
