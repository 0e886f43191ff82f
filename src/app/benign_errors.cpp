/*
 * Recognises the platform's keyboard-state assertion by its text, which must contain "xkb", "key"
 * and "pressed" in any letter case.
 */
#include "app/benign_errors.h"

namespace app {

bool isBenignKeyboardAssertText(const QString& text) {
    const auto has = [&text](const char* part) {
        return text.contains(QLatin1String(part), Qt::CaseInsensitive);
    };
    return has("xkb") && has("key") && has("pressed");
}

} // namespace app
