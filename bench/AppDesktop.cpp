/*
 * Joins the peers and a desktop session into the surroundings of a benchmark: start() brings up
 * the peers, then the session, then attaches the two, and environment() is complete only after
 * that.
 */
#include "bench/AppDesktop.h"

#include "tests/support/Playerctl.h"

#include <QElapsedTimer>

namespace Corvane::Bench {

Tests::DesktopSession::Options AppDesktop::sessionOptions()
{
    Tests::DesktopSession::Options options;
    options.screen = QSize(1280, 800);
    return options;
}

AppDesktop::AppDesktop(const QString& name) : m_options(sessionOptions()), m_session(name, m_options) {}

bool AppDesktop::start(QString* error)
{
    return m_peers.start(error) && m_session.start(error) && m_peers.attach(m_session, error);
}

QProcessEnvironment AppDesktop::environment() const
{
    QProcessEnvironment env = m_session.environment();
    // Where both set a name, the peers' value wins.
    env.insert(m_peers.environment());
    return env;
}

bool AppDesktop::mediaControlsPlaying()
{
    return Tests::Playerctl::run({QStringLiteral("status")}).output == u"Playing";
}

void AppDesktop::waitSeconds(int seconds)
{
    QElapsedTimer wall;
    wall.start();
    // The clock ends the wait, not the timeout: 10 seconds ends at 10000 ms, with the limit at
    // 15000.
    Tests::DesktopSession::waitUntil([&] { return wall.elapsed() >= seconds * 1000; }, seconds * 1000 + 5000);
}

int AppDesktop::option(const QStringList& arguments, const QString& name, int fallback)
{
    const qsizetype at = arguments.indexOf(name);
    // An option in last place gives the fallback; a value that is no number gives 0.
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : fallback;
}

} // namespace Corvane::Bench
