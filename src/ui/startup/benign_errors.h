#pragma once

#include <QString>

#include <optional>

namespace ui {

// What the screen toolkit reports about an error it caught itself (a failed binding, an exception in
// a signal handler, a warning of the platform layer).
struct FrameworkError {
    QString exception{}; // the error's own text
    QString library{};   // who reported it: "qml", or a logging category such as "qt.qpa.xkeyboard"
    std::optional<QString> context{}; // where: a file and line, when known
    QString stack{};                  // the call stack as far as known, one frame a line
};

// Harmless errors of the toolkit, which are printed but never journaled.
// The keyboard-state assertion of the platform layer (app::isBenignKeyboardAssertText).
bool isBenignKeyboardAssert(const FrameworkError& error);
// A tooltip asked for its size before it was laid out, or after its item was gone.
bool isBenignTooltipLayoutRace(const FrameworkError& error);
// The guided-tour overlay touched a highlighted control that had just left the screen.
bool isBenignShowcaseUnmountedRace(const FrameworkError& error);

bool isBenignFrameworkError(const FrameworkError& error);

// The journal text of a toolkit error.
QString frameworkErrorText(const FrameworkError& error);

} // namespace ui
