#include "core/oplog/ent.h"

#include "core/oplog/fingerprint.h"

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

// The fingerprint of a key Tup(epoch, line key), and where the line key's part starts.
std::string fingerprintOf(const Tup& key, std::size_t& lineKeyAt) {
    std::string form;
    fingerprint::appendCount(form, fingerprint::Tag::Tuple, key.items.size());
    lineKeyAt = form.size();
    for (std::size_t i = 0; i < key.items.size(); ++i) {
        if (i == 1)
            lineKeyAt = form.size();
        if (!appendFingerprint(form, key.items[i]))
            return {};
    }
    return form;
}

} // namespace

LineReg& Ent::line(const Tup& key) {
    return line(Tup(key));
}

LineReg& Ent::line(Tup&& key) {
    std::size_t lineKeyAt = 0;
    const std::string form = fingerprintOf(key, lineKeyAt);
    return line(form, lineKeyAt, [&key] { return std::move(key); });
}

LineReg& Ent::addLine(Tup&& key, std::string fingerprint, std::size_t hash, std::size_t lineKeyAt) {
    if (lines.empty())
        lines.reserve(4);
    Line& added = lines.emplace_back();
    added.key = std::move(key);
    added.fingerprint = std::move(fingerprint);
    added.hash = hash;
    added.lineKeyAt = lineKeyAt;
    return added.reg;
}

const LineReg* Ent::findLine(const Tup& key) const {
    std::size_t lineKeyAt = 0;
    const std::string form = fingerprintOf(key, lineKeyAt);
    if (form.empty())
        return nullptr;
    const std::size_t h = std::hash<std::string_view>{}(form);
    for (const Line& l : lines)
        if (l.hash == h && l.fingerprint == form)
            return &l.reg;
    return nullptr;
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
