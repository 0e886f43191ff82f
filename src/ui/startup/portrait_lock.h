#pragma once

#include <QSizeF>

#include <optional>

class QQuickWindow;

namespace ui {

// What the portrait rule knows of the view after a frame.
struct ViewMetrics {
    double devicePixelRatio = 0;
    QSizeF physicalSize;
    // Sized: a ratio above 0 and a physical size that is not empty.
    bool sized() const { return devicePixelRatio > 0 && !physicalSize.isEmpty(); }
};

// The frames waited for a sized view before deciding with a shortest side of 0.
inline constexpr int kPortraitFrames = 60;

// The portrait rule after one frame: nothing yet (wait for the next frame), or the decision whether
// to lock to portrait (shortest logical side below 600, including a view that never got a size).
// `unsizedFrames` counts the frames that had no sized view.
enum class PortraitStep { Wait, Lock, Free };
PortraitStep portraitStep(const std::optional<ViewMetrics>& view, int& unsizedFrames);

// Decides the portrait rule once after the next frames of the window. The desktop cannot turn its
// screen, so the decision is only logged.
void lockPhonesToPortrait(QQuickWindow& window);

} // namespace ui
