/*
 * Holds the state of the database-failure screen. show loads the texts for a failure and clears
 * busy and the error. The QML buttons call tryAgain, startOver or chooseMain, which go through
 * choose to emit chosen once per shown outcome. showActionError or another show reopens the
 * choice.
 */
#include "ui/db_failure/db_failure_logic.h"

namespace ui {

DbFailureLogic::DbFailureLogic(QObject* parent)
    : QObject(parent) {}

void DbFailureLogic::show(const db::OpenFailure& failure) {
    m_texts = dbFailureTexts(failure);
    m_busy = false;
    m_actionError.clear();
    emit changed();
}

void DbFailureLogic::showActionError(const QString& text) {
    m_busy = false;
    m_actionError = text;
    emit changed();
}

void DbFailureLogic::tryAgain() {
    choose(Choice::TryAgain);
}

void DbFailureLogic::startOver() {
    // Starting over is ignored when the failure does not offer it.
    if (m_texts.canStartOver)
        choose(Choice::StartOver);
}

void DbFailureLogic::chooseMain() {
    choose(m_texts.canStartOver ? Choice::StartOver : Choice::TryAgain);
}

void DbFailureLogic::choose(Choice choice) {
    // Ignored while busy, or before any failure has been shown (empty title). Repeated clicks
    // therefore emit chosen only once.
    if (m_busy || m_texts.title.isEmpty())
        return;
    m_busy = true;
    m_actionError.clear();
    // changed goes out before the queued emit, so QML can show the busy state before the start-up
    // acts.
    emit changed();
    // From the event loop: the start-up goes on outside the QML call.
    QMetaObject::invokeMethod(
        this, [this, choice] { emit chosen(choice); }, Qt::QueuedConnection);
}

} // namespace ui
