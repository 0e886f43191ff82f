#pragma once

#include "app/poznamky_model.h"
#include "core/data_models/karta.h"
#include "core/data_models/poznamka.h"
#include "ui/planner/planner_rules.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppCubit;

namespace ui {

class Dialogs;
class Pages;
class TextMeasurer;

// The planner tab behind PlanovacPage.qml: the calendar's months as pages with their day cells and
// markers, the shown month and the selected day (both in the holder's state), the selected day's
// reminders and their actions. Every write reloads the planner's month.
class PlanovacLogic : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Changes whenever the cells may have: the month's reminders, the focused day, the day of today.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // Changes only with the day of today: a new count rebuilds the calendar's pages.
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pageCountChanged)
    // The pages' numbers, the calendar's model.
    Q_PROPERTY(QVariantList monthPages READ monthPages NOTIFY pageCountChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY revisionChanged)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY revisionChanged)
    // The weeks the shown month takes in the grid.
    Q_PROPERTY(int weekRows READ weekRows NOTIFY revisionChanged)
    Q_PROPERTY(bool canPagePrev READ canPagePrev NOTIFY revisionChanged)
    Q_PROPERTY(bool canPageNext READ canPageNext NOTIFY revisionChanged)
    Q_PROPERTY(bool dnesEnabled READ dnesEnabled NOTIFY revisionChanged)
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY revisionChanged)
    // The selected day's reminders.
    Q_PROPERTY(PoznamkyModel* day READ day CONSTANT)
    // The text in place of the day's list; empty while it has reminders.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY dayChanged)
    Q_PROPERTY(bool preferTables READ preferTables NOTIFY listStyleChanged)
    Q_PROPERTY(QStringList weekdays READ weekdays CONSTANT)
    Q_PROPERTY(QString calendarTour READ calendarTour CONSTANT)
    Q_PROPERTY(QString dayListTour READ dayListTour CONSTANT)
    Q_PROPERTY(QString kartaTour READ kartaTour CONSTANT)
    Q_PROPERTY(QString newPoznTour READ newPoznTour CONSTANT)
    Q_PROPERTY(QString noKartaName READ noKartaName CONSTANT)

public:
    explicit PlanovacLogic(QObject* parent = nullptr);
    ~PlanovacLogic() override;

    int revision() const { return m_revision; }
    int pageCount() const;
    QVariantList monthPages() const;
    int currentPage() const;
    QString monthTitle() const;
    int weekRows() const { return plan::weekRows(focused()); }
    bool canPagePrev() const { return currentPage() > 0; }
    bool canPageNext() const { return currentPage() < pageCount() - 1; }
    bool dnesEnabled() const;
    QString selectedTitle() const;
    PoznamkyModel* day() { return &m_day; }
    QString emptyText() const;
    bool preferTables() const;
    QStringList weekdays() const { return weekdayHeaders(); }
    QString calendarTour() const { return plan::calendarTourText(); }
    QString dayListTour() const { return plan::dayListTourText(); }
    QString kartaTour() const { return plan::firstPoznKartaTourText(); }
    QString newPoznTour() const { return plan::newPoznTourText(); }
    QString noKartaName() const { return plan::kartaName(Poznamka()); }

    // The 42 cells of the month on `page`: {iso, day, inMonth, today, selected, weekend, dots (done
    // flags), doneCount, openCount, counters, name}. Only the shown month has its reminders.
    Q_INVOKABLE QVariantList cells(int page) const;
    // The day table's columns and whether the day list shows as a table `width` wide.
    Q_INVOKABLE QVariantList columns() const;
    Q_INVOKABLE bool showTable(double width, const QVariantList& cols) const;
    Q_INVOKABLE QString firstPoznTour(bool table) const { return plan::firstPoznTourText(table); }

    // The calendar: a month paged to (swiped, or by the arrows and keys), a day tapped, the selection
    // moved by the arrow keys (into the next or previous month when it leaves this one), "Dnes".
    Q_INVOKABLE void showPage(int page);
    Q_INVOKABLE void pageBy(int months);
    Q_INVOKABLE void pickDay(const QString& iso);
    Q_INVOKABLE void moveSelection(int days);
    Q_INVOKABLE void dnes();

    // The actions on a reminder of the day's list, by its key, and the new reminder without a card
    // for the selected day; each spawns its flow.
    Q_INVOKABLE void editPozn(qint64 idPozn);
    Q_INVOKABLE void openKarta(qint64 idPozn);
    Q_INVOKABLE void setPoznStav(qint64 idPozn, int stav);
    Q_INVOKABLE void deletePozn(qint64 idPozn);
    Q_INVOKABLE void newPoznamkaBezKarty();

    // Stand-ins for tests; the engine's when none is set.
    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }
    void setPages(Pages* pages) { m_pages = pages; }
    void setCubit(AppCubit* cubit);
    void setMeasurer(const TextMeasurer* measurer) { m_measurer = measurer; }

    void classBegin() override;
    void componentComplete() override;

    // The flows, awaited by tests.
    QCoro::Task<void> setPoznStavFlow(Poznamka poznamka, qint64 stav);
    QCoro::Task<void> deletePoznFlow(Poznamka poznamka);
    QCoro::Task<void> editPoznFlow(Poznamka poznamka);
    QCoro::Task<void> openKartaFlow(Karta karta);
    QCoro::Task<void> newPoznamkaBezKartyFlow(std::optional<QDate> day);

    // The reminder of the day's list with that key.
    std::optional<Poznamka> dayPoznamka(qint64 idPozn) const;
    const QList<Poznamka>& dayList() const { return m_dayList; }

signals:
    void revisionChanged();
    void pageCountChanged();
    void dayChanged();
    void listStyleChanged();
    // The help tour asks for the top of the day's list.
    void scrollTopRequested();

private:
    void follow();
    void bump();
    void refreshDay();
    QDate today() const;
    QDate focused() const;
    std::optional<QDate> selected() const;
    DayRange range() const;
    void focusDay(QDate day, bool reload);
    Dialogs* dialogs() const;
    Pages* pages() const;
    const TextMeasurer& measurer() const;

    QPointer<AppCubit> m_cubit;
    Dialogs* m_dialogs = nullptr;
    Pages* m_pages = nullptr;
    const TextMeasurer* m_measurer = nullptr;
    PoznamkyModel m_day;
    QList<Poznamka> m_dayList;
    int m_revision = 0;
    int m_pageCount = 0;
};

} // namespace ui
