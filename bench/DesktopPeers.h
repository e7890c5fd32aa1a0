#pragma once

#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/IcecastServer.h"
#include "tests/support/ProsodyServer.h"

#include <QProcessEnvironment>
#include <QString>

#include <memory>

namespace Corvane::Bench {

// What the real app talks to on a desktop, on loopback and free ports, for the app's
// figures: the catalogue server (TLS) with the demo's fixtures and a second station beside
// the demo's, the plain geo server, one icecast MP3 mount per station (titles of their own),
// and prosody with the session's XMPP account, so the session start logs in. The peers are
// children of the benchmark, never of the app, so the app's process tree is the app's alone.
class DesktopPeers {
public:
    // The two stations' tile ids, as a pinned launcher names them.
    static constexpr const char* FirstStation = "demo";
    static constexpr const char* SecondStation = "second";

    // Starts all of them; false with the reason when one does not come up.
    bool start(QString* error);

    // Points a home's settings at the peers, as a user's settings name a server.
    bool writeSettings(const QString& configHome, QString* error) const;
    // The app's test switches that reach the peers: their CA, their names, the XMPP server.
    void addSwitches(QProcessEnvironment& env) const;

    Tests::IcecastServer& mount(const QString& station);
    QUrl streamUrl(const QString& station) const;
    // Whether the station's mount has at least that many listeners (the app's player and
    // recorder each count as one).
    bool hasListeners(const QString& station, int count) const;
    // How many requests the catalogue server answered, and on which paths.
    QStringList requestPaths() const;

private:
    bool answerFixtures(const QString& fixtures, QString* error);

    Tests::FakeCatalogueServer m_catalogue;
    Tests::FakeCatalogueServer m_geo;
    std::unique_ptr<Tests::IcecastServer> m_first;
    std::unique_ptr<Tests::IcecastServer> m_second;
    std::unique_ptr<Tests::ProsodyServer> m_prosody;
};

} // namespace Corvane::Bench
