#include "core/sync/sync_ops.h"

#include "core/oplog/canon.h"
#include "core/sync/builtin_gids.h"
#include "core/sync/sync_store.h"

#include <stdexcept>

namespace synchro {

namespace {

const QString kKarta = QStringLiteral("karta");
const QString kPozn = QStringLiteral("pozn");
const QString kOrder = QStringLiteral("order");
const QString kVelkoobchod = QStringLiteral("velkoobchod");

std::optional<data::Row> rowOf(db::Sql& tx, const QString& table, const QString& keyColumn, qint64 key) {
    return tx.selectOne(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, keyColumn), {key});
}

Op opOf(const QString& kind, const QString& gid, const QString& etype) {
    Op op;
    op.reserve(8);
    op.append(QStringLiteral("kind"), kind);
    op.append(QStringLiteral("gid"), gid);
    op.append(QStringLiteral("etype"), etype);
    return op;
}

Value columnValue(const data::Row& row, QStringView column) {
    const data::SqlValue* v = row.find(column);
    return v ? valueOf(*v) : Value();
}

// The card and wholesaler references of an order operation, each only when it was found.
void appendRefs(Op& op, const std::optional<QString>& karta, const std::optional<QString>& velkoobchod) {
    if (karta)
        op.append(QStringLiteral("karta"), *karta);
    if (velkoobchod)
        op.append(QStringLiteral("velkoobchod"), *velkoobchod);
}

void recordLineSet(SyncStore& store, const QString& gid, const Value& lineKey, const Value& qty,
                   const Tup& epoch) {
    Op op = opOf(QStringLiteral("line.set"), gid, kOrder);
    op.append(QStringLiteral("linekey"), lineKey);
    op.append(QStringLiteral("qty"), qty);
    op.append(QStringLiteral("epoch"), epoch);
    store.record(op);
}

} // namespace

Value valueOf(const data::SqlValue& v) {
    return std::visit(
        [](const auto& x) -> Value {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return Value();
            else if constexpr (std::is_same_v<T, QByteArray>)
                return QString::fromUtf8(x);
            else
                return Value(x);
        },
        v);
}

const QStringList& SyncOps::kartaFields() {
    static const QStringList fields = {
        QStringLiteral("jmeno"),   QStringLiteral("ico"),           QStringLiteral("tel1"),
        QStringLiteral("tel2"),    QStringLiteral("tel3"),          QStringLiteral("fak_adr"),
        QStringLiteral("dod_adr"), QStringLiteral("vedouci"),       QStringLiteral("poznamka"),
        QStringLiteral("flags"),   QStringLiteral("time_upraveno"),
    };
    return fields;
}

const QStringList& SyncOps::poznFields() {
    static const QStringList fields = {QStringLiteral("poznamka"), QStringLiteral("time_zadano"),
                                       QStringLiteral("date_final"), QStringLiteral("stav")};
    return fields;
}

const QStringList& SyncOps::orderFields() {
    static const QStringList fields = {QStringLiteral("date_zavozu"),   QStringLiteral("poznamka"),
                                       QStringLiteral("sleva"),         QStringLiteral("cena"),
                                       QStringLiteral("obch_zastupce"), QStringLiteral("time_navstevy")};
    return fields;
}

const QStringList& SyncOps::velkoobchodFields() {
    static const QStringList fields = {QStringLiteral("jmeno"),   QStringLiteral("priorita"),
                                       QStringLiteral("enabled"), QStringLiteral("mail"),
                                       QStringLiteral("marze"),   QStringLiteral("output_flags"),
                                       QStringLiteral("tyden")};
    return fields;
}

void SyncOps::karta(db::Sql& tx, qint64 idKarty) {
    _upsert(tx, kKarta, QStringLiteral("karta"), QStringLiteral("id_karty"), idKarty, kartaFields());
}

void SyncOps::pozn(db::Sql& tx, qint64 idPozn) {
    _upsert(tx, kPozn, QStringLiteral("poznamka"), QStringLiteral("id_pozn"), idPozn, poznFields(),
            QStringLiteral("id_karty"));
}

