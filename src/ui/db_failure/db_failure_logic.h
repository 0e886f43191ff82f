#pragma once

#include "ui/db_failure/db_failure_texts.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ui {

// The screen of a database that cannot be opened, for DbFailureScreen.qml: its texts, and the user's
// choice of a way on, which the start-up awaits (`chosen`). A choice is taken once; the screen then
// shows itself busy until the start-up shows the next outcome.
class DbFailureLogic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the start-up")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString lead READ lead NOTIFY changed)
    Q_PROPERTY(QString place READ place NOTIFY changed)
    Q_PROPERTY(QString safety READ safety NOTIFY changed)
    Q_PROPERTY(QString advice READ advice NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(bool canStartOver READ canStartOver NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString actionError READ actionError NOTIFY changed) // empty: none

public:
    enum class Choice { TryAgain, StartOver };
    Q_ENUM(Choice)

    explicit DbFailureLogic(QObject* parent = nullptr);

    // Shows `failure`, ready for a choice.
    void show(const db::OpenFailure& failure);
    // The chosen way failed: ready for a choice again, with `text` said.
    void showActionError(const QString& text);

    QString title() const { return m_texts.title; }
    QString lead() const { return m_texts.lead; }
    QString place() const { return m_texts.place; }
    QString safety() const { return m_texts.safety; }
    QString advice() const { return m_texts.advice; }
    QString detail() const { return m_texts.detail; }
    bool canStartOver() const { return m_texts.canStartOver; }
    bool busy() const { return m_busy; }
    QString actionError() const { return m_actionError; }

    Q_INVOKABLE void tryAgain();
    Q_INVOKABLE void startOver();
    // The first button's choice (Enter): starting over where it is offered, else trying again.
    Q_INVOKABLE void chooseMain();

signals:
    void changed();
    void chosen(ui::DbFailureLogic::Choice choice);

private:
    void choose(Choice choice);

    DbFailureTexts m_texts;
    bool m_busy = false;
    QString m_actionError;
};

} // namespace ui
