#include "core/oplog/ent.h"

namespace synchro {

Lww& Ent::field(const QString& name) {
    for (auto& [n, reg] : fields)
        if (sameText(n, name))
            return reg;
    return fields.emplace_back(name, Lww{}).second;
}

Lww& Ent::field(const QString& name, std::size_t hint) {
    if (hint < fields.size() && sameText(fields[hint].first, name))
        return fields[hint].second;
    return field(name);
}

const Lww* Ent::findField(QStringView name) const {
    for (const auto& [n, reg] : fields)
        if (n == name)
            return &reg;
    return nullptr;
}

namespace {

template <typename E> auto* findLineIn(E& lines, const Tup& key, std::uint32_t hash) {
    for (auto& l : lines)
        if (l.hash == hash && deepEq(l.key, key))
            return &l.reg;
    return static_cast<decltype(&lines.front().reg)>(nullptr);
}

} // namespace

LineReg& Ent::line(const Tup& key) {
    return line(Tup(key));
}

LineReg& Ent::line(Tup&& key) {
    const std::uint32_t h = hashOf(key);
    if (LineReg* reg = findLineIn(lines, key, h))
        return *reg;
    if (lines.empty())
        lines.reserve(4);
    Line& added = lines.emplace_back();
    added.key = std::move(key);
    added.hash = h;
    return added.reg;
}

const LineReg* Ent::findLine(const Tup& key) const {
    return findLineIn(lines, key, hashOf(key));
}

std::optional<Stamp> Ent::latestStamp() const {
    const Lww* best = nullptr;
    auto visit = [&best](const Lww& r) {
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
