#pragma once

#include "core/oplog/lww.h"
#include "core/oplog/value.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace synchro {

// The registers of one entity. Registers are made on first use and never removed.
struct Ent {
    // A line register under its key Tup(epoch, canonical line key).
    struct Line {
        Tup key;
        std::uint32_t hash = 0;
        LineReg reg;
    };

    std::optional<QString> etype;
    Lww deleted;
    std::vector<std::pair<QString, Lww>> fields; // in order of first write
    Lww karta;
    Lww velkoobchod;
    std::vector<Line> lines; // in order of first write
    Lww confirmed;
    Lww opened;
    Lww idTo; // its stamp is the order's current line epoch

    Lww& field(const QString& name);
    // The same, looking first at position hint: operations write fields in one fixed order.
    Lww& field(const QString& name, std::size_t hint);
    const Lww* findField(QStringView name) const;
    LineReg& line(const Tup& key);
    LineReg& line(Tup&& key);
    const LineReg* findLine(const Tup& key) const;

    // The greatest stamp over every set register; none when no register is set.
    std::optional<Stamp> latestStamp() const;
};

} // namespace synchro
