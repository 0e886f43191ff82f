#pragma once

#include <QString>

namespace ui {

// Registers Roboto and the Material Icons font from the installed font files with the application,
// so that text is drawn and measured with the same faces on every machine. Call after the
// application object exists and before any text is shown. Returns false when a file is missing
// or unreadable (the program then draws with whatever the system offers).
bool loadFonts();

QString robotoFamily();
QString iconFamily();

// The files loadFonts registers: a Roboto face by its name ("Regular", "Medium", …), the icons.
QString robotoFile(QLatin1String face);
QString iconFontFile();

} // namespace ui
