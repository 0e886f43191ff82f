#pragma once

#include "core/data_models/record_hash.h"
#include "core/data_models/row.h"

#include <QString>

#include <optional>

struct VelkoobchodFlags {
    static constexpr qint64 Morvane = 1; // the wholesaler belongs to the firm
};

struct VelkoobchodFields {
    qint64 id = 0;
    QString jmeno{};
    qint64 priorita = 0; // position in the wholesaler lists, ascending
    qint64 enabled = 0;  // 1 offered in the order editor
    QString mail{};
    qint64 marze = 0;        // the principal's margin in percent
    qint64 output_flags = 0; // VelkoobchodFlags bits
    qint64 tyden = 0;        // day of the week for the weekly report, 0 Monday … 6 Sunday
};

// Changes for Velkoobchod::copyWith; an absent member keeps the field.
struct VelkoobchodChanges {
    std::optional<qint64> id{};
    std::optional<QString> jmeno{};
    std::optional<qint64> priorita{};
    std::optional<qint64> enabled{};
    std::optional<QString> mail{};
    std::optional<qint64> marze{};
    std::optional<qint64> output_flags{};
    std::optional<qint64> tyden{};
};

// A wholesaler (table velkoobchod, key column id_velkoobchod).
class Velkoobchod {
public:
    Velkoobchod() = default;
    explicit Velkoobchod(VelkoobchodFields fields)
        : m_f(std::move(fields)) {}

    const VelkoobchodFields& fields() const { return m_f; }
    qint64 id() const { return m_f.id; }
    const QString& jmeno() const { return m_f.jmeno; }
    qint64 priorita() const { return m_f.priorita; }
    qint64 enabled() const { return m_f.enabled; }
    const QString& mail() const { return m_f.mail; }
    qint64 marze() const { return m_f.marze; }
    qint64 output_flags() const { return m_f.output_flags; }
    qint64 tyden() const { return m_f.tyden; }

    // Throws RecordError when id_velkoobchod is missing; missing or NULL texts read as "", numbers as 0.
    static Velkoobchod fromMap(const data::Row& row);
    // The key column comes last and is always present.
    data::Row toMap() const;

    Velkoobchod copyWith(const VelkoobchodChanges& changes) const;

    // Debug text only.
    QString toString() const;

    friend bool operator==(const Velkoobchod&, const Velkoobchod&);

private:
    VelkoobchodFields m_f;
};

size_t qHash(const Velkoobchod& vo, size_t seed = 0) noexcept;

// Key of the statement's sums: a wholesaler with a discount.
class VoSleva {
public:
    VoSleva(Velkoobchod velkoobchod, qint64 sleva)
        : m_velkoobchod(std::move(velkoobchod))
        , m_sleva(sleva) {}

    const Velkoobchod& velkoobchod() const { return m_velkoobchod; }
    qint64 sleva() const { return m_sleva; }

    // The wholesalers' names by code units, then the discount ascending. Negative, zero or positive.
    int compareTo(const VoSleva& other) const;
    friend bool operator<(const VoSleva& a, const VoSleva& b) { return a.compareTo(b) < 0; }

    friend bool operator==(const VoSleva& a, const VoSleva& b) {
        return a.m_velkoobchod == b.m_velkoobchod && a.m_sleva == b.m_sleva;
    }

private:
    Velkoobchod m_velkoobchod;
    qint64 m_sleva;
};

size_t qHash(const VoSleva& key, size_t seed = 0) noexcept;

TARVIK_STD_HASH(Velkoobchod)
TARVIK_STD_HASH(VoSleva)
