#pragma once

#include "core/oplog/lww.h"
#include "core/oplog/value.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace synchro {

// The registers of one entity. Registers are made on first use and never removed.
struct Ent {
    // A line register under its key Tup(epoch, canonical line key).
    struct Line {
        Tup key;
        std::string fingerprint;   // of the key (see appendFingerprint); empty: the key equals no other
        std::size_t hash = 0;      // of the fingerprint
        std::size_t lineKeyAt = 0; // where the line key's part of the fingerprint starts
        LineReg reg;

        // The fingerprint of the canonical line key; empty when the key equals no other.
        std::string_view keyFingerprint() const {
            return fingerprint.empty() ? std::string_view() : std::string_view(fingerprint).substr(lineKeyAt);
        }
    };

    std::optional<QString> etype;
    Lww deleted;
    std::vector<std::pair<QString, Lww>> fields; // in order of first write
    Lww karta;
    Lww velkoobchod;
    std::vector<Line> lines; // in order of first write
    Lww confirmed;           // the canonical snapshot, or its text as written (see canonContent)
    Lww opened;
    Lww idTo; // its stamp is the order's current line epoch

    Lww& field(const QString& name);
    // The same, looking first at position hint: operations write fields in one fixed order.
    Lww& field(const QString& name, std::size_t hint);
    const Lww* findField(QStringView name) const;
    LineReg& line(const Tup& key);
    LineReg& line(Tup&& key);
    // The same for the key whose fingerprint is given, the line key's part from lineKeyAt on; makeKey()
    // makes the key when it is new.
    template <typename MakeKey>
    LineReg& line(std::string_view fingerprint, std::size_t lineKeyAt, MakeKey&& makeKey) {
        const std::size_t h = std::hash<std::string_view>{}(fingerprint);
        for (Line& l : lines)
            if (l.hash == h && l.fingerprint == fingerprint && !fingerprint.empty())
                return l.reg;
        return addLine(makeKey(), std::string(fingerprint), h, lineKeyAt);
    }
    const LineReg* findLine(const Tup& key) const;

    // The greatest stamp over every set register; none when no register is set.
    std::optional<Stamp> latestStamp() const;

private:
    LineReg& addLine(Tup&& key, std::string fingerprint, std::size_t hash, std::size_t lineKeyAt);
};

} // namespace synchro
