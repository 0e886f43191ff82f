/*
 * Gives the main window its start-up size, place, minimum size and title from the real screens and
 * the cursor, while it is still hidden, and later shows and activates it.
 */
#include "ui/startup/window_setup.h"

#include "ui/startup/window_placement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace ui {

namespace {

QList<DisplayArea> displayAreas() {
    QList<DisplayArea> areas;
    for (QScreen* screen : QGuiApplication::screens())
        areas.append({screen->geometry(), screen->availableGeometry()});
    return areas;
}

} // namespace

void setupWindow(QWindow& window) {
    // Clears any maximised, minimised or full-screen state, so the window opens as a normal window
    // at the size set next.
    window.setWindowState(Qt::WindowNoState);
    const QSize size(1200, 800);
    window.resize(size);
    const QList<QScreen*> screens = QGuiApplication::screens();
    // The index matches displayAreas, which walks the same screens() list in the same order; -1
    // when the primary is missing is clamped there.
    const int primary = int(screens.indexOf(QGuiApplication::primaryScreen()));
    window.setPosition(centredWindowPosition(size, displayAreas(), primary, QCursor::pos()));
    window.setMinimumSize(QSize(750, 550));
    window.setTitle(QStringLiteral("Tarvik 2"));
}

void showWindow(QWindow& window) {
    window.show();
    window.requestActivate();
}

} // namespace ui
