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

} // namespace ui
