#pragma once

#include "ui/orders/vyrobek_form.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace ui {

class Dialogs;

// The custom product editor, for EditVyrobekPage.qml (args and result in ui/navigation/vyrobek_page.h):
// it stores nothing, it hands the edited product back ("Uložit") or nothing (left unchanged, or the
// typed changes given up).
class VyrobekEditorLogic : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Set once by the page.
    Q_PROPERTY(QVariantMap args READ args WRITE setArgs NOTIFY openedChanged)
    Q_PROPERTY(QString title READ title NOTIFY openedChanged)
    // What the fields start with.
    Q_PROPERTY(QString openedJmeno READ openedJmeno NOTIFY openedChanged)
    Q_PROPERTY(QString openedCena READ openedCena NOTIFY openedChanged)
    Q_PROPERTY(QString openedCislo READ openedCislo NOTIFY openedChanged)
    Q_PROPERTY(QString openedObsah READ openedObsah NOTIFY openedChanged)
    Q_PROPERTY(QString openedKs READ openedKs NOTIFY openedChanged)
    // Followed from the fields.
    Q_PROPERTY(QString jmeno READ jmeno WRITE setJmeno NOTIFY formChanged)
    Q_PROPERTY(QString cena READ cena WRITE setCena NOTIFY formChanged)
    Q_PROPERTY(QString cislo READ cislo WRITE setCislo NOTIFY formChanged)
    Q_PROPERTY(QString obsah READ obsah WRITE setObsah NOTIFY formChanged)
    Q_PROPERTY(QString ks READ ks WRITE setKs NOTIFY formChanged)
    Q_PROPERTY(QString cenaError READ cenaError NOTIFY formChanged)
    Q_PROPERTY(QString cisloError READ cisloError NOTIFY formChanged)
    Q_PROPERTY(bool saveEnabled READ saveEnabled NOTIFY formChanged)

public:
    explicit VyrobekEditorLogic(QObject* parent = nullptr);

    QVariantMap args() const { return m_args; }
    void setArgs(const QVariantMap& args);
    QString title() const { return m_title; }
    QString openedJmeno() const { return m_opened.jmeno; }
    QString openedCena() const { return m_opened.cena; }
    QString openedCislo() const { return m_opened.cislo; }
    QString openedObsah() const { return m_opened.obsah; }
    QString openedKs() const { return m_opened.ks; }
    QString jmeno() const { return m_form.jmeno; }
    void setJmeno(const QString& text) { setField(&VyrobekForm::jmeno, text); }
    QString cena() const { return m_form.cena; }
    void setCena(const QString& text) { setField(&VyrobekForm::cena, text); }
    QString cislo() const { return m_form.cislo; }
    void setCislo(const QString& text) { setField(&VyrobekForm::cislo, text); }
    QString obsah() const { return m_form.obsah; }
    void setObsah(const QString& text) { setField(&VyrobekForm::obsah, text); }
    QString ks() const { return m_form.ks; }
    void setKs(const QString& text) { setField(&VyrobekForm::ks, text); }
    QString cenaError() const { return m_form.cenaError(); }
    QString cisloError() const { return m_form.cisloError(); }
    bool saveEnabled() const { return m_form.canSave(); }
    const VyrobekForm& form() const { return m_form; }

    // "Uložit": answers with closeRequested (a Vyrobek), nothing while a field is refused.
    Q_INVOKABLE void save();
    // The cross, back or Escape: asks first when something was typed; answers with leaveAllowed, or
    // with keepEditing when the user stays.
    Q_INVOKABLE void leave();

    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void openedChanged();
    void formChanged();
    void closeRequested(const QVariant& vyrobek);
    void leaveAllowed();
    void keepEditing();

private:
    Dialogs* dialogs() const;
    void setField(QString VyrobekForm::*field, const QString& text);

    QVariantMap m_args;
    QString m_title;
    VyrobekForm m_opened;
    VyrobekForm m_form;
    Dialogs* m_dialogs = nullptr;
    bool m_asking = false;
};

} // namespace ui
