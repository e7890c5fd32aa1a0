#pragma once

#include <thread>

namespace Corvane::Views {

// Loads the OpenGL driver on a thread of its own while the start goes on. The first window's
// scene graph otherwise loads it on the UI thread, in the middle of the markup load, and with
// a software rasteriser that is the largest single step of the start. Making one context is
// what loads it; the scene graph's own contexts then find it loaded. Nothing is done when the
// scene graph will not draw with OpenGL.
//
// Make it on the UI thread after the application object; the destructor waits for the thread,
// so it goes before the application object does.
class GraphicsWarmUp {
public:
    GraphicsWarmUp();
    ~GraphicsWarmUp();
    GraphicsWarmUp(const GraphicsWarmUp&) = delete;
    GraphicsWarmUp& operator=(const GraphicsWarmUp&) = delete;

    // Whether a thread was started for it.
    bool started() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};

} // namespace Corvane::Views