void SyncOps::_upsert(db::Sql& tx, const QString& etype, const QString& table, const QString& keyColumn,
                      qint64 key, const QStringList& fieldList,
                      const std::optional<QString>& kartaRefColumn) {
    const std::optional<data::Row> row = rowOf(tx, table, keyColumn, key);
    if (!row)
        return;
    SyncStore store(tx);
    Map fields = _pick(*row, fieldList, etype);

    // A reminder without a card says so with null; a reference to a missing card says nothing.
    std::optional<Value> karta;
    if (kartaRefColumn) {
        const data::SqlValue* ref = row->find(*kartaRefColumn);
        if (!ref || data::isNull(*ref))
            karta = Value();
        else if (std::optional<QString> gid =
                     _ensureRefTracked(tx, store, kKarta, row->integer(*kartaRefColumn)))
            karta = *gid;
    }

    const std::optional<QString> existing = store.gidForLocal(etype, key);
    const QString gid = existing ? *existing : bindNewGid(store, etype, key, *row);
    Op op = opOf(etype + (existing ? QStringLiteral(".edit") : QStringLiteral(".new")), gid, etype);
    op.append(QStringLiteral("fields"), std::move(fields));
    if (karta)
        op.append(QStringLiteral("karta"), std::move(*karta));
    store.record(op);
}

void SyncOps::deleteEntity(db::Sql& tx, const QString& etype, qint64 key) {
    SyncStore store(tx);
    if (const std::optional<QString> gid = store.gidForLocal(etype, key))
        store.record(opOf(etype + QStringLiteral(".delete"), *gid, etype));
}

void SyncOps::saveOrder(db::Sql& tx, qint64 idObjed) {
    const std::optional<data::Row> row =
        rowOf(tx, QStringLiteral("objednavka"), QStringLiteral("id_objed"), idObjed);
    if (!row)
        return;
    SyncStore store(tx);
    const std::optional<QString> karta = _ensureRefTracked(tx, store, kKarta, row->integer(u"id_karty"));
    const std::optional<QString> velkoobchod =
        _ensureRefTracked(tx, store, kVelkoobchod, row->integer(u"id_velkoobchod"));
    const Map fields = _pick(*row, orderFields(), kOrder);
    const LineMap lines = _orderLines(tx, idObjed);
    const Value idTo = columnValue(*row, u"id_to");

    const std::optional<QString> known = store.gidForLocal(kOrder, idObjed);
    if (!known) {
        const QString gid = store.ensureGid(kOrder, idObjed);
        Op op = opOf(QStringLiteral("order.new"), gid, kOrder);
        op.append(QStringLiteral("fields"), fields);
        op.append(QStringLiteral("id_to"), idTo);
        appendRefs(op, karta, velkoobchod);
        const Tup epoch = _stampOf(store.record(op));
        for (const auto& [lineKey, qty] : lines)
            recordLineSet(store, gid, lineKey, qty, epoch);
        return;
    }
    const QString& gid = *known;

    // The merged state before this save: catalogue epoch, catalogue and lines.
    std::optional<Stamp> stamp;
    std::optional<Value> currentTo;
    LineMap currentLines;
    if (const std::optional<Ent> ent = store.foldEntity(gid)) {
        stamp = ent->idTo.stamp();
        MaterialisedEntity current = materialiseEntity(*ent);
        if (const Value* to = current.fields.find(u"id_to"))
            currentTo = *to;
        currentLines = std::move(current.lines);
    }

    Op header = opOf(QStringLiteral("order.header.set"), gid, kOrder);
    header.append(QStringLiteral("fields"), fields);
    appendRefs(header, karta, velkoobchod);
    store.record(header);

    if (!stamp || !currentTo || !deepEq(idTo, *currentTo)) {
        // A new catalogue starts a new epoch; the lines of the old one are left behind.
        Op setTo = opOf(QStringLiteral("order.set_to"), gid, kOrder);
        setTo.append(QStringLiteral("id_to"), idTo);
        const Tup epoch = _stampOf(store.record(setTo));
        for (const auto& [lineKey, qty] : lines)
            recordLineSet(store, gid, lineKey, qty, epoch);
        return;
    }

    const Tup epoch = tup(stamp->ts, stamp->origin);
    for (const auto& [lineKey, qty] : currentLines) {
        if (lines.contains(lineKey))
            continue;
        Op remove = opOf(QStringLiteral("line.remove"), gid, kOrder);
        remove.append(QStringLiteral("linekey"), lineKey);
        remove.append(QStringLiteral("epoch"), epoch);
        store.record(remove);
    }
    for (const auto& [lineKey, qty] : lines) {
        const Value* current = currentLines.find(lineKey);
        if (!current || !deepEq(*current, qty))
            recordLineSet(store, gid, lineKey, qty, epoch);
    }
}

void SyncOps::orderStav(db::Sql& tx, qint64 idObjed, qint64 stav) {
    SyncStore store(tx);
    const std::optional<QString> gid = store.gidForLocal(kOrder, idObjed);
    if (!gid)
        return;
    if (stav == 1) {
        Op op = opOf(QStringLiteral("order.confirm"), *gid, kOrder);
        op.append(QStringLiteral("snapshot"), _orderSnapshot(tx, store, idObjed));
        store.record(op);
    } else {
        store.record(opOf(QStringLiteral("order.open"), *gid, kOrder));
    }
}

