/*
 * Decides once, after frames of the window, whether the view is phone-sized. A shared state counts
 * the frames without a usable size and keeps the connection, so the lambda can disconnect itself.
 */
#include "ui/startup/portrait_lock.h"

#include "ui/theme/ui_log.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace ui {

PortraitStep portraitStep(const std::optional<ViewMetrics>& view, int& unsizedFrames) {
    double shortest = 0;
    // For example, a ratio of 2 and a physical size of 1080×2400 give a shortest side of 540,
    // which means Lock. A sized view decides at once, whatever the count.
    if (view && view->sized()) {
        shortest = std::min(view->physicalSize.width(), view->physicalSize.height()) / view->devicePixelRatio;
    } else {
        ++unsizedFrames;
        // On the 60th unsized frame the shortest side stays 0, which is below 600, so the result
        // is Lock.
        if (unsizedFrames < kPortraitFrames)
            return PortraitStep::Wait;
    }
    return shortest < 600 ? PortraitStep::Lock : PortraitStep::Free;
}

namespace {

std::optional<ViewMetrics> metricsOf(const QQuickWindow* window) {
    if (!window)
        return std::nullopt;
    const double ratio = window->effectiveDevicePixelRatio();
    return ViewMetrics{ratio, QSizeF(window->size()) * ratio};
}

} // namespace

void lockPhonesToPortrait(QQuickWindow& window) {
    struct State {
        QPointer<QQuickWindow> window;
        QMetaObject::Connection frame;
        int unsized = 0;
    };
    auto state = std::make_shared<State>();
    state->window = &window;
    state->frame =
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, qApp,
            [state] {
                const PortraitStep step = portraitStep(metricsOf(state->window), state->unsized);
                if (step == PortraitStep::Wait) {
                    // Asks for another frame, since frameSwapped only fires when a frame is drawn.
                    if (state->window)
                        state->window->update();
                    return;
                }
                QObject::disconnect(state->frame);
                qCDebug(lcUi).noquote()
                    << (step == PortraitStep::Lock
                            ? "portrait: a phone-sized screen; the desktop keeps its orientation"
                            : "portrait: every orientation stays allowed");
            },
            Qt::QueuedConnection);
    window.update();
}

} // namespace ui
