#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class AppCubit;

namespace ui {

// The message bar at the root of the window, for MessageBar.qml. One bar at a time: a new message
// replaces the bar on screen. Every bar shown has its own number; a bar that closes reports with it,
// and only the bar still current clears the message (AppCubit::snackDone), so a newer message never
// vanishes unseen. A sync-error bar closed by the user records the acknowledgement.
class MessageBarLogic : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(int bar READ bar NOTIFY barChanged) // the number of the bar shown
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(Tone tone READ tone NOTIFY toneChanged)
    Q_PROPERTY(QString label READ label NOTIFY labelChanged) // empty: no action button
    Q_PROPERTY(int durationMs READ durationMs NOTIFY durationMsChanged)

public:
    enum Tone { Plain, Error, Success };
    Q_ENUM(Tone)

    explicit MessageBarLogic(QObject* parent = nullptr);

    bool shown() const { return m_shown; }
    int bar() const { return m_bar; }
    QString text() const { return m_text; }
    Tone tone() const { return m_tone; }
    QString label() const { return m_label; }
    int durationMs() const { return m_durationMs; }

    // Bar `bar` closed: by the user (its close icon, a swipe or its button) or because its time ran out.
    Q_INVOKABLE void closed(int bar, bool byUser);
    // The action button of bar `bar` was pressed: runs the action and closes the bar.
    Q_INVOKABLE void actionPressed(int bar);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void shownChanged();
    void barChanged();
    void textChanged();
    void toneChanged();
    void labelChanged();
    void durationMsChanged();

private:
    void follow();
    void setShown(bool shown);

    QPointer<AppCubit> m_cubit;
    bool m_shown = false;
    int m_bar = 0;
    bool m_syncError = false;
    QString m_text;
    Tone m_tone = Plain;
    QString m_label;
    int m_durationMs = 4000;
};

} // namespace ui
