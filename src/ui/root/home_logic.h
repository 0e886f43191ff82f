#pragma once

#include "ui/root/root_rules.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class AppCubit;

namespace ui {

class Dialogs;
class TourScope;

// The home screen's behaviour, for HomePage.qml: its title, the synchronisation button, the change
// of tab, the first-run welcome with its tour and the help button's tour of the open tab.
class HomeLogic : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool syncSpinning READ syncSpinning NOTIFY syncSpinningChanged)
    Q_PROPERTY(QString syncIcon READ syncIcon NOTIFY syncIconChanged)
    Q_PROPERTY(SyncTone syncTone READ syncTone NOTIFY syncToneChanged)
    Q_PROPERTY(QString syncTooltip READ syncTooltip NOTIFY syncTooltipChanged)

public:
    enum SyncTone { AppBarTone, ErrorTone, OrangeTone, DisabledTone, NormalTone };
    Q_ENUM(SyncTone)

    explicit HomeLogic(QObject* parent = nullptr);

    QString title() const { return m_title; }
    bool syncSpinning() const { return m_look.spinner; }
    QString syncIcon() const { return m_look.icon; }
    SyncTone syncTone() const { return SyncTone(int(m_look.tone)); }
    QString syncTooltip() const { return m_look.tooltip; }

    // The tab bar moved to `index`.
    Q_INVOKABLE void tabChanged(int index);
    // The home screen's first frame is on screen: the welcome and the first tour when not yet shown.
    Q_INVOKABLE void shown();
    // The help button: the tour of the open tab.
    Q_INVOKABLE void helpPressed();

    // The dialogs to ask through; the engine's DialogService when none is set.
    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }

    void classBegin() override {}
    void componentComplete() override;

    // The welcome dialog, then the first tour; the flag is stored as the tour starts.
    static QCoro::Task<void> showFirstHelp(QPointer<HomeLogic> self);

signals:
    void titleChanged();
    void syncSpinningChanged();
    void syncIconChanged();
    void syncToneChanged();
    void syncTooltipChanged();

private:
    void follow();
    Dialogs* dialogs() const;
    TourScope* scope() const;
    void takeFocus() const;

    QPointer<AppCubit> m_cubit;
    Dialogs* m_dialogs = nullptr;
    QString m_title;
    SyncButtonLook m_look;
    bool m_welcomed = false;
};

} // namespace ui
