#pragma once

#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/IcecastServer.h"
#include "tests/support/ProsodyServer.h"

#include <QList>
#include <QPair>
#include <QProcessEnvironment>
#include <QString>
#include <QVariant>

#include <memory>

namespace Corvane::Tests {
class DesktopSession;
}

namespace Corvane::Bench {

// What the real app talks to on a desktop, on loopback and free ports, for the app's
// figures: the catalogue server (TLS) with the demo's fixtures and a second station beside
// the demo's, the plain geo server, one icecast MP3 mount per station (titles of their own),
// and prosody with the session's XMPP account, so the session start logs in. The peers are
// children of the benchmark, never of the app, so the app's process tree is the app's alone.
class AppPeers {
public:
    // The two stations' tile ids, as a pinned launcher names them.
    static constexpr const char* FirstStation = "demo";
    static constexpr const char* SecondStation = "second";

    // The arguments a pinned station's launcher starts the app with.
    static QStringList launcher(const char* station);

    // Starts all of them; false with the reason when one does not come up.
    bool start(QString* error);

    // Readies a started desktop session for the benchmark's programs: the home's settings
    // name the peers, as a user's settings name a server, and GStreamer's plugin registry is
    // built once (a desktop keeps it from run to run), so no measured run scans the plugins.
    bool attach(Tests::DesktopSession& session, QString* error);
    // What a program on that session needs beside the session's own environment: the app's
    // test switches that reach the peers (their CA, their names, the XMPP server), the shared
    // registry, and the scene graph's report of its render loop and renderer (QSG_INFO).
    QProcessEnvironment environment() const { return m_environment; }

    QUrl streamUrl(const QString& station) const;
    // Whether the station's mount has at least that many listeners (the app's player and
    // recorder each count as one).
    bool hasListeners(const QString& station, int count) const;
    // How many requests the catalogue server answered, and on which paths.
    QStringList requestPaths() const;

private:
    bool answerFixtures(const QString& fixtures, QString* error);

    QProcessEnvironment m_environment;
    Tests::FakeCatalogueServer m_catalogue;
    Tests::FakeCatalogueServer m_geo;
    std::unique_ptr<Tests::IcecastServer> m_first;
    std::unique_ptr<Tests::IcecastServer> m_second;
    std::unique_ptr<Tests::ProsodyServer> m_prosody;
};

} // namespace Corvane::Bench
