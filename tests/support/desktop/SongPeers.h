#pragma once

#include "tests/support/ProsodyServer.h"

#include <QList>
#include <QPair>
#include <QProcessEnvironment>
#include <QString>
#include <QVariant>

#include <memory>

namespace Corvane::Tests {

class XmppSender;

// What a test of songs cut from a station adds to the desktop peers: prosody with the XMPP
// account the demo session gives the app and one for the song server, whose sender sends the
// track events the recorder cuts by. The app's own login reaches it through its test switch.
class SongPeers {
public:
    // The app's account, as the demo session names it; the session id is its password.
    static inline const QString kDomain = QStringLiteral("xmpp.corvane-demo.com");
    static inline const QString kAppJid = QStringLiteral("demo@xmpp.corvane-demo.com");

    SongPeers();
    ~SongPeers();
    SongPeers(const SongPeers&) = delete;
    SongPeers& operator=(const SongPeers&) = delete;

    static bool toolsPresent() { return ProsodyServer::toolsPresent(); }
    // The server up and the song server's sender logged in; false with the reason otherwise.
    bool start(QString* error);

    // The app's settings for songs this short: the shortest-song filter off, as a user sets it.
    static QList<QPair<QString, QVariant>> settings();
    // The app's environment: its XMPP login goes to this server.
    QProcessEnvironment environment() const;

    // A message from the song server to the app's account.
    void send(const QString& body);

private:
    std::unique_ptr<ProsodyServer> m_prosody;
    std::unique_ptr<XmppSender> m_sender;
};

} // namespace Corvane::Tests
