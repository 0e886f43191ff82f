/*
 * Folds decoded operations into a FoldState. applyOp moves the operation into takeParts, which
 * fills an OpParts from its known keys. checkParts throws TypeError before any register is
 * written, and applyParts then replaces the origin with the state's kept text. applyCheckedParts
 * writes the gid's entity registers, each stamped with that origin and ts. Line operations address
 * a line register by Tup(epoch, line key), which lineOf builds either from values or from
 * fingerprint forms a reader has already written.
 */
#include "core/oplog/fold.h"

#include "core/oplog/canon.h"
#include "core/oplog/entity_tables.h"
#include "core/oplog/fingerprint.h"
#include "core/oplog/op_envelope.h"
#include "core/oplog/op_parts.h"

namespace synchro {

namespace {

[[noreturn]] void typeError(const char* what) {
    throw TypeError(std::string("applyOp: ") + what);
}

// canonField on a register value: a text field turns null into "", any other field "" into null.
void canonCell(const EntityField* field, Cell& value) {
    // A field with no table entry (null) is handled like a non-text field: its empty text becomes
    // null.
    if (field && field->kind == FieldKind::Text) {
        if (value.isNull())
            value = Cell::emptyText();
    } else if (value.isEmptyText()) {
        value = Cell();
    }
}

// The parts of a decoded operation; its texts stay in the operation.
void takeParts(Op& op, OpParts& p) {
    // One bit per envelope key, so a key repeated in the operation counts only where it first
    // occurs; part.key must stay below 32 for the shift.
    unsigned seen = 0;
    for (auto& [key, value] : op) {
        const EnvelopeKey& part = envelopeKey(QStringView(key));
        const unsigned bit = 1u << unsigned(part.key);
        if (part.kind == PartKind::Skipped || part.kind == PartKind::Tag || (seen & bit))
            continue; // the first of repeated keys counts
        seen |= bit;
        switch (part.kind) {
        case PartKind::Text:
            // A pointer to member chosen by the envelope key, so one case fills whichever text
            // part the key names.
            p.*part.text = value.text();
            break;
        case PartKind::Gid:
            p.gid = value.text();
            break;
        case PartKind::Origin:
            p.origin = value.text();
            break;
        case PartKind::Ts:
            // A ts that is not a number leaves p.ts empty, which checkParts then rejects.
            if (double ts = 0; value.toDouble(ts))
                p.ts = ts;
            break;
        case PartKind::Fields:
            // Fields that are not a map leave fieldsIsMap false, so applyCheckedParts writes no
            // field; the names stay pointers into the operation's map, so the operation must
            // outlive the parts.
            if (Map* fields = value.map()) {
                p.fieldsIsMap = true;
                p.fields.reserve(fields->size());
                for (auto& [name, v] : *fields)
                    p.fields.emplace_back(&name, Cell::of(std::move(v)));
            }
            break;
        case PartKind::Cell:
            p.*part.cell = Cell::of(std::move(value));
            break;
        case PartKind::PresentCell:
            p.*part.presentCell = Cell::of(std::move(value));
            break;
        case PartKind::Linekey:
            p.linekey = std::move(value);
            break;
        case PartKind::Epoch:
            p.epoch = std::move(value);
            break;
        case PartKind::Snapshot:
            p.snapshot = std::move(value);
            break;
        case PartKind::Skipped:
        case PartKind::Tag:
            break;
        }
    }
}

// The line register of the operation's key Tup(epoch, canonical line key).
LineReg& lineOf(Ent& ent, OpParts& p) {
    // With no forms from a reader, the entity looks the line up by the epoch and canonical line
    // key values themselves.
    if (p.epochForm.empty() && p.linekeyForm.empty())
        return ent.line(std::move(p.epoch), canonLinekey(std::move(p.linekey)));
    // The line key is made canonical only when no form of it was given; a given form is appended
    // as it stands.
    Value linekey = p.linekeyForm.empty() ? canonLinekey(std::move(p.linekey)) : Value();
    std::string& form = p.lineForm;
    form.clear();
    fingerprint::appendCount(form, fingerprint::Tag::Tuple, 2);
    auto appendPart = [&form](const std::string& partForm, const Value& value) {
        if (partForm.empty())
            return appendFingerprint(form, value);
        form += partForm;
        return true;
    };
    bool comparable = appendPart(p.epochForm, p.epoch);
    const std::size_t lineKeyAt = form.size();
    comparable = comparable && appendPart(p.linekeyForm, linekey);
    if (!comparable)
        form.clear(); // holds a NaN: equals no other key
    // lineKeyAt marks where the line key's form starts inside form; with an epoch form the
    // callback stores the epoch as its ts and origin rather than as a value.
    return ent.line(form, lineKeyAt, [&](Ent::Line& line) {
        if (p.epochForm.empty()) {
            line.epoch = std::move(p.epoch);
        } else {
            line.epochIsParts = true;
            line.epochTs = p.epochTs;
            line.epochOrigin.view({*p.epochOrigin});
        }
        line.key = p.linekeyForm.empty() ? std::make_shared<const Value>(std::move(linekey))
                                         : p.writtenLinekey->sharedValue();
    });
}

} // namespace

void applyParts(FoldState& state, OpParts& p) {
    checkParts(p);
    // Registers are stamped with the state's one text per device rather than the operation's,
    // which the operation does not outlive.
    p.origin = &state.origin(*p.origin).text;
    applyCheckedParts(state, p);
}

void checkParts(OpParts& p) {
    if (!p.gid && !p.gidUtf8)
        typeError("the operation's \"gid\" is not a text");
    if (!p.origin)
        typeError("the operation's \"origin\" is not a text");
    if (!p.kind)
        typeError("the operation's \"kind\" is not a text");
    if (!p.ts)
        typeError("the operation's \"ts\" is not a number");
    // Only order.confirm uses the snapshot: JSON text is borrowed as it is, otherwise the value is
    // made canonical first.
    if (equalsAscii(*p.kind, "order.confirm"))
        p.checkedSnapshot = p.snapshotText.empty() ? Cell::of(canonContent(std::move(p.snapshot)))
                                                   : Cell::borrowedJson(p.snapshotText);
}

void applyCheckedParts(FoldState& state, OpParts& p) {
    const double ts = *p.ts;
    const StateOrigin origin{*p.origin};
    const QString& kind = *p.kind;

    // Texts the registers take are copied into the state's arena.
    auto keep = [&state](std::string_view bytes) { return state.keep(bytes); };
    Ent* ent =
        p.gidUtf8 ? state.findOrInsertUtf8(*p.gidUtf8, p.gidHash).first : state.findOrInsert(*p.gid).first;
    // Once an entity has a type, later operations naming another type leave it unchanged.
    if (!ent->etype && p.etype)
        ent->etype = *p.etype;

    // Every operation writes deleted: true when its kind ends in ".delete" (seven characters),
    // false for any other kind, so whichever write the register keeps decides it.
    const bool deletes = kind.size() >= 7 && equalsAscii(QStringView(kind).last(7), ".delete");
    ent->deleted.write(Cell::boolean(deletes), origin, ts);
    if (equalsAscii(kind, "order.new") || equalsAscii(kind, "order.set_to"))
        ent->idTo.write(std::move(p.idTo), origin, ts, keep);
    if (p.fieldsIsMap) {
        const EntityTable* table = ent->etype ? entityTable(*ent->etype) : nullptr;
        // The names of an operation's fields are distinct: an entity without fields takes them all.
        const bool fresh = ent->fields.empty();
        if (fresh)
            ent->fields.reserve(p.fields.size());
        std::size_t position = 0;
        for (auto& [namePtr, value] : p.fields) {
            const QString& name = *namePtr;
            // Operations write an entity's fields in one order, mostly the table's; an edit may write some.
            const std::size_t at = position++;
            const EntityField* field = table ? table->field(name, at) : nullptr;
            // A fresh entity appends each field in turn; otherwise the register at the same
            // position is tried, then the one at the field's index in the table, and last the
            // lookup by name.
            Lww* found = fresh ? &ent->addField(name) : ent->fieldAt(at, name);
            if (!found && field)
                found = ent->fieldAt(std::size_t(field - table->fields.data()), name);
            Lww& reg = found ? *found : ent->field(name);
            // A write the register would not take skips canonCell as well.
            if (!reg.takes(origin.text, ts))
                continue;
            canonCell(field, value);
            reg.write(std::move(value), origin, ts, keep);
        }
    }
    if (p.karta)
        ent->karta.write(std::move(*p.karta), origin, ts, keep);
    if (p.velkoobchod)
        ent->velkoobchod.write(std::move(*p.velkoobchod), origin, ts, keep);

    if (equalsAscii(kind, "line.set")) {
        LineReg& line = lineOf(*ent, p);
        line.present.write(Cell::boolean(true), origin, ts);
        line.qty.write(std::move(p.qty), origin, ts, keep);
    } else if (equalsAscii(kind, "line.remove")) {
        lineOf(*ent, p).present.write(Cell::boolean(false), origin, ts);
    } else if (equalsAscii(kind, "order.confirm")) {
        ent->confirmed.write(std::move(p.checkedSnapshot), origin, ts, keep);
    } else if (equalsAscii(kind, "order.open")) {
        ent->opened.write(Cell::boolean(true), origin, ts);
    }
}

void applyOp(FoldState& state, Op&& op) {
    OpParts parts;
    takeParts(op, parts);
    applyParts(state, parts);
}

void applyOp(FoldState& state, const Op& op) {
    applyOp(state, Op(op));
}

} // namespace synchro
