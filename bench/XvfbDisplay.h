#pragma once

#include <QProcess>
#include <QString>

namespace Corvane::Bench {

// A virtual X server of the benchmark's own: Xvfb picks a free display number and names it
// through -displayfd, so several runs never race for one. It ends with this object.
class XvfbDisplay {
public:
    ~XvfbDisplay();

    // Starts the server with one screen of that size (e.g. "1280x800x24") and waits until it
    // takes clients; false when Xvfb is missing or names no display within the time.
    bool start(const QString& screen);
    void stop();
    // ":N", what a client's DISPLAY takes.
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

} // namespace Corvane::Bench
