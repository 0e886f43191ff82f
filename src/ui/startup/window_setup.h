#pragma once

class QWindow;

namespace ui {

// Brings the main window to its start-up form, still hidden: a normal 1200 × 800 window centred on
// the display under the cursor, at least 750 × 550, titled "Tarvik 2".
void setupWindow(QWindow& window);

// Shows the window and asks for the focus.
void showWindow(QWindow& window);

} // namespace ui
