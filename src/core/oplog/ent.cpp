/*
 * Finds or adds an entity's named field registers and its line registers. Line registers are keyed
 * by a fingerprint of Tup(epoch, line key). Decides whether a line's epoch matches the stamp of
 * the catalogue register, and finds the newest stamp over every set register.
 */
#include "core/oplog/ent.h"

#include "core/oplog/fingerprint.h"

namespace synchro {

Lww& Ent::field(const QString& name) {
    // A linear scan; only on a miss is the name appended, so a name reached only through here
    // appears once.
    for (auto& [n, reg] : fields)
        if (sameText(n, name))
            return reg;
    return addField(name);
}

Lww& Ent::addField(const QString& name) {
    return fields.emplace_back(name, Lww{}).second;
}

const Lww* Ent::findField(QStringView name) const {
    for (const auto& [n, reg] : fields)
        if (n == name)
            return &reg;
    return nullptr;
}

namespace {

// The fingerprint of a key Tup(epoch, line key), and where the line key's part starts; empty when
// the key holds a NaN.
std::string fingerprintOf(const Value& epoch, const Value& lineKey, std::size_t& lineKeyAt) {
    // The form of a two-item Tup: the count header, then the epoch's form, then the line key's.
    std::string form;
    fingerprint::appendCount(form, fingerprint::Tag::Tuple, 2);
    if (!appendFingerprint(form, epoch))
        return {};
    // Records where the line key's form begins, which keyFingerprint later cuts from.
    lineKeyAt = form.size();
    if (!appendFingerprint(form, lineKey))
        return {};
    return form;
}

} // namespace

bool Ent::Line::isCurrentEpoch(const Lww& idTo) const {
    // With no catalogue stamp, the only current epoch is an absent one: a null Value that was not
    // read as parts.
    if (!idTo.isSet())
        return !epochIsParts && epoch.isNull();
    double ts = 0;
    if (epochIsParts)
        return epochTs.toDouble(ts) && ts == idTo.ts() && epochOrigin.text() == idTo.origin();
    const Tup* t = epoch.tup();
    return t && t->items.size() >= 2 && t->items[0].toDouble(ts) && ts == idTo.ts() &&
           t->items[1].isText(idTo.origin());
}

LineReg& Ent::line(Value epoch, Value lineKey) {
    std::size_t lineKeyAt = 0;
    // A NaN anywhere gives an empty form, and an empty fingerprint skips the search, so each call
    // then adds a new line.
    const std::string form = fingerprintOf(epoch, lineKey, lineKeyAt);
    return line(form, lineKeyAt, [&](Line& added) {
        added.epoch = std::move(epoch);
        added.key = std::make_shared<const Value>(std::move(lineKey));
    });
}

Ent::Line& Ent::addLine(std::string_view fingerprint, std::uint64_t tag, std::size_t lineKeyAt) {
    if (lines.empty())
        lines.reserve(8); // an order's usual lines, so that they are seldom moved
    // The line's fingerprint string uses the same memory resource as the vector, so in a fold
    // state it lives in the state's arena.
    Line& added = lines.emplace_back(lines.get_allocator().resource());
    added.fingerprint = fingerprint;
    added.tag = tag;
    added.lineKeyAt = lineKeyAt;
    return added;
}

std::optional<Stamp> Ent::latestStamp() const {
    const Lww* best = nullptr;
    auto visit = [&best](const Lww& r) {
        // A later register replaces best only when it is newer, so of equal stamps the first
        // visited is kept.
        if (r.isSet() && (!best || r.isNewerThan(*best)))
            best = &r;
    };
    visit(deleted);
    visit(karta);
    visit(velkoobchod);
    visit(confirmed);
    visit(opened);
    visit(idTo);
    for (const auto& f : fields)
        visit(f.second);
    for (const Line& l : lines) {
        visit(l.reg.present);
        visit(l.reg.qty);
    }
    if (!best)
        return std::nullopt;
    return best->stamp();
}

} // namespace synchro
