#pragma once

#include "core/data_models/record_hash.h"
#include "core/data_models/row.h"
#include "core/data_models/to_map_options.h"
#include "core/misc/ordered_map.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// Flag word of a card.
class KartaFlags {
public:
    static constexpr qint64 Vykaz = 1; // confirmed orders count in the monthly statement
    static constexpr qint64 Default = Vykaz;

    constexpr explicit KartaFlags(qint64 bits)
        : m_bits(bits) {}

    constexpr qint64 bits() const { return m_bits; }
    constexpr bool has(qint64 bits) const { return (m_bits & bits) == bits; }

    constexpr KartaFlags withInt(qint64 bits) const { return KartaFlags(m_bits | bits); }
    constexpr KartaFlags without(qint64 bits) const { return KartaFlags(m_bits & ~bits); }
    constexpr KartaFlags withBitSetTo(qint64 bit, bool on) const {
        return without(bit).withInt(on ? bit : 0);
    }

    friend constexpr bool operator==(KartaFlags, KartaFlags) = default;

private:
    qint64 m_bits;
};

inline size_t qHash(KartaFlags flags, size_t seed = 0) noexcept {
    return qHash(flags.bits(), seed);
}

// The *Fields, *Changes and *Options structs give every member an initializer, so that designated
// initializers may leave any member out (GCC 12 warns about missing initializers otherwise).
struct KartaFields {
    qint64 id_karty = -1;
    QString jmeno{};
    QString ico{};
    QString tel1{};
    QString tel2{};
    QString tel3{};
    QString fak_adr{};
    QString dod_adr{};
    QString vedouci{};
    QString poznamka{};
    double time_upraveno = 0;
    KartaFlags flags{KartaFlags::Default};
    std::optional<QDateTime> lastObjed{}; // latest delivery date of the card's orders; never stored
};

// A customer card (table karta). Equality and hash leave out lastObjed.
class Karta {
public:
    using TextFields = misc::OrderedMap<QString, QString>;

    Karta() = default;
    explicit Karta(KartaFields fields)
        : m_f(std::move(fields)) {}

    const KartaFields& fields() const { return m_f; }
    qint64 id_karty() const { return m_f.id_karty; }
    const QString& jmeno() const { return m_f.jmeno; }
    const QString& ico() const { return m_f.ico; }
    const QString& tel1() const { return m_f.tel1; }
    const QString& tel2() const { return m_f.tel2; }
    const QString& tel3() const { return m_f.tel3; }
    const QString& fak_adr() const { return m_f.fak_adr; }
    const QString& dod_adr() const { return m_f.dod_adr; }
    const QString& vedouci() const { return m_f.vedouci; }
    const QString& poznamka() const { return m_f.poznamka; }
    double time_upraveno() const { return m_f.time_upraveno; }
    KartaFlags flags() const { return m_f.flags; }
    const std::optional<QDateTime>& lastObjed() const { return m_f.lastObjed; }

    // The nine editable text fields and their labels, in the order the card screens show them.
    static const TextFields& fieldLabels();

    // Throws RecordError when id_karty is missing; missing or NULL texts read as "", time as 0,
    // flags as the default.
    static Karta fromMap(const data::Row& row, std::optional<QDateTime> lastObjed = std::nullopt);
    data::Row toMap(ToMapOptions options = {}) const;

    // The nine text fields in toMap order, without the names in drop.
    TextFields textFields(const QStringList& drop = {}) const;
    // Throws RecordError when one of the nine text fields is missing from texts.
    static Karta fromTextFields(qint64 id_karty, KartaFlags flags, const TextFields& texts,
                                double time_upraveno);

    // A new card: key -1, edited now, default flags, all texts "".
    static Karta empty();

    friend bool operator==(const Karta& a, const Karta& b);

private:
    KartaFields m_f;
};

size_t qHash(const Karta& karta, size_t seed = 0) noexcept;

TARVIK_STD_HASH(KartaFlags)
TARVIK_STD_HASH(Karta)
