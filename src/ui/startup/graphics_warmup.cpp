#include "ui/startup/graphics_warmup.h"

#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace ui {

GraphicsWarmup::GraphicsWarmup() {
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return;
    // A context needs no surface to be made; making one loads the driver for the display, which
    // stays loaded once the context is gone.
    m_thread = std::thread([] {
        QOpenGLContext context;
        context.create();
    });
}

GraphicsWarmup::~GraphicsWarmup() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace ui
