/*
 * Decides which toolkit errors count as harmless, using case-insensitive substring tests on the
 * error text, the reporting library, the stack and the context. It also formats the remaining
 * errors for the journal.
 */
#include "ui/startup/benign_errors.h"

#include "app/benign_errors.h"

namespace ui {

namespace {

bool has(const QString& text, const char* part) {
    return text.contains(QLatin1String(part), Qt::CaseInsensitive);
}

// A JavaScript TypeError of a value that was null or undefined: QML's form of a failed null check.
bool isNullCheck(const QString& exception) {
    // For example, "TypeError: Cannot read property 'width' of null" matches; a TypeError with
    // none of the four phrases does not.
    return has(exception, "TypeError") && (has(exception, "of null") || has(exception, "of undefined") ||
                                           has(exception, "is null") || has(exception, "is undefined"));
}

bool stackPasses(const FrameworkError& error, const char* through) {
    // An absent context is searched as an empty string, so only the stack can match in that case.
    return has(error.stack, through) || has(error.context.value_or(QString()), through);
}

} // namespace

bool isBenignKeyboardAssert(const FrameworkError& error) {
    return error.library.startsWith(QLatin1String("qt.qpa")) &&
           app::isBenignKeyboardAssertText(error.exception);
}

bool isBenignTooltipLayoutRace(const FrameworkError& error) {
    // Only errors whose stack or context passes through a ToolTip are considered. Among those, a
    // polish or layout message, or a null check that names width, height or size, counts as
    // benign.
    if (!stackPasses(error, "ToolTip"))
        return false;
    return has(error.exception, "polish") || has(error.exception, "not laid out") ||
           (isNullCheck(error.exception) && (has(error.exception, "width") ||
                                             has(error.exception, "height") || has(error.exception, "size")));
}

bool isBenignShowcaseUnmountedRace(const FrameworkError& error) {
    if (!stackPasses(error, "TourOverlay"))
        return false;
    return has(error.exception, "has been destroyed") || has(error.exception, "has been deleted") ||
           isNullCheck(error.exception);
}

bool isBenignFrameworkError(const FrameworkError& error) {
    return isBenignKeyboardAssert(error) || isBenignShowcaseUnmountedRace(error) ||
           isBenignTooltipLayoutRace(error);
}

// An absent context is written as "none".
QString frameworkErrorText(const FrameworkError& error) {
    return QStringLiteral("Qt Quick Framework Error:\nException: ") + error.exception +
           QStringLiteral("\nLibrary: ") + error.library + QStringLiteral("\nContext: ") +
           error.context.value_or(QStringLiteral("none")) + QStringLiteral("\nStackTrace:\n") + error.stack;
}

} // namespace ui
