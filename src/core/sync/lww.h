#pragma once

#include "core/sync/value.h"

#include <QString>

#include <optional>

namespace synchro {

// Who wrote a register and when: seconds since 1970 and the device identifier.
struct Stamp {
    double ts = 0;
    QString origin;

    friend bool operator==(const Stamp&, const Stamp&) = default;
};

// a is greater: a later ts, or at equal ts the origin that is greater in code-unit order.
// A NaN ts on either side gives false.
inline bool stampGt(double aTs, const QString& aOrigin, double bTs, const QString& bOrigin) {
    if (aTs > bTs)
        return true;
    return aTs == bTs && aOrigin > bOrigin;
}
inline bool stampGt(const Stamp& a, const Stamp& b) {
    return stampGt(a.ts, a.origin, b.ts, b.origin);
}

// Last-writer-wins register: of two writes the one with the greater stamp stays; an equal stamp is
// ignored, so replaying a write changes nothing.
struct Lww {
    Value value;
    double ts = 0;
    QString origin;
    bool isSet = false;

    // Returns whether the register changed.
    bool write(Value v, const QString& byOrigin, double atTs) {
        if (isSet && !stampGt(atTs, byOrigin, ts, origin))
            return false;
        value = std::move(v);
        ts = atTs;
        origin = byOrigin;
        isSet = true;
        return true;
    }

    std::optional<Stamp> stamp() const {
        if (!isSet)
            return std::nullopt;
        return Stamp{ts, origin};
    }
};

// The two registers of one order line: whether it exists, and its quantity.
struct LineReg {
    Lww present;
    Lww qty;
};

} // namespace synchro
