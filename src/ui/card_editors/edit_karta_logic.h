#pragma once

#include "ui/card_editors/karta_edit.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class AppCubit;

namespace ui {

class Dialogs;

// The card editor's behaviour, for EditKartaPage.qml: the edits, "Uložit" with its empty-name
// warning, the leave question and the deletion. The page's args are those of editor_pages.h. Every
// write runs with the editor busy (its buttons off, so a second press saves nothing twice); a failed
// write keeps the editor open with everything typed, shows an error bar and journals the error.
class EditKartaLogic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap args READ args WRITE setArgs NOTIFY argsChanged)
    Q_PROPERTY(QString title READ title NOTIFY argsChanged)
    Q_PROPERTY(bool isNew READ isNew NOTIFY argsChanged)
    // The fields in the editor's order: {key, label, text} with the texts as opened.
    Q_PROPERTY(QVariantList fields READ fields NOTIFY argsChanged)
    Q_PROPERTY(bool vykaz READ vykaz WRITE setVykaz NOTIFY vykazChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit EditKartaLogic(QObject* parent = nullptr);

    QVariantMap args() const { return m_args; }
    void setArgs(const QVariantMap& args);
    QString title() const;
    bool isNew() const { return m_edit.isNew(); }
    QVariantList fields() const;
    bool vykaz() const { return m_edit.vykaz; }
    void setVykaz(bool on);
    bool busy() const { return m_busy; }

    Q_INVOKABLE void setText(const QString& key, const QString& text);
    // "Uložit".
    Q_INVOKABLE void save();
    // Leaving by the close button (cancelled) or Escape and going back: asks first when changed.
    Q_INVOKABLE void leave(bool cancelled);
    // "Smazat kartu!".
    Q_INVOKABLE void deleteKarta();

    const KartaEdit& edit() const { return m_edit; }
    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }
    void setCubit(AppCubit* cubit);

signals:
    void argsChanged();
    void vykazChanged();
    void busyChanged();
    // The page closes with this result (an EditKartaResult as an int).
    void closeRequested(const QVariant& result);
    // The page goes without a result.
    void leaveRequested();
    // After the empty-name warning.
    void nazevFocusRequested();

private:
    static QCoro::Task<void> runWarnEmptyNazev(QPointer<EditKartaLogic> self);
    static QCoro::Task<void> runSave(QPointer<EditKartaLogic> self, Karta karta);
    static QCoro::Task<void> runLeave(QPointer<EditKartaLogic> self, bool cancelled);
    static QCoro::Task<void> runDelete(QPointer<EditKartaLogic> self);
    void setBusy(bool busy);
    void allowLeave(bool cancelled);
    Dialogs* dialogs() const;
    AppCubit* cubit() const;

    QVariantMap m_args;
    KartaEdit m_edit;
    bool m_busy = false;
    Dialogs* m_dialogs = nullptr;
    QPointer<AppCubit> m_cubit;
};

} // namespace ui
