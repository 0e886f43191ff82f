/*
 * Backs the QML drawer: it follows the cubit's app version into versionText, lists the limited
 * catalogues and turns each entry press into a drawer_actions flow run as a spawned coroutine.
 * start and runEntry keep one flow at a time: busy is set before spawning and cleared when the
 * flow's coroutine ends. Dialogs, pages and cubit come from the setters when given, otherwise from
 * the QML engine.
 */
#include "ui/drawer/drawer_logic.h"

#include "app/app_cubit.h"
#include "app/spawn.h"
#include "app/to_limit.h"
#include "ui/dialogs/dialog_service.h"
#include "ui/drawer/drawer_actions.h"
#include "ui/navigation/navigator.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/theme/ui_log.h"

#include <QScopeGuard>
#include <QVariantMap>

namespace ui {

DrawerLogic::DrawerLogic(QObject* parent)
    : QObject(parent) {}

DrawerLogic::~DrawerLogic() = default;

// The lookup in the QML context waits until the component is complete and is skipped when setCubit
// was already called.
void DrawerLogic::componentComplete() {
    if (!m_cubit)
        setCubit(appCubitOf(this));
    if (!m_cubit)
        qCWarning(lcUi, "DrawerLogic: no AppCubit");
}

void DrawerLogic::setCubit(AppCubit* cubit) {
    // Old connections are dropped first, so a replaced cubit no longer updates this object.
    if (m_cubit)
        disconnect(m_cubit, nullptr, this, nullptr);
    m_cubit = cubit;
    if (m_cubit)
        connect(m_cubit, &AppCubit::appVersionChanged, this, &DrawerLogic::follow);
    // Runs even without a cubit, so the line becomes "verze: " with no version.
    follow();
}

void DrawerLogic::follow() {
    const QString text = drawerVersionText(m_cubit ? m_cubit->state().appVersion : QString());
    // Emits only on a real change.
    if (text == m_versionText)
        return;
    m_versionText = text;
    emit versionTextChanged();
}

QVariantList DrawerLogic::limits() const {
    QVariantList out;
    for (const QString& jmeno : app::limitedTOs)
        out << QVariantMap{{QStringLiteral("jmeno"), jmeno},
                           {QStringLiteral("text"), QStringLiteral("Limit ") + jmeno}};
    return out;
}

void DrawerLogic::newKarta() {
    if (Pages* target = pages())
        start(QStringLiteral("Drawer.newKarta"),
              [target, cubit = m_cubit] { return ui::newKarta(*target, cubit); });
}

void DrawerLogic::synchronize() {
    // Not gated by busy: synchronising opens no page or dialog and goes straight to the cubit.
    app::guardEntry(QStringLiteral("Drawer.synchronize"), [&] {
        if (m_cubit)
            m_cubit->syncNow();
    });
}

void DrawerLogic::editVelkoobchody() {
    if (Pages* target = pages())
        start(QStringLiteral("Drawer.velkoobchody"),
              [target] { return openPage(*target, route::velkoobchody); });
}

void DrawerLogic::openVzhled() {
    if (Pages* target = pages())
        start(QStringLiteral("Drawer.vzhled"),
              [target] { return openPage(*target, route::nastaveniVzhledu); });
}

void DrawerLogic::editLogin() {
    if (Pages* target = pages())
        start(QStringLiteral("Drawer.login"), [target] { return ui::editLogin(*target); });
}

void DrawerLogic::editLimit(const QString& jmeno) {
    // Names outside the limited catalogues are ignored.
    if (!app::limitedTOs.contains(jmeno))
        return;
    if (Dialogs* target = dialogs())
        start(QStringLiteral("Drawer.toLimit"),
              [target, cubit = m_cubit, jmeno] { return ui::editLimit(*target, cubit, jmeno); });
}

void DrawerLogic::editMinSleva() {
    if (Dialogs* target = dialogs())
        start(QStringLiteral("Drawer.minSleva"),
              [target, cubit = m_cubit] { return ui::editMinSleva(*target, cubit); });
}

void DrawerLogic::setBusy(bool on) {
    if (on == m_busy)
        return;
    m_busy = on;
    emit busyChanged();
}

void DrawerLogic::start(const QString& what, Flow flow) {
    app::guardEntry(what, [&] {
        // A second press while a flow runs is logged and dropped.
        if (m_busy) {
            qCDebug(lcUi).noquote() << what << "ignored: another entry is still open";
            return;
        }
        // busy is set before spawning, so a press during the flow is refused from its first step.
        setBusy(true);
        app::spawn(runEntry(this, std::move(flow)), what);
    });
}

QCoro::Task<void> DrawerLogic::runEntry(QPointer<DrawerLogic> self, Flow flow) {
    // `self` is a QPointer because the drawer may be destroyed while the flow waits. The guard
    // clears busy when the coroutine frame ends, however the flow finishes.
    const auto done = qScopeGuard([self] {
        if (self)
            self->setBusy(false);
    });
    // The flow is called inside the coroutine, so the std::function it runs lives in the coroutine
    // frame.
    auto task = flow();
    co_await std::move(task);
}

Dialogs* DrawerLogic::dialogs() const {
    return m_dialogs ? m_dialogs : DialogService::of(const_cast<DrawerLogic*>(this));
}

Pages* DrawerLogic::pages() const {
    return m_pages ? m_pages : Navigator::of(const_cast<DrawerLogic*>(this));
}

} // namespace ui
