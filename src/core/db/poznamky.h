#pragma once

#include "core/data_models/karta.h"
#include "core/data_models/poznamka.h"
#include "core/sqlite/sql.h"

#include <QList>
#include <QString>

#include <optional>

// Reminders, on an executor of the database thread. Writes run in one transaction (joining the
// caller's when one is open) and record their operations.
namespace db {

struct PoznamkyQuery {
    std::optional<Karta> karta{};       // only this card's reminders
    std::optional<QString> date_from{}; // yyyy-MM-dd; with date_to, the due dates in between
    std::optional<QString> date_to{};   // yyyy-MM-dd
    bool forceLoadKarty = false;        // each reminder gets its own card instead of `karta`
};

// Latest due date first.
QList<Poznamka> getPoznamky(Sql& sql, const PoznamkyQuery& query = {});
// The open reminders due on that day (yyyy-MM-dd).
qint64 countOpenPoznamky(Sql& sql, const QString& date);

// Stores the reminder (a new key for id_pozn -1); returns the key.
qint64 savePoznamka(Sql& sql, const Poznamka& poznamka);
void poznamkaStav(Sql& sql, const Poznamka& poznamka, qint64 stav);
void rmPoznamka(Sql& sql, const Poznamka& poznamka);

} // namespace db
