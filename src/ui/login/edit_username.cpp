/*
 * Drives the login screen. The QML page writes the fields through the setters, and each change
 * recomputes mainEnabled and resetEnabled in followFields; followState mirrors the AppCubit's
 * state into the status line and the version text. componentComplete finds the cubit and marks
 * credentials as being edited until destruction. save, resetPassword and leave start coroutines
 * that ask through dialogs, call the cubit and answer with closeRequested or leaveAllowed. Each
 * coroutine holds the object by QPointer and a PageGuard, because the page may go while it waits.
 */
#include "ui/login/edit_username.h"

#include "app/app_cubit.h"
#include "app/spawn.h"
#include "core/db/db.h"
#include "ui/controls/focus.h"
#include "ui/dialogs/dialog_service.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/navigation/page_scope.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/theme/ui_log.h"

#include <QQuickItem>

namespace ui {

namespace {

// Clears the saving flag however the save ends.
class SavingFlag {
public:
    // Turns the flag on at construction, so a save counts as running from its first step.
    explicit SavingFlag(EditUsernameLogic* logic, std::function<void(bool)> set)
        : m_logic(logic)
        , m_set(std::move(set)) {
        m_set(true);
    }
    // Turns the flag off at scope exit, including every early co_return; this is skipped once the
    // logic object is gone.
    ~SavingFlag() {
        if (m_logic)
            m_set(false);
    }
    // Not copyable, so the flag is cleared exactly once.
    SavingFlag(const SavingFlag&) = delete;
    SavingFlag& operator=(const SavingFlag&) = delete;

private:
    QPointer<EditUsernameLogic> m_logic;
    std::function<void(bool)> m_set;
};

} // namespace

EditUsernameLogic::EditUsernameLogic(QObject* parent)
    : QObject(parent) {}

// Ends the credentials-editing mark set in componentComplete, if the cubit still exists.
EditUsernameLogic::~EditUsernameLogic() {
    if (m_cubit)
        m_cubit->setCredentialsEditing(false);
}

// Runs after QML has set the initial properties, so the first followFields sees the real starting
// values.
void EditUsernameLogic::componentComplete() {
    m_cubit = appCubitOf(this);
    if (m_cubit) {
        connect(m_cubit, &AppCubit::stateChanged, this, &EditUsernameLogic::followState);
        m_cubit->setCredentialsEditing(true);
    } else {
        qCWarning(lcUi, "EditUsernameLogic: no AppCubit");
    }
    // Called even without a cubit: followState then returns at once, but followFields still sets
    // the buttons.
    followState();
    followFields();
}

void EditUsernameLogic::setStartUsername(const QString& name) {
    // Setting an equal value returns early, so it emits nothing and skips recomputing the buttons.
    if (name == m_fields.startUsername)
        return;
    m_fields.startUsername = name;
    emit startUsernameChanged();
    followFields();
}

void EditUsernameLogic::setEditing(bool editing) {
    if (editing == m_fields.editing)
        return;
    m_fields.editing = editing;
    emit editingChanged();
    followFields();
}

void EditUsernameLogic::setUsername(const QString& name) {
    if (name == m_fields.username)
        return;
    m_fields.username = name;
    emit usernameChanged();
    followFields();
}

void EditUsernameLogic::setPassword(const QString& password) {
    if (password == m_fields.password)
        return;
    m_fields.password = password;
    emit passwordChanged();
    followFields();
}

// topmost only decides whether a finished save or reset may close the page, so it does not
// recompute the buttons.
void EditUsernameLogic::setTopmost(bool topmost) {
    if (topmost == m_topmost)
        return;
    m_topmost = topmost;
    emit topmostChanged();
}

void EditUsernameLogic::setSaving(bool saving) {
    if (saving == m_saving)
        return;
    m_saving = saving;
    emit savingChanged();
    followFields();
}

void EditUsernameLogic::followFields() {
    const bool main = !m_saving && m_fields.canSave();
    if (main != m_mainEnabled) {
        m_mainEnabled = main;
        emit mainEnabledChanged();
    }
    // Reset needs only a non-empty name; a name of blanks counts.
    const bool reset = m_fields.hasUsername();
    if (reset != m_resetEnabled) {
        m_resetEnabled = reset;
        emit resetEnabledChanged();
    }
}

void EditUsernameLogic::followState() {
    if (!m_cubit)
        return;
    const AppState& s = m_cubit->state();
    const LoginStatus status = loginStatus(s);
    // Keeping the old status lets each of the three parts signal only when it actually changed.
    const LoginStatus old = std::exchange(m_status, status);
    if (old.icon != status.icon)
        emit statusIconChanged();
    if (old.text != status.text)
        emit statusTextChanged();
    if (old.muted != status.muted)
        emit statusMutedChanged();
    const QString version = QStringLiteral("verze: ") + s.appVersion;
    if (version != m_versionText) {
        m_versionText = version;
        emit versionTextChanged();
    }
}

void EditUsernameLogic::save() {
    app::guardEntry(QStringLiteral("EditUsername.save"), [&] {
        // mainEnabled is false while a save runs, so a second press during a save does nothing.
        if (!m_mainEnabled)
            return;
        // The name and password are copied into the coroutine, so typing after the press does not
        // change what is saved.
        app::spawn(runSave(this, m_fields.username, m_fields.password), QStringLiteral("EditUsername.save"));
    });
}

QCoro::Task<void> EditUsernameLogic::runSave(QPointer<EditUsernameLogic> self, QString name,
                                             QString password) {
    const PageGuard guard(self);
    const SavingFlag flag(self, [self](bool on) {
        if (self)
            self->setSaving(on);
    });
    // Drops keyboard focus from the parent item before the save proceeds.
    self->takeFocus();
    const QPointer<AppCubit> cubit = self->m_cubit;
    if (!cubit)
        co_return;
    // First-run mode stores the credentials and lets refreshCredentials update the state; it never
    // requests a close.
    if (!self->m_fields.editing) {
        qCDebug(lcUi).noquote() << QStringLiteral("username: ukladam: '") + name +
                                       QStringLiteral("' (heslo skryto)");
        auto store = DB::saveCredentials(name, password);
        co_await std::move(store);
        if (cubit)
            app::spawn(cubit->refreshCredentials(), QStringLiteral("AppCubit.refreshCredentials"));
        co_return;
    }
    // Only a name other than the current user's asks first; with no current user, the name is
    // compared against an empty string.
    if (name != cubit->state().username.value_or(QString())) {
        Dialogs* target = self->dialogs();
        if (!target)
            co_return;
        const QString body = QStringLiteral("Přihlásíte se jako jiný uživatel (\"") + name +
                             QStringLiteral("\"). Lokální data stávajícího uživatele budou z tohoto zařízení "
                                            "odstraněna (zůstávají na serveru). Pokračovat?");
        auto ask = askYesNo(*target, QStringLiteral("Ne"), QStringLiteral("Změnit uživatele?"),
                            QStringLiteral("Ano, změnit"), body);
        const std::optional<bool> answer = co_await std::move(ask);
        // Anything but an explicit yes cancels, including a dismissed dialog, which gives none.
        if (!guard.alive() || !cubit || answer != true)
            co_return;
    }
    auto change = cubit->changeCredentials(name, password);
    const bool changed = co_await std::move(change);
    // Only a successful change on a page still on top closes it; a failed change leaves the page
    // open.
    if (changed && guard.alive() && self->m_topmost)
        emit self->closeRequested(true);
}

void EditUsernameLogic::resetPassword() {
    app::guardEntry(QStringLiteral("EditUsername.resetPassword"), [&] {
        // Reset is offered only with a non-empty username.
        if (!m_resetEnabled)
            return;
        app::spawn(runReset(this, m_fields.username), QStringLiteral("EditUsername.resetPassword"));
    });
}

QCoro::Task<void> EditUsernameLogic::runReset(QPointer<EditUsernameLogic> self, QString name) {
    const PageGuard guard(self);
    Dialogs* target = self->dialogs();
    if (!target)
        co_return;
    const QString body = QStringLiteral("Reset hesla bude třeba potvrdit v e-mailu uživatele \"") + name +
                         QStringLiteral("\".\n\nChcete pokračovat?");
    auto ask = askYesNo(*target, QStringLiteral("Ne."), QStringLiteral("Provést reset hesla?"),
                        QStringLiteral("Ano!"), body);
    const std::optional<bool> answer = co_await std::move(ask);
    // A no, a dismissed dialog or a page gone during the question ends the coroutine without a
    // reset.
    if (!guard.alive() || answer != true)
        co_return;
    const QPointer<AppCubit> cubit = self->m_cubit;
    if (!cubit)
        co_return;
    auto reset = cubit->resetPW(name);
    co_await std::move(reset);
    // In first-run mode the page stays after a reset.
    if (guard.alive() && self->m_fields.editing && self->m_topmost)
        emit self->closeRequested(true);
}

void EditUsernameLogic::leave(bool cancelled) {
    app::guardEntry(QStringLiteral("EditUsername.leave"), [&] {
        // With the name unchanged since the start and no password typed, the page may go without
        // asking.
        if (!m_fields.userChangedStuff()) {
            emit leaveAllowed(cancelled);
            return;
        }
        app::spawn(runLeave(this, cancelled), QStringLiteral("EditUsername.leave"));
    });
}

QCoro::Task<void> EditUsernameLogic::runLeave(QPointer<EditUsernameLogic> self, bool cancelled) {
    const PageGuard guard(self);
    Dialogs* target = self->dialogs();
    if (!target)
        co_return;
    auto ask = askYesNo(*target, QStringLiteral("Ne, neodcházet."), QStringLiteral("Zahodit změny?"),
                        QStringLiteral("Ano, zahodit změny & odejít!"),
                        QStringLiteral("Chcete odejít bez uložení změn?"));
    const std::optional<bool> answer = co_await std::move(ask);
    // A no or a dismissed dialog emits nothing, so the page stays.
    if (guard.alive() && answer == true)
        emit self->leaveAllowed(cancelled);
}

void EditUsernameLogic::takeFocus() const {
    dropKeyboardFocus(qobject_cast<QQuickItem*>(parent()));
}

Dialogs* EditUsernameLogic::dialogs() const {
    // A target set through setDialogs takes precedence; otherwise DialogService::of looks one up
    // for this object.
    if (m_dialogs)
        return m_dialogs;
    return DialogService::of(const_cast<EditUsernameLogic*>(this));
}

} // namespace ui
