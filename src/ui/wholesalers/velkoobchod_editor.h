#pragma once

#include "ui/wholesalers/vos_rules.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace ui {

class Dialogs;

// The editor of one wholesaler, for EditVelkoobchodPage.qml: it writes nothing, it hands the edited
// wholesaler back to the list ("Uložit") or nothing (left unchanged, or the changes given up).
class VelkoobchodEditorLogic : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Set once by the page, from its arguments.
    Q_PROPERTY(QVariantMap velkoobchod READ velkoobchod WRITE setVelkoobchod NOTIFY openedChanged)
    Q_PROPERTY(QStringList otherNames READ otherNames WRITE setOtherNames NOTIFY formChanged)
    // What the fields start with.
    Q_PROPERTY(QString openedJmeno READ openedJmeno NOTIFY openedChanged)
    Q_PROPERTY(QString openedMail READ openedMail NOTIFY openedChanged)
    // Followed from the fields.
    Q_PROPERTY(QString jmeno READ jmeno WRITE setJmeno NOTIFY formChanged)
    Q_PROPERTY(QString mail READ mail WRITE setMail NOTIFY formChanged)
    Q_PROPERTY(QString marzeText READ marzeText NOTIFY formChanged)
    Q_PROPERTY(int tyden READ tyden NOTIFY formChanged)
    Q_PROPERTY(QStringList tydenLabels READ tydenLabelList CONSTANT)
    Q_PROPERTY(bool podMorvane READ podMorvane NOTIFY formChanged)
    Q_PROPERTY(QString jmenoError READ jmenoError NOTIFY formChanged)
    Q_PROPERTY(bool saveEnabled READ saveEnabled NOTIFY formChanged)

public:
    explicit VelkoobchodEditorLogic(QObject* parent = nullptr);

    QVariantMap velkoobchod() const { return velkoobchodToVariant(m_form.opened); }
    void setVelkoobchod(const QVariantMap& value);
    QStringList otherNames() const { return {m_form.otherNames.cbegin(), m_form.otherNames.cend()}; }
    void setOtherNames(const QStringList& names);
    QString openedJmeno() const { return m_form.opened.jmeno(); }
    QString openedMail() const { return m_form.opened.mail(); }
    QString jmeno() const { return m_form.jmeno; }
    void setJmeno(const QString& jmeno);
    QString mail() const { return m_form.mail; }
    void setMail(const QString& mail);
    QString marzeText() const { return QString::number(m_form.marze) + u'%'; }
    int tyden() const { return int(m_form.shownTyden()); }
    static QStringList tydenLabelList() { return tydenLabels(); }
    bool podMorvane() const { return m_form.shownPodMorvane(); }
    QString jmenoError() const { return m_form.jmenoError(); }
    bool saveEnabled() const { return m_form.canSave(); }
    const VelkoobchodForm& form() const { return m_form; }

    // The margin's button: asks with the margin dialog.
    Q_INVOKABLE void pickMarze();
    Q_INVOKABLE void chooseTyden(int index);
    Q_INVOKABLE void setPodMorvane(bool on);
    // "Uložit": answers with closeRequested.
    Q_INVOKABLE void save();
    // The cross, back or Escape: asks first when something changed; answers with leaveAllowed, or
    // with keepEditing when the user stays.
    Q_INVOKABLE void leave();

    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void openedChanged();
    void formChanged();
    void closeRequested(const QVariantMap& velkoobchod);
    void leaveAllowed();
    void keepEditing();

private:
    Dialogs* dialogs() const;
    void setForm(VelkoobchodForm form);

    VelkoobchodForm m_form;
    Dialogs* m_dialogs = nullptr;
    bool m_asking = false;
};

} // namespace ui
