#pragma once

#include <QString>

#include <optional>

namespace Corvane::Platform {

// Keeps the screen on while held: an inhibit of the session's screen saver
// (org.freedesktop.ScreenSaver over the D-Bus session bus). Where no session bus or
// no screen saver runs, a request is a logged no-op that reports false.
// Meant for one thread (the UI thread).
class DisplayRequest {
public:
    explicit DisplayRequest(QString reason = QStringLiteral("Playing media"));
    ~DisplayRequest();
    DisplayRequest(const DisplayRequest&) = delete;
    DisplayRequest& operator=(const DisplayRequest&) = delete;

    // True when the screen saver now holds the request (also when it already did).
    bool requestActive();
    // True when a held request was given back.
    bool requestRelease();
    bool isActive() const { return m_cookie.has_value(); }

private:
    QString m_reason;
    std::optional<uint> m_cookie;
};

} // namespace Corvane::Platform
