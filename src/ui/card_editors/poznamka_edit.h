#pragma once

#include "core/data_models/poznamka.h"
#include "ui/dialogs/date_picker_rules.h"

#include <QDateTime>
#include <QString>

namespace ui {

// The reminder editor's edits: the reminder as it was opened, its text and the chosen due date.
struct PoznamkaEdit {
    Poznamka opened;
    QString text;
    QDateTime chosen; // the stored due date, or now when it does not parse

    static PoznamkaEdit of(const Poznamka& poznamka, const QDateTime& now);

    bool isNew() const { return opened.id_pozn() == -1; }
    bool textChanged() const { return text != opened.poznamka(); }
    // A stored date that does not parse always counts as changed.
    bool dateChanged() const { return chosen != opened.parsedDate(); }
    bool userChangedStuff() const { return textChanged() || dateChanged(); }
    // "Uložit" writes a new reminder always, an existing one only when it changed.
    bool needsSave() const { return isNew() || userChangedStuff(); }
    // The reminder "Uložit" stores: open again, entered at `now`, due on the chosen day, on the card
    // of the reminder itself.
    Poznamka toSave(double now) const;
    // The days the date picker offers, from today to 730 days ahead, and the day it opens on: the
    // chosen one, or today when that lies before now; always within the range.
    DayRange pickerRange(const QDateTime& now) const;
    QDate pickerInitial(const QDateTime& now) const;
    void pick(QDate day);
};

} // namespace ui
