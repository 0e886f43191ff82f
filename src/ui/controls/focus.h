#pragma once

class QQuickItem;

namespace ui {

// Takes the keyboard focus away from whatever holds it (a text field) and leaves it with `keeper`,
// the page, so that its keys (Escape) keep working.
void dropKeyboardFocus(QQuickItem* keeper);

} // namespace ui
