#pragma once

#include "ui/card_editors/poznamka_edit.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppCubit;

namespace ui {

class Dialogs;

// The reminder editor's behaviour, for EditPoznamkaPage.qml: the text, the due date through the date
// picker, "Uložit" and the leave question. The page's args are those of editor_pages.h. A write runs
// with the editor busy; a failed one keeps the editor open with everything typed, shows an error bar
// and journals the error.
class EditPoznamkaLogic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap args READ args WRITE setArgs NOTIFY argsChanged)
    Q_PROPERTY(QString title READ title NOTIFY argsChanged)
    Q_PROPERTY(bool hasKarta READ hasKarta NOTIFY argsChanged)
    // The card's name, or "Bez karty".
    Q_PROPERTY(QString heading READ heading NOTIFY argsChanged)
    // The text as opened.
    Q_PROPERTY(QString initialText READ initialText NOTIFY argsChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The chosen due date in words.
    Q_PROPERTY(QString currentDate READ currentDate NOTIFY chosenChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit EditPoznamkaLogic(QObject* parent = nullptr);

    QVariantMap args() const { return m_args; }
    void setArgs(const QVariantMap& args);
    QString title() const;
    bool hasKarta() const { return m_karta.has_value(); }
    QString heading() const;
    QString initialText() const { return m_edit.opened.poznamka(); }
    QString text() const { return m_edit.text; }
    void setText(const QString& text);
    QString currentDate() const;
    bool busy() const { return m_busy; }

    // The date button; `textHadFocus` gives the text field its focus back afterwards.
    Q_INVOKABLE void openDatePicker(bool textHadFocus);
    // "Uložit".
    Q_INVOKABLE void save();
    // Leaving by the close button (cancelled) or Escape and going back: asks first when changed.
    Q_INVOKABLE void leave(bool cancelled);

    const PoznamkaEdit& edit() const { return m_edit; }
    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }
    void setCubit(AppCubit* cubit);

signals:
    void argsChanged();
    void textChanged();
    void chosenChanged();
    void busyChanged();
    // The page closes with this result (a bool).
    void closeRequested(const QVariant& result);
    // The page goes without a result.
    void leaveRequested();
    void textFocusRequested();

private:
    static QCoro::Task<void> runDatePicker(QPointer<EditPoznamkaLogic> self, bool textHadFocus);
    static QCoro::Task<void> runSave(QPointer<EditPoznamkaLogic> self, Poznamka poznamka);
    static QCoro::Task<void> runLeave(QPointer<EditPoznamkaLogic> self, bool cancelled);
    void setBusy(bool busy);
    void allowLeave(bool cancelled);
    void dropFocus() const;
    Dialogs* dialogs() const;
    AppCubit* cubit() const;

    QVariantMap m_args;
    PoznamkaEdit m_edit;
    std::optional<Karta> m_karta;
    bool m_busy = false;
    bool m_picking = false;
    Dialogs* m_dialogs = nullptr;
    QPointer<AppCubit> m_cubit;
};

} // namespace ui
