/*
 * Waits for the first frame swapped by the window this item sits in and emits shown once.
 * itemChange moves the frameSwapped connection whenever the item changes window. frameShown sets
 * m_done, so later frames and scene changes are ignored.
 */
#include "ui/root/first_frame.h"

#include "ui/theme/ui_log.h"

#include <QQuickWindow>

namespace ui {

FirstFrame::FirstFrame(QQuickItem* parent)
    : QQuickItem(parent) {}

void FirstFrame::setName(const QString& name) {
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

void FirstFrame::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange || m_done)
        return;
    disconnect(m_frame);
    if (data.window) {
        // frameSwapped comes from the render thread; the queued delivery brings it to this thread.
        m_frame = connect(data.window, &QQuickWindow::frameSwapped, this, &FirstFrame::frameShown,
                          Qt::QueuedConnection);
        // Asks for a frame so frameSwapped arrives even when nothing else in the scene changes.
        data.window->update();
    }
}

void FirstFrame::frameShown() {
    if (m_done || !window())
        return;
    m_done = true;
    disconnect(m_frame);
    if (!m_name.isEmpty())
        qCInfo(lcUi).noquote() << QStringLiteral("frame: first frame of ") + m_name;
    emit shown();
}

} // namespace ui
