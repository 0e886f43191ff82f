#pragma once

#include <QString>

namespace app {

// The keyboard-state assertion of the platform layer, a harmless error that is never journaled: a
// key event that does not match the keys the keyboard state records as pressed.
bool isBenignKeyboardAssertText(const QString& text);

} // namespace app
