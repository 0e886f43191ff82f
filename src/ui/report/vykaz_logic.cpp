/*
 * Mirrors the cubit's statement to QML and runs the report page's three actions. follow copies
 * state().vypis on each cubit state change and bumps revision only when the statement differs. The
 * table methods rebuild from m_vypis on every call, so bindings that pass revision recompute
 * exactly when the statement changes. Each action goes through runOnce, which raises a busy flag,
 * spawns the flow and lowers the flag when the flow's coroutine ends, so presses made meanwhile do
 * nothing. Dialogs, pages and the measurer come from the test setters when set, and otherwise from
 * the engine's lookup or fontMeasurer.
 */
#include "ui/report/vykaz_logic.h"

#include "app/app_cubit.h"
#include "app/spawn.h"
#include "app/vypis_export.h"
#include "ui/dialogs/dialog_service.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/page_scope.h"
#include "ui/report/vykaz_actions.h"
#include "ui/report/vykaz_table_view.h"
#include "ui/report/vykaz_tables.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/text/font_measurer.h"
#include "ui/theme/ui_log.h"

namespace ui {

VykazLogic::VykazLogic(QObject* parent)
    : QObject(parent) {}

// The cubit is looked up from the QML context only once the component is complete, and only if a
// test has not set one already.
void VykazLogic::componentComplete() {
    if (!m_cubit)
        setCubit(appCubitOf(this));
    if (!m_cubit)
        qCWarning(lcUi, "VykazLogic: no AppCubit");
}

// The old cubit's connections to this object are cut first, so only one cubit ever drives follow.
// follow then runs at once, so the statement matches the new cubit (or none) without waiting for a
// state change.
void VykazLogic::setCubit(AppCubit* cubit) {
    if (m_cubit)
        disconnect(m_cubit, nullptr, this, nullptr);
    m_cubit = cubit;
    if (m_cubit)
        connect(m_cubit, &AppCubit::stateChanged, this, &VykazLogic::follow);
    follow();
}

void VykazLogic::follow() {
    // With no cubit the statement becomes empty. The comparison keeps revision and vypisChanged
    // quiet on state changes that leave the statement equal.
    std::optional<Vypis> vypis = m_cubit ? m_cubit->state().vypis : std::nullopt;
    if (vypis == m_vypis)
        return;
    m_vypis = std::move(vypis);
    ++m_revision;
    emit vypisChanged();
}

// Without a statement the list is empty.
QVariantList VykazLogic::weeks() const {
    QVariantList weeks;
    if (m_vypis)
        for (const int week : m_vypis->weeks())
            weeks.push_back(week);
    return weeks;
}

bool VykazLogic::canSouhrn() const {
    return m_vypis && !m_vypis->orders().isEmpty();
}

QString VykazLogic::tabsBarHelp() const {
    QString text =
        QStringLiteral("Zde vybíráte pro jaké týdny chcete výkaz zobrazit.\n\nPoslední panel Celkem "
                       "zobrazuje celkový přehled pro vybraný měsíc.");
    if (!m_vypis || m_vypis->weeks().isEmpty())
        text +=
            QStringLiteral("\n\nProtože v daném měsíci nebyly udělány žádné objednávky, je k dispozici jen "
                           "celkový přehled.");
    return text;
}

QString VykazLogic::souhrnHelp() const {
    QString text = QStringLiteral("Klepnutím na toto tlačítko zobrazíte souhrn zboží za daný měsíc.");
    if (!canSouhrn())
        text += QStringLiteral(
            "\n\nTlačítko je nyní neaktivní, protože pro vybrané datum nejsou žádné objednávky.");
    return text;
}

QString VykazLogic::weekHeading(int week) const {
    // Without a statement the year shows as 0.
    return QStringLiteral("Obrat — %1. týden v roce %2").arg(week).arg(m_vypis ? m_vypis->year() : 0);
}

// The work runs inside app::guardEntry; without a statement the map stays empty.
QVariantMap VykazLogic::weekTable(int week, double width, bool dark, int) const {
    QVariantMap view;
    app::guardEntry(QStringLiteral("VykazLogic.weekTable"), [&] {
        if (!m_vypis)
            return;
        const MyColors& colors = dark ? myDark() : myLight();
        const VykazTable table = buildWeekTable(measurer(), *m_vypis, week, colors, width);
        view = vykazTableView(measurer(), table, colors, dark, width);
    });
    return view;
}

QVariantMap VykazLogic::sumTable(double width, bool dark, int) const {
    QVariantMap view;
    app::guardEntry(QStringLiteral("VykazLogic.sumTable"), [&] {
        if (!m_vypis)
            return;
        const MyColors& colors = dark ? myDark() : myLight();
        view = vykazTableView(measurer(), buildSumTable(*m_vypis, colors), colors, dark, width);
    });
    return view;
}

// Unlike the other tables, this one is built even without a statement: the optional is passed on
// as it is.
QVariantMap VykazLogic::vyuctovaniTable(double width, bool dark, int) const {
    QVariantMap view;
    app::guardEntry(QStringLiteral("VykazLogic.vyuctovaniTable"), [&] {
        const MyColors& colors = dark ? myDark() : myLight();
        view = vykazTableView(measurer(), buildVyuctovaniTable(m_vypis, colors), colors, dark, width);
    });
    return view;
}

// The flag is one of the three busy members, and its busyChanged notifies all three properties.
template <typename Make> void VykazLogic::runOnce(bool& flag, const QString& what, Make make) {
    app::guardEntry(what, [&] {
        // An action already running, or no cubit, makes the press do nothing.
        if (flag || !m_cubit)
            return;
        // make declines by returning nullopt (for example, no dialogs found); then the flag stays
        // down and no busyChanged is emitted.
        std::optional<QCoro::Task<void>> task = make();
        if (!task)
            return;
        // The flag goes up before the task is spawned, so any press arriving while the task runs
        // sees it.
        flag = true;
        emit busyChanged();
        const QPointer<VykazLogic> self(this);
        // The flag is reached through this pointer only while self is non-null, that is, while
        // this object still exists.
        bool* const running = &flag;
        // The lambda captures nothing: self, running and task are parameters, so they live in the
        // coroutine frame rather than in the lambda object, which dies when runOnce returns.
        auto work = [](QPointer<VykazLogic> self, bool* running,
                       QCoro::Task<void> task) -> QCoro::Task<void> {
            // Lower's destructor runs when the coroutine frame is destroyed, however the awaited
            // task ended, so the flag always comes down unless the object is already gone.
            struct Lower {
                QPointer<VykazLogic> self;
                bool* running;
                ~Lower() {
                    if (self) {
                        *running = false;
                        emit self->busyChanged();
                    }
                }
            } lower{self, running};
            co_await std::move(task);
        };
        // runOnce does not wait; the flow continues under app::spawn with the action's name.
        app::spawn(work(self, running, std::move(*task)), what);
    });
}

void VykazLogic::changeDate() {
    runOnce(m_changingDate, QStringLiteral("VykazPage.changeDate"),
            [&]() -> std::optional<QCoro::Task<void>> {
                Dialogs* target = dialogs();
                if (!target)
                    return std::nullopt;
                // The flow's StillShown test asks this guard whether the page is still alive.
                const PageGuard guard(this);
                return changeVykazDate(*m_cubit, *target, [guard] { return guard.alive(); });
            });
}

void VykazLogic::sendVykaz() {
    runOnce(m_sending, QStringLiteral("VykazPage.sendVykaz"), [&]() -> std::optional<QCoro::Task<void>> {
        if (!m_vypis)
            return std::nullopt;
        // The export is built from the statement at the time of the press.
        return m_cubit->sendVykaz(app::getVypisExport(*m_vypis));
    });
}

void VykazLogic::showSouhrn() {
    runOnce(m_openingSouhrn, QStringLiteral("VykazPage.showSouhrn"),
            [&]() -> std::optional<QCoro::Task<void>> {
                Dialogs* targetDialogs = dialogs();
                Pages* targetPages = pages();
                // The summary needs orders, a dialog service and a navigator; without any of them
                // the press does nothing.
                if (!canSouhrn() || !targetDialogs || !targetPages)
                    return std::nullopt;
                const PageGuard guard(this);
                // The statement is passed by value and the report date is read now, so the flow
                // works on the values from the press even if the state changes later.
                return openSouhrn(*targetDialogs, *targetPages, *m_vypis, m_cubit->state().vykazDate,
                                  [guard] { return guard.alive(); });
            });
}

Dialogs* VykazLogic::dialogs() const {
    // An object set by a test wins; otherwise the service is looked up from this object.
    return m_dialogs ? m_dialogs : DialogService::of(const_cast<VykazLogic*>(this));
}

Pages* VykazLogic::pages() const {
    if (m_pages)
        return m_pages;
    return Navigator::of(const_cast<VykazLogic*>(this));
}

const TextMeasurer& VykazLogic::measurer() const {
    return m_measurer ? *m_measurer : fontMeasurer();
}

} // namespace ui
