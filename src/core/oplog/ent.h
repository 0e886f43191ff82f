#pragma once

#include "core/oplog/lww.h"
#include "core/oplog/value.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace synchro {

// The registers of one entity. Registers are made on first use and never removed. An entity of a
// fold state keeps its lists in the state's arena; a copy keeps its own.
struct Ent {
    // A line register under its key Tup(epoch, canonical line key). The key is kept as the parts it was
    // read as and made a value only when it is materialised: most keys are in the written form.
    struct Line {
        // The epoch: Tup(epochTs, epochOrigin) when epochIsParts, else epoch.
        bool epochIsParts = false;
        Cell epochTs;
        OriginText epochOrigin;
        Value epoch;
        // The canonical line key; a key read in the written form is made once for the lines of every
        // entity that have it.
        std::shared_ptr<const Value> key;
        Line() = default;
        explicit Line(std::pmr::memory_resource* memory)
            : fingerprint(memory) {}

        std::pmr::string fingerprint; // of the key (see appendFingerprint); empty: the key equals no other
        std::uint64_t tag = 0;        // of the fingerprint (see tagOf)
        std::size_t lineKeyAt = 0;    // where the line key's part of the fingerprint starts
        LineReg reg;

        // The fingerprint of the canonical line key; empty when the key equals no other.
        std::string_view keyFingerprint() const {
            return fingerprint.empty() ? std::string_view() : std::string_view(fingerprint).substr(lineKeyAt);
        }
        // Whether the epoch is the order's current one: both absent, or the epoch names the stamp of
        // the catalogue register.
        bool isCurrentEpoch(const Lww& idTo) const;
    };

    Ent() = default;
    explicit Ent(std::pmr::memory_resource* memory)
        : fields(memory)
        , lines(memory) {}

    std::optional<QString> etype;
    Lww deleted;
    std::pmr::vector<std::pair<QString, Lww>> fields; // in order of first write
    Lww karta;
    Lww velkoobchod;
    std::pmr::vector<Line> lines; // in order of first write
    Lww confirmed;                // the canonical snapshot, or its text as written (see canonContent)
    Lww opened;
    Lww idTo; // its stamp is the order's current line epoch

    Lww& field(const QString& name);
    // Appends a field the entity does not have yet.
    Lww& addField(const QString& name);
    // The field at position i when it is name, compared by the text's data (names are shared texts).
    Lww* fieldAt(std::size_t i, const QString& name) {
        return i < fields.size() && fields[i].first.constData() == name.constData() ? &fields[i].second
                                                                                    : nullptr;
    }
    const Lww* findField(QStringView name) const;
    LineReg& line(Value epoch, Value lineKey);
    // The same for the key whose fingerprint is given, the line key's part from lineKeyAt on;
    // fillKey(line) sets the key of a new line.
    template <typename FillKey>
    LineReg& line(std::string_view fingerprint, std::size_t lineKeyAt, FillKey&& fillKey) {
        const std::uint64_t tag = tagOf(fingerprint);
        if (!fingerprint.empty())
            for (Line& l : lines)
                if (l.tag == tag && l.fingerprint == fingerprint)
                    return l.reg;
        Line& added = addLine(fingerprint, tag, lineKeyAt);
        fillKey(added);
        return added.reg;
    }

    // The greatest stamp over every set register; none when no register is set.
    std::optional<Stamp> latestStamp() const;

private:
    // Tells most keys of one entity apart without reading their fingerprints: the size and the last
    // eight bytes, which hold the line key's last part.
    static std::uint64_t tagOf(std::string_view fingerprint) {
        std::uint64_t last = 0;
        const std::size_t n = std::min<std::size_t>(fingerprint.size(), sizeof last);
        if (n > 0)
            std::memcpy(&last, fingerprint.data() + fingerprint.size() - n, n);
        return last ^ (std::uint64_t(fingerprint.size()) << 48);
    }
    Line& addLine(std::string_view fingerprint, std::uint64_t tag, std::size_t lineKeyAt);
};

} // namespace synchro
