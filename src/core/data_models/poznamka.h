#pragma once

#include "core/data_models/karta.h"
#include "core/data_models/record_hash.h"
#include "core/data_models/row.h"
#include "core/data_models/to_map_options.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <span>

struct PoznamkaFields {
    qint64 id_pozn = -1;
    std::optional<Karta> karta{};
    QString poznamka{};
    double time_zadano = 0;
    QString date_final{}; // due date, yyyy-MM-dd
    qint64 stav = 0;      // 0 open, 1 done
};

struct PoznamkaEmptyOptions {
    std::optional<QDateTime> date{}; // the due date; today when absent
    std::optional<Karta> karta{};
};

// A reminder on a card (table poznamka). Equality and hash leave out time_zadano.
class Poznamka {
public:
    Poznamka() = default;
    explicit Poznamka(PoznamkaFields fields)
        : m_f(std::move(fields)) {}

    const PoznamkaFields& fields() const { return m_f; }
    qint64 id_pozn() const { return m_f.id_pozn; }
    const std::optional<Karta>& karta() const { return m_f.karta; }
    const QString& poznamka() const { return m_f.poznamka; }
    double time_zadano() const { return m_f.time_zadano; }
    const QString& date_final() const { return m_f.date_final; }
    qint64 stav() const { return m_f.stav; }

    // Throws RecordError when id_pozn is missing.
    static Poznamka fromMap(std::optional<Karta> karta, const data::Row& row);
    // One reminder per row, all with the given card.
    static QList<Poznamka> forKartaFromRows(const std::optional<Karta>& karta,
                                            std::span<const data::Row> rows);
    // Pairs cards and rows by position, one reminder per card; throws RecordError when there are
    // fewer rows than cards.
    static QList<Poznamka> fromRowsWithKarty(std::span<const std::optional<Karta>> karty,
                                             std::span<const data::Row> rows);

    // id_karty is NULL for a reminder without a card.
    data::Row toMap(ToMapOptions options = {}) const;

    // A new open reminder: key -1, entered now, due on the given date or today.
    static Poznamka empty(PoznamkaEmptyOptions options = {});

    // The due date; nothing when date_final does not parse.
    std::optional<QDateTime> parsedDate() const;

    friend bool operator==(const Poznamka& a, const Poznamka& b);

private:
    PoznamkaFields m_f;
};

size_t qHash(const Poznamka& poznamka, size_t seed = 0) noexcept;

TARVIK_STD_HASH(Poznamka)
