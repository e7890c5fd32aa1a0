/*
 * Writes track events as JSON text and carries them through a local prosody server to the app's
 * XMPP channel. start() registers both accounts, starts the server, connects the sender and then
 * the channel, and repeats a marker message until the channel reports one. Only after start() has
 * returned true can a test count on send() reaching the listeners it added through manager(). The
 * JSON helpers stand alone and need no server.
 */
#pragma once

#include "api/events/XmppManager.h"
#include "tests/api/events/XmppSender.h"
#include "tests/support/ProsodyServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTest>

#include <atomic>
#include <memory>

namespace Corvane::Tests {

// The texts of the track events as the song server sends them.
namespace TrackEventWire {

struct Tags {
    QString title;
    QString artist;
    QString album;
    QString coverUrl;
};

// TYPES is the key to the numbers in the events: an event with TYPE 4 is read as a
// TrackShoutcastRealignment. An event's TYPE must therefore be one of the numbers listed here.
inline QString messageBody(int sequenceNumber, const QJsonArray& events)
{
    QJsonObject body;
    body[QStringLiteral("sequenceNumber")] = sequenceNumber;
    body[QStringLiteral("TYPES")] = QJsonObject{{QStringLiteral("jData.events.TrackBeginShoutcast"), 2},
                                                {QStringLiteral("jData.events.TrackEndShoutcast"), 3},
                                                {QStringLiteral("jData.events.TrackShoutcastRealignment"), 4}};
    body[QStringLiteral("events")] = events;
    return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

inline QJsonObject position(qint64 bytecount, qint64 bytecountLocal = 0, const QString& sequence = {})
{
    return {{QStringLiteral("bytecount"), bytecount},
            {QStringLiteral("bytecountLocal"), bytecountLocal},
            {QStringLiteral("characteristicSequence"), sequence},
            {QStringLiteral("sequenceOffset"), 0}};
}

// TYPE 4 has to agree with the table in messageBody(). begin and end are objects made by
// position().
inline QJsonObject realignment(const QString& streamUid, const QString& songId, const QJsonObject& begin,
                               const QJsonObject& end, const Tags& tags)
{
    return {{QStringLiteral("TYPE"), 4},
            {QStringLiteral("streamUID"), streamUid},
            {QStringLiteral("songID"), songId},
            {QStringLiteral("positionBegin"), begin},
            {QStringLiteral("positionEnd"), end},
            {QStringLiteral("keep"), 1},
            {QStringLiteral("trackTags"),
             QJsonObject{{QStringLiteral("title"), tags.title},
                         {QStringLiteral("artist"), tags.artist},
                         {QStringLiteral("album"), tags.album},
                         {QStringLiteral("coverURL"), tags.coverUrl}}}};
}

} // namespace TrackEventWire

// The song server's track events over a real XMPP server: prosody with an account for the app
// and one for the server, the server's sender, and the app's XMPP channel that hands the events
// to a recorder. Started once per test program.
class TrackEventServer {
public:
    static inline const QString Domain = QStringLiteral("corvane.test");
    // A full address with its resource: the channel logs in under it and send() writes to it, so
    // both must use the same one.
    static inline const QString AppJid = QStringLiteral("app@corvane.test/corvane");
    static inline const QString Password = QStringLiteral("s3ss10n-id");

    ~TrackEventServer()
    {
        // Both clients go before the server they are connected to. The members are declared in the
        // opposite order, so the default destruction would follow the same sequence; keep the two
        // in step.
        m_manager.reset();
        m_sender.reset();
        m_prosody.reset();
    }

    // Both sides logged in and a message gone round; false (with the reason) otherwise.
    bool start(QString* error)
    {
        ProsodyServer::Options options;
        options.allowUnencryptedPlainAuth = true;
        m_prosody = std::make_unique<ProsodyServer>(options);
        // The accounts are made before the server starts, and both use the one password.
        for (const QString& user : {QStringLiteral("app"), QStringLiteral("server")}) {
            if (!m_prosody->registerUser(user, Domain, Password, error))
                return false;
        }
        if (!m_prosody->start(error))
            return false;
        m_sender = std::make_unique<XmppSender>(*m_prosody, QStringLiteral("server@") + Domain, Password);

        // The domain in the addresses is a test name that needs no DNS entry: the channel is
        // pointed at the loopback address instead, with the port of the server already started.
        Platform::XmppClientSettings loopback;
        loopback.serverAddress = QStringLiteral("127.0.0.1");
        loopback.port = m_prosody->port();
        m_manager = std::make_unique<Api::Events::XmppManager>(loopback);
        // Messages reach the app only once it is logged in: a marker message goes round first.
        const auto heard = std::make_shared<std::atomic<bool>>(false);
        // Added before connecting, so no early message is missed. The lambda holds its own share
        // of the flag, which stays valid even if a call comes after start() has returned.
        const auto token = m_manager->OnMessageStreamReceived.add(
            [heard](const Api::Events::XmppManager::StreamEvents&) { *heard = true; });
        m_manager->ConnectToXMPPServer(AppJid, Password);
        if (!QTest::qWaitFor([this] { return m_sender->isConnected(); }, 20000)) {
            *error = QStringLiteral("the server's sender did not log in");
            return false;
        }
        // Several markers may be sent before the first is heard, so a late one can still arrive
        // after start(). Its stream, "nobody", lets a recorder tell it from a test's own events.
        const QJsonObject marker{{QStringLiteral("TYPE"), 2},
                                 {QStringLiteral("streamUID"), QStringLiteral("nobody")},
                                 {QStringLiteral("songID"), QStringLiteral("marker")},
                                 {QStringLiteral("tagstring"), QStringLiteral("marker")},
                                 {QStringLiteral("positionBegin"), TrackEventWire::position(1)}};
        const QString markerText = TrackEventWire::messageBody(0, {marker});
        int polls = 0;
        const bool reached = QTest::qWaitFor(
            [&] {
                // Sends on polls 0, 10, 20 and so on: a marker sent before the channel has logged
                // in may be lost, so one alone would not do.
                if (polls++ % 10 == 0)
                    m_sender->client().sendMessage(AppJid, markerText);
                return heard->load();
            },
            20000);
        // Taken off on success and on timeout alike, before the result is returned.
        m_manager->OnMessageStreamReceived.remove(token);
        if (!reached)
            *error = QStringLiteral("no message reached the app's channel");
        return reached;
    }

    // Still owned by this object; null until start() has got as far as making the channel.
    Api::Events::XmppManager* manager() const { return m_manager.get(); }
    void send(const QString& body) { m_sender->client().sendMessage(AppJid, body); }

private:
    std::unique_ptr<ProsodyServer> m_prosody;
    std::unique_ptr<XmppSender> m_sender;
    std::unique_ptr<Api::Events::XmppManager> m_manager;
};

} // namespace Corvane::Tests
