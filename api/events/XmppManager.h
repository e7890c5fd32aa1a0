#pragma once

#include "api/events/XmppBackoff.h"
#include "api/events/XmppConnectionFailure.h"
#include "api/events/XmppEventsFactory.h"
#include "api/events/XmppReconnector.h"
#include "platform/core/Event.h"
#include "platform/xmpp/XmppClient.h"
#include "types/Xmpp/XmppRefreshEvent.h"
#include "types/Xmpp/XmppReplaceItemEvent.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

namespace Corvane::Api {
class AppServices;
}

namespace Corvane::Api::Events {

// The channel of the events the server pushes over XMPP: one connection per session,
// every message body turned into typed events and handed out through three events.
// Handlers run on the XMPP loop thread, one message at a time.
// While the session wants the channel (from a connect to a disconnect), a connection that
// fails or is lost is tried again after a wait that doubles up to a limit; a refused login
// is not, since the same password would be refused again.
class XmppManager {
public:
    using StreamEvents = QList<std::shared_ptr<Types::Xmpp::XmppBaseEvent>>;
    using ReplaceEvents = QList<std::shared_ptr<Types::Xmpp::XmppReplaceItemEvent>>;
    using RefreshEvents = QList<std::shared_ptr<Types::Xmpp::XmppRefreshEvent>>;

    // The manager of the current app services (AppServices::xmpp), which says where it connects.
    static XmppManager& Instance();

    // connection gives where to connect and how (address, port, CA file, whether an
    // unencrypted link is allowed); its JID and password are ignored. An empty address
    // means the JID's domain. backoff gives the waits between attempts after a failure.
    explicit XmppManager(Platform::XmppClientSettings connection = {}, XmppBackoffPolicy backoff = {});
    ~XmppManager();
    XmppManager(const XmppManager&) = delete;
    XmppManager& operator=(const XmppManager&) = delete;

    Platform::Event<const StreamEvents&> OnMessageStreamReceived;
    Platform::Event<const ReplaceEvents&> OnMessageReplaceReceived;
    Platform::Event<const RefreshEvents&> OnMessageRefreshReceived;
    // The connection failed or was lost, or the server refused the login; raised on the XMPP
    // loop thread after the log line.
    Platform::Event<const XmppConnectionFailure&> OnConnectionFailed;
    // Logged in; again is true when the connection came back after a failure.
    Platform::Event<bool> OnConnectionInstalled;

    // Closes the previous client, then asks for a new connection; returns at once and
    // never throws. The password is the session id.
    void ConnectToXMPPServer(const QString& jid, const QString& password);
    // Ends the connection and any further attempt.
    void DissconnectFromXMPPServer();
    // A connection was asked for and not reported lost; not that the login succeeded. False
    // during the wait before a new attempt, true again once it starts.
    bool IsConnected() const { return isConnected; }

private:
    // Ends the process default's connection as a shutdown step.
    friend class Api::AppServices;

    struct Session;

    // Ends the wish for the channel: no more reconnecting, the client dropped with its handlers,
    // its connection and thread ended.
    void CloseClient();

    // The whole JID and its domain; throws for a JID without "@".
    static QStringList ParseJid(const QString& jid);

    // Replaces the client by a new one for the stored JID and password and requests its
    // connection, unless wish is no longer the current one; throws what the client's start
    // threw.
    void startClient(quint64 wish);
    // The attempt after a wait: only while the channel is still wanted.
    void reconnect();
    void dropConnection();

    void OnClientConnected(const Session& session, bool secured, const QString& mechanism);
    void OnClientDisconnected(const Session& session);
    void OnClientResourceBound(const Session& session);
    void OnClientError(const Session& session, Platform::XmppFailure failure);
    void OnClientReceive(const Session& session, const Platform::XmppStanza& stanza);
    std::shared_ptr<XmppMessage> ParseXmppMessage(const Session& session, const Platform::XmppStanza& stanza);

    void ExtractItemsForStream(const XmppMessage& message);
    void ExtractItemsForReplace(const XmppMessage& message);
    void ExtractItemsForRefresh(const XmppMessage& message);

    bool isCurrent(const Session& session) const { return session.generation == clientGeneration; }

    struct Session {
        quint64 generation;
        // The JID's domain: the server name for station logos and the trusted sender domain.
        QString host;
        XmppEventsFactory xmppEventsFactory;
    };

    const Platform::XmppClientSettings connection;

    std::mutex clientMutex;
    std::shared_ptr<Platform::XmppClient> xmppClient;
    QString jid;
    QString id;
    QString password;
    QString host;
    std::atomic<quint64> clientGeneration{0};
    std::atomic<bool> isConnected{false};
    // Under clientMutex. wishCount counts connects and disconnects: an attempt that finds it
    // changed once its client is made drops that client. The channel is wanted while
    // wanted is set.
    quint64 wishCount = 0;
    bool wanted = false;
    bool failedSinceLogin = false;
    XmppBackoff backoff;
    XmppReconnector reconnector;

    // Serialises message handling: two messages are never parsed or delivered at once.
    std::mutex lockObject;
};

} // namespace Corvane::Api::Events
