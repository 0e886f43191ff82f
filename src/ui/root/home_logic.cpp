/*
 * Connects the application state holder to HomePage.qml. componentComplete finds the AppCubit,
 * resets the tab to 0 and subscribes follow to state changes. follow recomputes the title and the
 * sync button look, and emits only the properties that changed. Calls from QML run inside
 * app::guardEntry and act through the cubit. The welcome runs as a spawned coroutine that holds a
 * QPointer, because the object can be destroyed while the dialog is open.
 */
#include "ui/root/home_logic.h"

#include "app/app_cubit.h"
#include "app/spawn.h"
#include "ui/controls/focus.h"
#include "ui/dialogs/dialog_service.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/theme/ui_log.h"
#include "ui/tour/help_keys.h"
#include "ui/tour/tour_scope.h"

#include <QQmlEngine>
#include <QQuickItem>

namespace ui {

HomeLogic::HomeLogic(QObject* parent)
    : QObject(parent) {}

void HomeLogic::componentComplete() {
    m_cubit = appCubitOf(this);
    if (!m_cubit) {
        qCWarning(lcUi, "HomeLogic: no AppCubit");
        return;
    }
    connect(m_cubit, &AppCubit::stateChanged, this, &HomeLogic::follow);
    // A new home screen opens on its first tab.
    m_cubit->setNavSelected(0);
    // Called at once, so the properties are correct before the first state change arrives.
    follow();
}

void HomeLogic::follow() {
    if (!m_cubit)
        return;
    const AppState& s = m_cubit->state();
    const QString title = homeTitle(s.navSelected, s.vykazDate);
    if (title != m_title) {
        m_title = title;
        emit titleChanged();
    }
    const SyncButtonLook look = syncButtonLook(s);
    // std::exchange keeps the old look so each field can be compared and only changed ones
    // signalled.
    const SyncButtonLook old = std::exchange(m_look, look);
    if (old.spinner != look.spinner)
        emit syncSpinningChanged();
    if (old.icon != look.icon)
        emit syncIconChanged();
    if (old.tone != look.tone)
        emit syncToneChanged();
    if (old.tooltip != look.tooltip)
        emit syncTooltipChanged();
}

void HomeLogic::tabChanged(int index) {
    app::guardEntry(QStringLiteral("HomeLogic.tabChanged"), [&] {
        // Selecting the tab that is already open does nothing.
        if (!m_cubit || index == m_cubit->state().navSelected)
            return;
        // Keyboard focus is dropped only when leaving tab 0 for another tab.
        if (index != 0 && m_cubit->state().navSelected == 0) {
            qCDebug(lcUi).noquote() << "hiding keyboard";
            takeFocus();
        }
        m_cubit->setNavSelected(index);
    });
}

void HomeLogic::shown() {
    app::guardEntry(QStringLiteral("HomeLogic.shown"), [&] {
        // m_welcomed stops a second welcome while firstHelpShown is still false, which stays so
        // until the dialog is dismissed.
        if (m_welcomed || !m_cubit || m_cubit->state().firstHelpShown)
            return;
        m_welcomed = true;
        app::spawn(showFirstHelp(this), QStringLiteral("HomeLogic.showFirstHelp"));
    });
}

// self is checked again after co_await; if the object is gone by then, the tour doesn't start and
// firstHelpShown stays unset, so the welcome comes again on a later home screen.
QCoro::Task<void> HomeLogic::showFirstHelp(QPointer<HomeLogic> self) {
    Dialogs* target = self ? self->dialogs() : nullptr;
    if (!target)
        co_return;
    auto welcome =
        simpleDialog(*target,
                     QStringLiteral("Vítejte v programu Tarvik 2. Program Vás nyní provede základní "
                                    "navigací a domovskou stránkou."),
                     QStringLiteral("Vítejte!"));
    co_await std::move(welcome);
    if (!self || !self->m_cubit)
        co_return;
    self->takeFocus();
    if (TourScope* tour = self->scope())
        tour->start(firstTourKeys());
    self->m_cubit->markFirstHelpShown();
}

void HomeLogic::helpPressed() {
    app::guardEntry(QStringLiteral("HomeLogic.helpPressed"), [&] {
        if (!m_cubit)
            return;
        const AppState& s = m_cubit->state();
        // Wraps any index, negative too, into 0..3: for example, -1 % 4 is -1, and (-1 + 4) % 4 is
        // 3.
        const int tab = ((s.navSelected % 4) + 4) % 4;
        if (tabTourScrollsTop(tab))
            m_cubit->scrollTop(tab);
        // These facts decide which steps the open tab's tour includes.
        const TabTourFacts facts{.hasVisibleKarty = !s.visibleKarty.isEmpty(),
                                 .hasPoznForDay = !s.poznForDay(s.planSelectedDay).isEmpty()};
        takeFocus();
        if (TourScope* tour = scope())
            tour->start(tabTourKeys(tab, facts));
    });
}

Dialogs* HomeLogic::dialogs() const {
    if (m_dialogs)
        return m_dialogs;
    // const_cast because the lookups take a non-const object; an explicitly set Dialogs takes
    // precedence.
    return DialogService::of(const_cast<HomeLogic*>(this));
}

TourScope* HomeLogic::scope() const {
    Tours* tours = Tours::of(const_cast<HomeLogic*>(this));
    return tours ? tours->root() : nullptr;
}

void HomeLogic::takeFocus() const {
    dropKeyboardFocus(qobject_cast<QQuickItem*>(parent()));
}

} // namespace ui
