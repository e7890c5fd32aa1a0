#pragma once

#include <QString>

#include <sys/types.h>

namespace Corvane::Tests {

// A private X server for one test program: Xvfb, whose OpenGL is Mesa's software rasteriser
// (llvmpipe), so scenes that need OpenGL (shader effects, the GL video item) draw where no
// display exists. Make it before the application object, from a static at file scope:
//   static const Corvane::Tests::XvfbDisplay g_display;
// The constructor starts the server, waits until it takes clients (10 s at most) and points
// DISPLAY and QT_QPA_PLATFORM (xcb) at it; when Xvfb is missing or does not come up, the
// environment stays as it was (the offscreen platform of the test run) and error() says why.
// The server ends with the object, and with the test process should that die first.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool running() const { return m_pid > 0; }
    // ":N" while running.
    QString display() const { return m_display; }
    QString error() const { return m_error; }

private:
    void stop();

    pid_t m_pid = -1;
    QString m_display;
    QString m_error;
};

} // namespace Corvane::Tests
