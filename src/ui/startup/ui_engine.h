#pragma once

#include <QUrl>

class QQmlEngine;

namespace ui {

// What the QML module needs before its first component loads: the Material style and the fonts.
// Call once, after the application object exists.
void prepareQml();

// Lets an engine find the module Tarvik in the program's resources.
void prepareEngine(QQmlEngine& engine);

// The program's window.
QUrl mainQmlUrl();

// Compiles the program's window, then starts compiling the root screen and its message bar on the
// engine's loader thread, so that they are ready when the window asks for them. Making the window
// waits for the graphics driver meanwhile. Call before `engine.load(mainQmlUrl())`.
void compileAhead(QQmlEngine& engine);

} // namespace ui
