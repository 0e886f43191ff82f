#pragma once

#include "ui/login/login_status.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class AppCubit;

namespace ui {

class Dialogs;

// The tests of the login screen's fields.
struct LoginFields {
    QString startUsername{}; // the name the screen opened with
    QString username{};
    QString password{};
    bool editing = false;

    bool hasUsername() const { return !username.isEmpty(); } // blanks count
    bool hasPW() const { return !password.isEmpty(); }
    bool userCanSave() const { return hasUsername() && hasPW(); }
    bool changedUsername() const { return username != startUsername; }
    bool userChangedStuff() const { return changedUsername() || hasPW(); }
    // The main button, while no save runs.
    bool canSave() const { return userCanSave() && (!editing || userChangedStuff()); }
};

// The login screen's behaviour, for EditUsernamePage.qml: in first-run mode it stores the login and
// lets the state take over; in editing mode it verifies the new login (and switches the user when the
// name is another one) and asks the page to close. The main button is off while a save runs, and a
// page that is no longer on top is never asked to close.
class EditUsernameLogic : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString startUsername READ startUsername WRITE setStartUsername NOTIFY startUsernameChanged)
    Q_PROPERTY(bool editing READ editing WRITE setEditing NOTIFY editingChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool topmost READ topmost WRITE setTopmost NOTIFY topmostChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(bool mainEnabled READ mainEnabled NOTIFY mainEnabledChanged)
    Q_PROPERTY(bool resetEnabled READ resetEnabled NOTIFY resetEnabledChanged)
    Q_PROPERTY(QString statusIcon READ statusIcon NOTIFY statusIconChanged) // empty: no status line
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(bool statusMuted READ statusMuted NOTIFY statusMutedChanged)
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)

public:
    explicit EditUsernameLogic(QObject* parent = nullptr);
    ~EditUsernameLogic() override;

    QString startUsername() const { return m_fields.startUsername; }
    void setStartUsername(const QString& name);
    bool editing() const { return m_fields.editing; }
    void setEditing(bool editing);
    QString username() const { return m_fields.username; }
    void setUsername(const QString& name);
    QString password() const { return m_fields.password; }
    void setPassword(const QString& password);
    bool topmost() const { return m_topmost; }
    void setTopmost(bool topmost);
    bool saving() const { return m_saving; }
    bool mainEnabled() const { return m_mainEnabled; }
    bool resetEnabled() const { return m_resetEnabled; }
    QString statusIcon() const { return m_status.icon; }
    QString statusText() const { return m_status.text; }
    bool statusMuted() const { return m_status.muted; }
    QString versionText() const { return m_versionText; }

    // The main button.
    Q_INVOKABLE void save();
    // "Zapomenuté heslo?"
    Q_INVOKABLE void resetPassword();
    // Leaving the page (the cross, Escape): asks first when something was typed; answers with
    // leaveAllowed.
    Q_INVOKABLE void leave(bool cancelled);

    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void startUsernameChanged();
    void editingChanged();
    void usernameChanged();
    void passwordChanged();
    void topmostChanged();
    void savingChanged();
    void mainEnabledChanged();
    void resetEnabledChanged();
    void statusIconChanged();
    void statusTextChanged();
    void statusMutedChanged();
    void versionTextChanged();
    // The page may go: closed by the cross (cancelled) or by going back.
    void leaveAllowed(bool cancelled);
    // The page closes with this result (editing mode only, and only while it is on top).
    void closeRequested(bool result);

private:
    static QCoro::Task<void> runSave(QPointer<EditUsernameLogic> self, QString name, QString password);
    static QCoro::Task<void> runReset(QPointer<EditUsernameLogic> self, QString name);
    static QCoro::Task<void> runLeave(QPointer<EditUsernameLogic> self, bool cancelled);
    void setSaving(bool saving);
    void followFields();
    void followState();
    void takeFocus() const;
    Dialogs* dialogs() const;

    QPointer<AppCubit> m_cubit;
    Dialogs* m_dialogs = nullptr;
    LoginFields m_fields;
    bool m_topmost = true;
    bool m_saving = false;
    bool m_mainEnabled = false;
    bool m_resetEnabled = false;
    LoginStatus m_status;
    QString m_versionText;
};

} // namespace ui
