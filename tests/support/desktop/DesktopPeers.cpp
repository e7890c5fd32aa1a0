/*
 * Thin layer over the demo peers that turns their addresses into what the app reads: settings
 * pairs and environment variables. Both are read from m_demo at call time, after start().
 */
#include "tests/support/desktop/DesktopPeers.h"

#include "tests/support/IcecastServer.h"

#include <QStandardPaths>

namespace Corvane::Tests {

bool DesktopPeers::toolsPresent()
{
    return IcecastServer::toolsPresent() && !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

bool DesktopPeers::start(QString* error) { return m_demo.start(QStringLiteral(CORVANE_DEMO_FIXTURES), error); }

QList<QPair<QString, QVariant>> DesktopPeers::settings() const
{
    return {{QStringLiteral("GeoIpServer"), m_demo.geoServer()},
            {QStringLiteral("OverrideDiscoveryServer"), m_demo.discoveryServer()},
            {QStringLiteral("OverrideCorvaneServer"), m_demo.catalogueServer()}};
}

QProcessEnvironment DesktopPeers::environment() const
{
    // Starts empty, not from the system environment, so merging it over a session's leaves HOME
    // and DISPLAY alone.
    QProcessEnvironment env;
    env.insert(QStringLiteral("CORVANE_TEST_CA_FILE"), m_demo.caFile());
    env.insert(QStringLiteral("CORVANE_TEST_RESOLVE"), m_demo.resolveOverrides().join(u','));
    return env;
}

} // namespace Corvane::Tests
