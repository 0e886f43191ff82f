#pragma once

#include "ui/root/root_rules.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class AppCubit;

namespace ui {

// The root screen's choice and its overlays, for RootScreen.qml: which screen stands under the
// pages, the hold screen's error and the synchronisation progress overlay.
class RootLogic : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(Screen screen READ screen NOTIFY screenChanged)
    Q_PROPERTY(QString holdError READ holdError NOTIFY holdErrorChanged) // empty: none
    Q_PROPERTY(bool progressShown READ progressShown NOTIFY progressShownChanged)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY progressLabelChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressTextChanged)
    Q_PROPERTY(QVariant progressValue READ progressValue NOTIFY progressValueChanged) // empty: endless

public:
    enum Screen { Login, OnboardingHold, Home };
    Q_ENUM(Screen)

    explicit RootLogic(QObject* parent = nullptr);

    Screen screen() const { return m_screen; }
    QString holdError() const { return m_holdError; }
    bool progressShown() const { return m_progressShown; }
    QString progressLabel() const { return m_progressLabel; }
    QString progressText() const { return m_progressText; }
    QVariant progressValue() const { return m_progressValue; }

    void classBegin() override;
    void componentComplete() override;

signals:
    void screenChanged();
    void holdErrorChanged();
    void progressShownChanged();
    void progressLabelChanged();
    void progressTextChanged();
    void progressValueChanged();

private:
    // Follows the holder of the engine, once it is found.
    void attach();
    void follow();

    QPointer<AppCubit> m_cubit;
    Screen m_screen = Login;
    bool m_chosen = false;
    QString m_holdError;
    bool m_progressShown = false;
    QString m_progressLabel;
    QString m_progressText;
    QVariant m_progressValue;
};

} // namespace ui
