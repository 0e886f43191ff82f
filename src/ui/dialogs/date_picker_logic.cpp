/*
 * Keeps the picker's chosen day and shown month, and rebuilds the 42-cell day list the QML grid
 * draws. The range and initial setters start over through restart; pick, move and page change the
 * selection or month and then rebuild. select and show emit only on a change, and rebuildDays
 * compares the new list with the old before emitting, so QML redraws only when something differs.
 */
#include "ui/dialogs/date_picker_logic.h"

#include "core/misc/clock.h"
#include "core/misc/dates.h"

#include <QVariantMap>

namespace ui {

namespace {

QDate isoDay(const QString& iso) {
    return QDate::fromString(iso, Qt::ISODate);
}

} // namespace

DatePickerLogic::DatePickerLogic(QObject* parent)
    : QObject(parent) {
    // An unconfigured picker thus opens on today, with no bounds and a full grid.
    restart();
}

void DatePickerLogic::setFirst(const QString& iso) {
    m_range.first = isoDay(iso);
    emit rangeChanged();
    restart();
}

void DatePickerLogic::setLast(const QString& iso) {
    m_range.last = isoDay(iso);
    emit rangeChanged();
    restart();
}

void DatePickerLogic::setInitial(const QString& iso) {
    m_initial = isoDay(iso);
    emit initialChanged();
    restart();
}

void DatePickerLogic::restart() {
    // An invalid or missing initial day falls back to today, which is then clamped into the range.
    const QDate start = m_initial.isValid() ? m_initial : misc::now().date();
    select(m_range.clamp(start));
    show(monthOf(m_selected));
    // Emitted even when the month stays, because canPagePrev and canPageNext also change with the
    // range.
    emit monthChanged(); // the paging depends on the range too
    rebuildDays();
}

void DatePickerLogic::pick(const QString& iso) {
    const QDate day = isoDay(iso);
    if (!m_range.allows(day))
        return;
    select(day);
    show(monthOf(day));
    rebuildDays();
}

void DatePickerLogic::move(int days) {
    // For example, with 2026-12-31 chosen, move(1) gives 2027-01-01 and the shown month follows to
    // January, unless the range ends earlier and clamps it back.
    select(moveDay(m_selected, days, m_range));
    show(monthOf(m_selected));
    rebuildDays();
}

void DatePickerLogic::page(int months) {
    // The chosen day stays even when it leaves the shown month.
    show(pageMonth(m_month, months, m_range));
    rebuildDays();
}

void DatePickerLogic::select(QDate day) {
    if (day == m_selected)
        return;
    m_selected = day;
    emit selectedChanged();
}

void DatePickerLogic::show(QDate month) {
    if (month == m_month)
        return;
    m_month = month;
    emit monthChanged();
}

void DatePickerLogic::rebuildDays() {
    // Today is read at each rebuild, so after midnight the today cell moves only at the next
    // rebuild.
    const QDate today = misc::now().date();
    QVariantList days;
    for (const QDate& day : monthGrid(m_month)) {
        days.append(QVariantMap{
            {QStringLiteral("iso"), day.toString(Qt::ISODate)},
            {QStringLiteral("day"), day.day()},
            {QStringLiteral("name"), misc::fmtCsLongDate(QDateTime(day, QTime(0, 0))).value_or(QString())},
            {QStringLiteral("inMonth"), day.month() == m_month.month()},
            {QStringLiteral("allowed"), m_range.allows(day)},
            {QStringLiteral("selected"), day == m_selected},
            {QStringLiteral("today"), day == today},
        });
    }
    // An identical list is not stored again, so no needless daysChanged reaches QML.
    if (days == m_days)
        return;
    m_days = std::move(days);
    emit daysChanged();
}

} // namespace ui
