#pragma once

#include "core/oplog/cell.h"
#include "core/oplog/value.h"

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

// to = text, counting no reference when to holds the same text already: the registers of one device
// share its text, and most writes find it there.
inline void shareText(QString& to, const QString& text) {
    if (to.isNull() != text.isNull() || to.constData() != text.constData() || to.size() != text.size())
        to = text;
}

// Last-writer-wins register: of two writes the one with the greater stamp stays; an equal stamp is
// ignored, so replaying a write changes nothing. Unset until the first write.
class Lww {
public:
    bool isSet() const { return !m_origin.isNull(); }
    const Cell& cell() const { return m_value; }
    Value value() const { return m_value.toValue(); }
    double ts() const { return m_ts; }
    // Null while unset.
    const QString& origin() const { return m_origin; }
    std::optional<Stamp> stamp() const {
        if (!isSet())
            return std::nullopt;
        return Stamp{m_ts, m_origin};
    }
    bool isNewerThan(const Lww& other) const { return stampGt(m_ts, m_origin, other.m_ts, other.m_origin); }

    // Returns whether the register took the write.
    bool write(Cell&& v, const QString& byOrigin, double atTs) {
        if (!takes(byOrigin, atTs))
            return false;
        // An equal text is kept: edits rewrite every field, and most fields stay as they were.
        if (!m_value.sameText(v)) {
            m_value = std::move(v);
            m_value.own();
        }
        setStamp(byOrigin, atTs);
        return true;
    }

    // The same, the bytes of a borrowed value copied by keep (see Cell::rebase) instead of owned.
    template <typename Keep> bool write(Cell&& v, const QString& byOrigin, double atTs, Keep&& keep) {
        if (!takes(byOrigin, atTs))
            return false;
        if (!m_value.sameText(v)) {
            m_value = std::move(v);
            m_value.rebase(keep);
        }
        setStamp(byOrigin, atTs);
        return true;
    }

    // Moves the value out, leaving the stamp: for materialising a fold that is dropped afterwards.
    Value takeValue() { return m_value.takeValue(); }

    // Whether a write with this stamp would be taken.
    bool takes(const QString& byOrigin, double atTs) const {
        return !isSet() || stampGt(atTs, byOrigin, m_ts, m_origin);
    }

private:
    void setStamp(const QString& byOrigin, double atTs) {
        m_ts = atTs;
        if (byOrigin.isNull())
            m_origin = QStringLiteral(""); // a set stamp
        else
            shareText(m_origin, byOrigin);
    }

    Cell m_value;
    double m_ts = 0;
    QString m_origin; // null while unset
};

// The two registers of one order line: whether it exists, and its quantity.
struct LineReg {
    Lww present;
    Lww qty;
};

} // namespace synchro
