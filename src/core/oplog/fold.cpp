#include "core/oplog/fold.h"

#include "core/oplog/canon.h"

namespace synchro {

namespace {

// The parts of an operation the merge reads, found in one pass over its keys.
struct OpParts {
    Value* kind = nullptr;
    Value* gid = nullptr;
    Value* etype = nullptr;
    Value* ts = nullptr;
    Value* origin = nullptr;
    Value* fields = nullptr;
    Value* karta = nullptr;
    Value* velkoobchod = nullptr;
    Value* idTo = nullptr;
    Value* linekey = nullptr;
    Value* qty = nullptr;
    Value* epoch = nullptr;
    Value* snapshot = nullptr;
};

// Picks the slot of a key by its length and first letter, then compares the whole key once.
Value** slotFor(OpParts& p, const QString& key) {
    switch (key.size()) {
    case 2:
        return equalsAscii(key, "ts") ? &p.ts : nullptr;
    case 3:
        return equalsAscii(key, "gid") ? &p.gid : equalsAscii(key, "qty") ? &p.qty : nullptr;
    case 4:
        return equalsAscii(key, "kind") ? &p.kind : nullptr;
    case 5:
        switch (key.front().unicode()) {
        case 'e':
            return equalsAscii(key, "etype") ? &p.etype : equalsAscii(key, "epoch") ? &p.epoch : nullptr;
        case 'k':
            return equalsAscii(key, "karta") ? &p.karta : nullptr;
        case 'i':
            return equalsAscii(key, "id_to") ? &p.idTo : nullptr;
        default:
            return nullptr;
        }
    case 6:
        switch (key.front().unicode()) {
        case 'o':
            return equalsAscii(key, "origin") ? &p.origin : nullptr;
        case 'f':
            return equalsAscii(key, "fields") ? &p.fields : nullptr;
        default:
            return nullptr;
        }
    case 7:
        return equalsAscii(key, "linekey") ? &p.linekey : nullptr;
    case 8:
        return equalsAscii(key, "snapshot") ? &p.snapshot : nullptr;
    case 11:
        return equalsAscii(key, "velkoobchod") ? &p.velkoobchod : nullptr;
    default:
        return nullptr;
    }
}

OpParts partsOf(Op& op) {
    OpParts p;
    for (auto& [key, value] : op) {
        Value** slot = slotFor(p, key);
        if (slot && !*slot)
            *slot = &value;
    }
    return p;
}

Value take(Value* v) {
    return v ? std::move(*v) : Value();
}

[[noreturn]] void typeError(const char* what) {
    throw TypeError(std::string("applyOp: ") + what);
}

} // namespace

void applyOp(FoldState& state, Op&& op) {
    OpParts p = partsOf(op);
    if (!p.gid || !p.gid->isText())
        typeError("the operation's \"gid\" is not a text");
    if (!p.origin || !p.origin->isText())
        typeError("the operation's \"origin\" is not a text");
    if (!p.kind || !p.kind->isText())
        typeError("the operation's \"kind\" is not a text");
    double ts = 0;
    if (!p.ts || !p.ts->toDouble(ts))
        typeError("the operation's \"ts\" is not a number");
    const QString& gid = *p.gid->text();
    const QString& origin = *p.origin->text();
    const QString& kind = *p.kind->text();
    const QString* opEtype = p.etype ? p.etype->text() : nullptr;

    // The only part that can still fail, read before anything changes.
    Value snapshot;
    if (equalsAscii(kind, "order.confirm"))
        snapshot = canonContent(take(p.snapshot));

    Ent* ent = state.findOrInsert(gid).first;
    if (!ent->etype && opEtype)
        ent->etype = *opEtype;

    ent->deleted.write(kind.endsWith(QLatin1StringView(".delete")), origin, ts);
    if (equalsAscii(kind, "order.new") || equalsAscii(kind, "order.set_to"))
        ent->idTo.write(take(p.idTo), origin, ts);
    if (p.fields) {
        if (Map* fields = p.fields->map()) {
            const QStringView etype = ent->etype ? QStringView(*ent->etype) : QStringView();
            if (ent->fields.empty())
                ent->fields.reserve(fields->size());
            std::size_t position = 0;
            for (auto& [name, value] : *fields) {
                canonFieldInPlace(etype, name, value);
                ent->field(name, position++).write(std::move(value), origin, ts);
            }
        }
    }
    if (p.karta)
        ent->karta.write(std::move(*p.karta), origin, ts);
    if (p.velkoobchod)
        ent->velkoobchod.write(std::move(*p.velkoobchod), origin, ts);

    if (equalsAscii(kind, "line.set")) {
        LineReg& line = ent->line(tup(take(p.epoch), canonLinekey(take(p.linekey))));
        line.present.write(true, origin, ts);
        line.qty.write(take(p.qty), origin, ts);
    } else if (equalsAscii(kind, "line.remove")) {
        ent->line(tup(take(p.epoch), canonLinekey(take(p.linekey)))).present.write(false, origin, ts);
    } else if (equalsAscii(kind, "order.confirm")) {
        ent->confirmed.write(std::move(snapshot), origin, ts);
    } else if (equalsAscii(kind, "order.open")) {
        ent->opened.write(true, origin, ts);
    }
}

void applyOp(FoldState& state, const Op& op) {
    applyOp(state, Op(op));
}

} // namespace synchro
