#pragma once

#include "bench/AppPeers.h"
#include "tests/support/desktop/DesktopSession.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace Corvane::Bench {

// The set-up every figure of the app starts from: the benchmark's peers and a desktop session
// of its own (a 1280 × 800 screen), readied for the app and the baselines.
class AppDesktop {
public:
    explicit AppDesktop(const QString& name);

    // Starts the peers and the session; false with the reason.
    bool start(QString* error);

    AppPeers& peers() { return m_peers; }
    Tests::DesktopSession& session() { return m_session; }
    // What a program of the benchmark runs in: the session's environment and the peers'.
    QProcessEnvironment environment() const;
    QString audioSink() const { return m_options.audioSink; }

    // Whether the media controls on the session's bus say "Playing" (playerctl).
    static bool mediaControlsPlaying();
    // Waits the seconds out with events running.
    static void waitSeconds(int seconds);
    // The number after a command-line option, or the fallback.
    static int option(const QStringList& arguments, const QString& name, int fallback);

private:
    static Tests::DesktopSession::Options sessionOptions();

    const Tests::DesktopSession::Options m_options;
    AppPeers m_peers;
    Tests::DesktopSession m_session;
};

} // namespace Corvane::Bench
