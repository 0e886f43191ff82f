/*
 * Opening takes the stored due date, or now when it does not parse. Saving copies the opened
 * fields with the new text, entry time and formatted date, and resets stav to 0. The picker span
 * runs from today forward.
 */
#include "ui/card_editors/poznamka_edit.h"

#include "core/misc/dates.h"

namespace ui {

namespace {

constexpr qint64 kPickerAheadSeconds = 63'072'000; // 730 days

} // namespace

PoznamkaEdit PoznamkaEdit::of(const Poznamka& poznamka, const QDateTime& now) {
    return {poznamka, poznamka.poznamka(), poznamka.parsedDate().value_or(now)};
}

Poznamka PoznamkaEdit::toSave(double now) const {
    PoznamkaFields f = opened.fields();
    f.poznamka = text;
    f.time_zadano = now;
    f.date_final = misc::fmtDbDate(chosen);
    f.stav = 0;
    return Poznamka(std::move(f));
}

DayRange PoznamkaEdit::pickerRange(const QDateTime& now) const {
    return {now.date(), now.addSecs(kPickerAheadSeconds).date()};
}

QDate PoznamkaEdit::pickerInitial(const QDateTime& now) const {
    // Example: a chosen date from yesterday opens the picker on today, while a date next week
    // opens on that day.
    return pickerRange(now).clamp(chosen < now ? now.date() : chosen.date());
}

void PoznamkaEdit::pick(QDate day) {
    // The picked day at midnight; the time of the earlier chosen value is dropped.
    chosen = QDateTime(day, QTime(0, 0));
}

} // namespace ui
