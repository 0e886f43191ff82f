#pragma once

#include "ui/dialogs/date_picker_rules.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ui {

// The date picker's state for DatePickerDialog.qml: the range, the chosen day and the month shown.
// Days are ISO texts ("2026-12-17") on the QML side, which has no time-zone-free date.
class DatePickerLogic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString first READ first WRITE setFirst NOTIFY rangeChanged)
    Q_PROPERTY(QString last READ last WRITE setLast NOTIFY rangeChanged)
    Q_PROPERTY(QString initial READ initial WRITE setInitial NOTIFY initialChanged)
    Q_PROPERTY(QString selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY selectedChanged)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY monthChanged)
    Q_PROPERTY(bool canPagePrev READ canPagePrev NOTIFY monthChanged)
    Q_PROPERTY(bool canPageNext READ canPageNext NOTIFY monthChanged)
    // The 42 cells of the shown month, Monday first: {iso, day, name (the day in
    // words, for screen readers), inMonth, allowed, selected, today}.
    Q_PROPERTY(QVariantList days READ days NOTIFY daysChanged)
    Q_PROPERTY(QStringList weekdays READ weekdays CONSTANT)

public:
    explicit DatePickerLogic(QObject* parent = nullptr);

    QString first() const { return m_range.first.toString(Qt::ISODate); }
    void setFirst(const QString& iso);
    QString last() const { return m_range.last.toString(Qt::ISODate); }
    void setLast(const QString& iso);
    QString initial() const { return m_initial.toString(Qt::ISODate); }
    void setInitial(const QString& iso);
    QString selected() const { return m_selected.toString(Qt::ISODate); }
    QString selectedTitle() const { return pickedDayTitle(m_selected); }
    QString monthTitle() const { return ui::monthTitle(m_month); }
    bool canPagePrev() const { return canPageMonth(m_month, -1, m_range); }
    bool canPageNext() const { return canPageMonth(m_month, 1, m_range); }
    QVariantList days() const { return m_days; }
    QStringList weekdays() const { return weekdayHeaders(); }

    // Chooses a day of the grid; a day outside the range is ignored.
    Q_INVOKABLE void pick(const QString& iso);
    // Moves the chosen day (arrow keys), the shown month following it.
    Q_INVOKABLE void move(int days);
    // Shows an earlier (negative) or later month; the chosen day stays.
    Q_INVOKABLE void page(int months);

    DayRange range() const { return m_range; }
    QDate selectedDay() const { return m_selected; }
    QDate shownMonth() const { return m_month; }

signals:
    void rangeChanged();
    void initialChanged();
    void selectedChanged();
    void monthChanged();
    void daysChanged();

private:
    void restart();
    void select(QDate day);
    void show(QDate month);
    void rebuildDays();

    DayRange m_range;
    QDate m_initial;
    QDate m_selected;
    QDate m_month;
    QVariantList m_days;
};

} // namespace ui
