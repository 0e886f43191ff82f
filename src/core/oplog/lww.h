#pragma once

#include "core/oplog/cell.h"
#include "core/oplog/value.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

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

// A device identifier that a fold state keeps for as long as its registers live (FoldState::origin):
// the registers of the state point at it instead of holding a copy.
struct StateOrigin {
    const QString& text;
};

// The device identifier of a stamp in one word: either a view of a text its fold state keeps
// (StateOrigin), or a copy of its own, which a copy always makes, so that a register copied out of
// its state outlives the state. Null while unset.
class OriginText {
public:
    OriginText() noexcept = default;
    ~OriginText() { release(); }
    OriginText(const OriginText& other)
        : m_bits(other.m_bits ? owned(other.text()) : 0) {}
    OriginText(OriginText&& other) noexcept
        : m_bits(std::exchange(other.m_bits, 0)) {}
    OriginText& operator=(const OriginText& other) {
        if (this != &other)
            *this = OriginText(other);
        return *this;
    }
    OriginText& operator=(OriginText&& other) noexcept {
        if (this != &other) {
            release();
            m_bits = std::exchange(other.m_bits, 0);
        }
        return *this;
    }

    bool isNull() const { return m_bits == 0; }
    const QString& text() const { return m_bits ? *pointer() : nullText(); }

    void view(StateOrigin origin) {
        if (pointer() != &origin.text) {
            release();
            m_bits = reinterpret_cast<std::uintptr_t>(&origin.text);
        }
    }
    void copy(const QString& origin) {
        if (m_bits & kOwned) {
            *pointer() = origin;
            return;
        }
        release();
        m_bits = owned(origin);
    }

private:
    static constexpr std::uintptr_t kOwned = 1;

    static const QString& nullText() {
        static const QString none;
        return none;
    }
    static std::uintptr_t owned(const QString& text) {
        return reinterpret_cast<std::uintptr_t>(new QString(text)) | kOwned;
    }
    QString* pointer() const { return reinterpret_cast<QString*>(m_bits & ~kOwned); }
    void release() noexcept {
        if (m_bits & kOwned)
            delete pointer();
        m_bits = 0;
    }

    std::uintptr_t m_bits = 0; // a QString's address; kOwned set when this holder made it
};

// Last-writer-wins register: of two writes the one with the greater stamp stays; an equal stamp is
// ignored, so replaying a write changes nothing. Unset until the first write.
class Lww {
public:
    bool isSet() const { return !m_origin.isNull(); }
    const Cell& cell() const { return m_value; }
    Value value() const { return m_value.toValue(); }
    double ts() const { return m_ts; }
    // Null while unset.
    const QString& origin() const { return m_origin.text(); }
    std::optional<Stamp> stamp() const {
        if (!isSet())
            return std::nullopt;
        return Stamp{m_ts, origin()};
    }
    bool isNewerThan(const Lww& other) const { return stampGt(m_ts, origin(), other.m_ts, other.origin()); }

    // Returns whether the register took the write. A null origin is a set stamp, the least at its time.
    bool write(Cell&& v, const QString& byOrigin, double atTs) {
        if (!takes(byOrigin, atTs))
            return false;
        setValue(std::move(v));
        m_origin.copy(byOrigin.isNull() ? QStringLiteral("") : byOrigin);
        m_ts = atTs;
        return true;
    }
    // The same for a register of the fold state that keeps the origin.
    bool write(Cell&& v, StateOrigin byOrigin, double atTs) {
        if (!takes(byOrigin.text, atTs))
            return false;
        setValue(std::move(v));
        setStamp(byOrigin, atTs);
        return true;
    }
    // The same, the bytes of a borrowed value copied by keep (see Cell::rebase) instead of owned.
    template <typename Keep> bool write(Cell&& v, StateOrigin byOrigin, double atTs, Keep&& keep) {
        if (!takes(byOrigin.text, atTs))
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
        return !isSet() || stampGt(atTs, byOrigin, m_ts, origin());
    }

private:
    // An equal text is kept: edits rewrite every field, and most fields stay as they were.
    void setValue(Cell&& v) {
        if (!m_value.sameText(v)) {
            m_value = std::move(v);
            m_value.own();
        }
    }
    void setStamp(StateOrigin byOrigin, double atTs) {
        m_ts = atTs;
        m_origin.view(byOrigin);
    }

    Cell m_value;
    double m_ts = 0;
    OriginText m_origin;
};

static_assert(sizeof(Lww) == 40);

// The two registers of one order line: whether it exists, and its quantity.
struct LineReg {
    Lww present;
    Lww qty;
};

} // namespace synchro
