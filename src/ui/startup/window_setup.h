#pragma once

class QWindow;

namespace ui {

// Brings the main window to its start-up form: a normal 1200 × 800 window centred on the display
// under the cursor, at least 750 × 550, titled "Tarvik 2", shown and focused.
void setupWindow(QWindow& window);

} // namespace ui
