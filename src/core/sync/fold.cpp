/*
 * Applies one decoded operation to the fold state, where each entity holds last-writer-wins
 * registers stamped with origin and ts. partsOf finds the keys the merge reads in one pass over
 * the operation. applyOp then requires gid, origin and kind to be texts and ts to be a number,
 * throwing TypeError before anything changes. It then writes each part that is present into the
 * entity's registers under that stamp. The const overload copies the operation so that the rvalue
 * overload can move values out of it.
 */
#include "core/sync/fold.h"

#include "core/sync/canon.h"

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

OpParts partsOf(Op& op) {
    OpParts p;
    for (auto& [key, value] : op) {
        Value** slot = nullptr;
        if (key == u"kind")
            slot = &p.kind;
        else if (key == u"gid")
            slot = &p.gid;
        else if (key == u"etype")
            slot = &p.etype;
        else if (key == u"ts")
            slot = &p.ts;
        else if (key == u"origin")
            slot = &p.origin;
        else if (key == u"fields")
            slot = &p.fields;
        else if (key == u"karta")
            slot = &p.karta;
        else if (key == u"velkoobchod")
            slot = &p.velkoobchod;
        else if (key == u"id_to")
            slot = &p.idTo;
        else if (key == u"linekey")
            slot = &p.linekey;
        else if (key == u"qty")
            slot = &p.qty;
        else if (key == u"epoch")
            slot = &p.epoch;
        else if (key == u"snapshot")
            slot = &p.snapshot;
        // When a key appears more than once, its first value is kept and later ones are ignored.
        if (slot && !*slot)
            *slot = &value;
    }
    return p;
}

// Moves the value out of the operation, so each part is consumed at most once; a missing part
// gives an empty Value.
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
    if (kind == u"order.confirm")
        snapshot = canonContent(take(p.snapshot));

    // findOrInsert creates the entity the first time its gid is seen. The etype is taken from the
    // first operation that carries one and is never replaced afterwards.
    Ent* ent = state.findOrInsert(gid).first;
    if (!ent->etype && opEtype)
        ent->etype = *opEtype;

    // Every operation writes the deleted register: a kind ending in ".delete" writes true, and any
    // other kind writes false under its own stamp.
    ent->deleted.write(kind.endsWith(u".delete"), origin, ts);
    if (kind == u"order.new" || kind == u"order.set_to")
        ent->idTo.write(take(p.idTo), origin, ts);
    // A "fields" value that is not a map is ignored. canonField gets an empty etype while no
    // operation has named the entity's type yet.
    if (p.fields) {
        if (Map* fields = p.fields->map()) {
            const QStringView etype = ent->etype ? QStringView(*ent->etype) : QStringView();
            for (auto& [name, value] : *fields)
                ent->field(name).write(canonField(etype, name, std::move(value)), origin, ts);
        }
    }
    if (p.karta)
        ent->karta.write(std::move(*p.karta), origin, ts);
    if (p.velkoobchod)
        ent->velkoobchod.write(std::move(*p.velkoobchod), origin, ts);

    if (kind == u"line.set") {
        // A line is keyed by the pair of epoch and canonical linekey; a missing epoch or linekey
        // puts an empty Value in that key.
        LineReg& line = ent->line(tup(take(p.epoch), canonLinekey(take(p.linekey))));
        line.present.write(true, origin, ts);
        line.qty.write(take(p.qty), origin, ts);
    } else if (kind == u"line.remove") {
        ent->line(tup(take(p.epoch), canonLinekey(take(p.linekey)))).present.write(false, origin, ts);
    } else if (kind == u"order.confirm") {
        ent->confirmed.write(std::move(snapshot), origin, ts);
    } else if (kind == u"order.open") {
        ent->opened.write(true, origin, ts);
    }
}

void applyOp(FoldState& state, const Op& op) {
    applyOp(state, Op(op));
}

} // namespace synchro