Map SyncOps::_pick(const data::Row& row, const QStringList& fieldList, QStringView etype) {
    Map fields;
    fields.reserve(std::size_t(fieldList.size()));
    for (const QString& column : fieldList) {
        Value v = canonField(etype, column, columnValue(row, column));
        if (isTextField(etype, column) || !v.isNull())
            fields.append(column, std::move(v));
    }
    return fields;
}

std::optional<QString> SyncOps::_ensureRefTracked(db::Sql& tx, SyncStore& store, const QString& etype,
                                                  std::optional<qint64> key) {
    if (!key)
        return std::nullopt;
    if (std::optional<QString> bound = store.gidForLocal(etype, *key))
        return bound;
    const bool isKarta = etype == kKarta;
    const std::optional<data::Row> row =
        isKarta ? rowOf(tx, QStringLiteral("karta"), QStringLiteral("id_karty"), *key)
                : rowOf(tx, QStringLiteral("velkoobchod"), QStringLiteral("id_velkoobchod"), *key);
    if (!row)
        return std::nullopt;
    const QString gid = bindNewGid(store, etype, *key, *row);
    Op op = opOf(etype + QStringLiteral(".new"), gid, etype);
    op.append(QStringLiteral("fields"), _pick(*row, isKarta ? kartaFields() : velkoobchodFields(), etype));
    store.record(op);
    return gid;
}

Tup SyncOps::_stampOf(const Op& recorded) {
    return tup(recorded.get(u"ts"), recorded.get(u"origin"));
}

LineMap SyncOps::_orderLines(db::Sql& tx, qint64 idObjed) {
    LineMap lines;
    db::Statement select =
        tx.prepare(QStringLiteral("SELECT id_vyrobku, mnozstvi FROM objed_zbozi WHERE id_objed = ?"));
    select.bind(1, idObjed);
    std::vector<std::pair<qint64, Value>> rows;
    while (select.step()) {
        const data::SqlValue product = select.column(0);
        const auto* id = std::get_if<qint64>(&product);
        rows.emplace_back(id ? *id : 0, valueOf(select.column(1)));
    }
    // Custom products are read only after the lines, so no two statements step at once.
    for (auto& [idVyrobku, qty] : rows)
        lines.set(_lineKey(tx, idVyrobku), std::move(qty));
    return lines;
}

Value SyncOps::_lineKey(db::Sql& tx, qint64 idVyrobku) {
    if (idVyrobku > 0)
        return tup(QStringLiteral("cat"), idVyrobku);
    const std::optional<data::Row> product =
        rowOf(tx, QStringLiteral("vyrobek"), QStringLiteral("id_vyrobku"), idVyrobku);
    if (!product)
        throw std::runtime_error("SyncOps: the custom product " + std::to_string(idVyrobku) +
                                 " of an order line has no row");
    const auto pair = [&](const char* name, QStringView column) {
        return Value(tup(QString::fromLatin1(name), columnValue(*product, column)));
    };
    return canonLinekey(
        tup(QStringLiteral("ost"),
            tup(pair("cislo", u"cislo_vyrobku"), pair("jmeno", u"jmeno"),
                pair("obsah_baleni", u"obsah_baleni"), pair("ks_ktn", u"ks_ktn"), pair("cena", u"cena"))));
}

Value SyncOps::_orderSnapshot(db::Sql& tx, SyncStore& store, qint64 idObjed) {
    const std::optional<data::Row> row =
        rowOf(tx, QStringLiteral("objednavka"), QStringLiteral("id_objed"), idObjed);
    if (!row)
        throw std::runtime_error("SyncOps: the confirmed order " + std::to_string(idObjed) + " has no row");
    MaterialisedEntity content;
    const std::optional<QString> karta = _refGid(store, kKarta, row->integer(u"id_karty"));
    const std::optional<QString> velkoobchod = _refGid(store, kVelkoobchod, row->integer(u"id_velkoobchod"));
    content.karta = karta ? Value(*karta) : Value();
    content.velkoobchod = velkoobchod ? Value(*velkoobchod) : Value();
    content.fields = _pick(*row, orderFields(), kOrder);
    content.fields.append(QStringLiteral("id_to"), columnValue(*row, u"id_to"));
    content.lines = _orderLines(tx, idObjed);
    return contentOf(content);
}

std::optional<QString> SyncOps::_refGid(SyncStore& store, const QString& etype, std::optional<qint64> key) {
    if (!key)
        return std::nullopt;
    return store.gidForLocal(etype, *key);
}

} // namespace synchro
