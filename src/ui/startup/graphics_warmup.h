#pragma once

#include <thread>

namespace ui {

// Loads and starts the OpenGL driver on a thread of its own while the main thread loads the fonts
// and the QML. Making the window's first context otherwise waits for it there, before anything of
// the window is built. Does nothing when the scene graph does not draw with OpenGL.
// Make it right after the application object; it waits for its thread when destroyed.
class GraphicsWarmup {
public:
    GraphicsWarmup();
    ~GraphicsWarmup();
    GraphicsWarmup(const GraphicsWarmup&) = delete;
    GraphicsWarmup& operator=(const GraphicsWarmup&) = delete;

private:
    std::thread m_thread;
};

} // namespace ui
