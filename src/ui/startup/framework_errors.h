#pragma once

#include "ui/startup/benign_errors.h"

#include <QList>

class QQmlEngine;
class QQmlError;

namespace ui {

// The details of an error the QML engine caught itself (a failed binding, an exception in a handler).
FrameworkError frameworkErrorOf(const QQmlError& error);

// Writes the errors the engine reports into the error journal, except the harmless ones; the engine
// still prints every one. A failed write is only logged.
void installFrameworkErrorHook(QQmlEngine& engine);

} // namespace ui
