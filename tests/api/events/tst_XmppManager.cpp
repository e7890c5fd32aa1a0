/*
 * Runs XmppManager against a real Prosody server on the loopback address and checks what it
 * delivers, logs and reports. initTestCase() starts one server, logs in a sender per domain and
 * connects the shared manager; most tests then push a message through send() and wait for lines in
 * Deliveries or in the log. Events arrive asynchronously, so the tests remember how much was there
 * before and look only at what came after. Tests that break the connection, or need other
 * settings, make their own manager and, where it has to go down, their own server.
 */
#include "api/events/XmppManager.h"
#include "api/services/AppServices.h"
#include "common/HouseKeeper.h"
#include "common/files/FolderWorker.h"
#include "common/log/ImprovedLogger.h"
#include "tests/api/events/XmppSender.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/PlainXmppSender.h"
#include "tests/support/ProsodyServer.h"
#include "tests/support/TemporaryHome.h"
#include "types/Xmpp/XmppEndBeginBase.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <mutex>
#include <optional>

using Corvane::Api::Events::XmppConnectionFailure;
using Corvane::Api::Events::XmppManager;
using Corvane::Common::AppLifeCircleState;
using Corvane::Common::HouseKeeper;
using Corvane::Common::Logs::ImprovedLogger;
using Corvane::Platform::XmppFailure;
using Corvane::Tests::PlainXmppSender;
using Corvane::Tests::ProsodyServer;
using Corvane::Tests::XmppSender;

// Initialised as a static, so the call is made before the test object exists and before the log is
// opened.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

const QString Domain = QStringLiteral("corvane.test");
const QString Password = QStringLiteral("s3ss10n-id");

// Returns the whole log file, or an empty string when it cannot be opened, so a watch made before
// the file exists starts at 0. The writer is waited for first, because a line logged just before
// the call might otherwise not be in the file yet.
QString logText()
{
    ImprovedLogger::Instance().WaitForWriter();
    QFile file(QDir(Corvane::Common::FolderWorker().GetFolderForLogging()).filePath(QStringLiteral("log-1.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The log written since it was made.
class LogWatch {
public:
    // The start is a length in decoded characters, not bytes, which is the unit mid() needs later.
    // It stays right as long as the log is only appended to.
    LogWatch() : m_start(logText().size()) {}
    QString text() const { return logText().mid(m_start); }
    // Counts occurrences of the text, not whole lines, and reads the file anew on each call, so it
    // can be polled.
    int count(const QString& line) const { return int(text().count(line)); }

private:
    qsizetype m_start;
};

// The numbers in TYPES hold for this message only, so the helpers below must use the same 3, 5 and
// 6. The events are inserted by the last arg(), so a percent sign followed by a digit in a title
// is not taken for a placeholder.
QString body(int sequenceNumber, const QString& events)
{
    return QStringLiteral("{\"sequenceNumber\":%1,\"TYPES\":{\"jData.events.TrackEndShoutcast\":3,"
                          "\"jData.events.List.ReplaceItems\":5,\"jData.events.List.RefreshList\":6},\"events\":[%2]}")
        .arg(sequenceNumber)
        .arg(events);
}

QString endEvent(const QString& streamUID)
{
    return QStringLiteral("{\"TYPE\":3,\"streamUID\":\"%1\"}").arg(streamUID);
}
QString refreshEvent(const QString& resource)
{
    return QStringLiteral("{\"TYPE\":6,\"resource\":\"%1\"}").arg(resource);
}
// Escapes the title for the JSON string. Backslashes go first: in the other order the backslash
// added before each quote would be doubled and the quote would end the string.
QString replaceEvent(const QString& title)
{
    QString escaped = title;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return QStringLiteral(
               "{\"TYPE\":5,\"data\":[{\"stream\":{\"streamUID\":\"s1\"},\"currentlyPlaying\":{\"title\":\"%1\"}}]}")
        .arg(escaped);
}

// What the three events delivered, one line per event, in delivery order.
class Deliveries {
public:
    explicit Deliveries(XmppManager& manager)
    {
        manager.OnMessageStreamReceived.add([this](const XmppManager::StreamEvents& events) {
            for (const auto& event : events) {
                // An event of another type gives null here and is recorded with an empty UID,
                // which makes the comparison fail with a readable line instead of a crash.
                const auto* end = dynamic_cast<const Corvane::Types::Xmpp::XmppEndBeginBase*>(event.get());
                record(QStringLiteral("stream:%1/%2").arg(end ? end->streamUID : QString()).arg(event->revision));
            }
        });
        manager.OnMessageReplaceReceived.add([this](const XmppManager::ReplaceEvents& events) {
            for (const auto& event : events)
                record(QStringLiteral("replace:") + event->data->at(0)->currentlyPlaying->title);
        });
        manager.OnMessageRefreshReceived.add([this](const XmppManager::RefreshEvents& events) {
            for (const auto& event : events)
                record(QStringLiteral("refresh:") + event->resource);
        });
    }

    // Returns a copy taken under the lock, so the test can poll while a callback on another thread
    // appends.
    QStringList lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    void record(const QString& line)
    {
        std::lock_guard lock(m_mutex);
        m_lines << line;
    }

    mutable std::mutex m_mutex;
    QStringList m_lines;
};

// What the manager said of its connection, in order: "failed:<cause>/<retry ms>", "installed",
// "installed again".
class ConnectionNotices {
public:
    explicit ConnectionNotices(XmppManager& manager)
    {
        manager.OnConnectionFailed.add([this](const XmppConnectionFailure& failure) {
            // Any cause other than a refused login or a lost connection is recorded as "no login".
            const char* cause = failure.cause == XmppFailure::LoginRefused ? "refused"
                : failure.cause == XmppFailure::Lost                       ? "lost"
                                                                           : "no login";
            // The number is the wait until the next attempt; 0 stands for no further attempt, as
            // after a refused login.
            record(QStringLiteral("failed:%1/%2").arg(QLatin1String(cause)).arg(failure.retryInMs));
        });
        manager.OnConnectionInstalled.add(
            [this](bool again) { record(again ? QStringLiteral("installed again") : QStringLiteral("installed")); });
    }

    QStringList lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    void record(const QString& line)
    {
        std::lock_guard lock(m_mutex);
        m_lines << line;
    }

    mutable std::mutex m_mutex;
    QStringList m_lines;
};

// Sets only where to connect. The JID and password come later with ConnectToXMPPServer(), and the
// fixed address keeps the made-up domains out of name lookup.
Corvane::Platform::XmppClientSettings loopback(const ProsodyServer& server)
{
    Corvane::Platform::XmppClientSettings settings;
    settings.serverAddress = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    return settings;
}

const QString Installed = QStringLiteral(
    "XmppManager: OnClientConnected: XMPP reports that the connection was installed");
// Only the fixed start of the line; the text of the exception follows it.
const QString ParseFailed = QStringLiteral("XmppManager: method ParseXmppMessage finished with error - ");

} // namespace

class TestXmppManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The order matters: the log is opened before anything reads it, the accounts exist before the
    // server starts, and the senders are logged in before the shared manager connects. Any failed
    // step ends the setup, and then no test runs.
    void initTestCase()
    {
        // A skip here skips all the tests of the class, so a machine without the server does not
        // report failures.
        if (!ProsodyServer::toolsPresent())
            QSKIP("prosody is not installed");
        QVERIFY(ImprovedLogger::Instance().OpenLog(true, QStringLiteral("log"), false));
        ProsodyServer::Options options;
        options.hosts = {Domain, QStringLiteral("push.corvane.test"), QStringLiteral("evilcorvane.test"),
                         QStringLiteral("stranger.test")};
        options.allowUnencryptedPlainAuth = true;
        m_server = std::make_unique<ProsodyServer>(options);
        QString error;
        // The "server" user exists on every host, so the domain is the only difference between the
        // senders. "again" is a second receiving account for managers made inside a test, so their
        // messages do not mix with those of the shared manager on "app".
        for (const auto& [user, host] :
             std::initializer_list<std::pair<const char*, const char*>>{{"app", "corvane.test"},
                                                                        {"again", "corvane.test"},
                                                                        {"server", "corvane.test"},
                                                                        {"server", "push.corvane.test"},
                                                                        {"server", "evilcorvane.test"},
                                                                        {"server", "stranger.test"}})
            QVERIFY2(m_server->registerUser(QString::fromLatin1(user), QString::fromLatin1(host), Password, &error),
                     qPrintable(error));
        QVERIFY2(m_server->start(&error), qPrintable(error));

        for (const QString& host : {Domain, QStringLiteral("push.corvane.test"), QStringLiteral("evilcorvane.test"),
                                    QStringLiteral("stranger.test")})
            m_senders[host] = std::make_shared<XmppSender>(*m_server, QStringLiteral("server@") + host, Password);
        // All logins were started in the loop above and run side by side; this one only waits for
        // them.
        for (const auto& sender : std::as_const(m_senders))
            QTRY_VERIFY_WITH_TIMEOUT(sender->isConnected(), 20000);

        // Made before connecting, so that the count of installed lines starts at 0.
        const LogWatch log;
        m_manager = std::make_unique<XmppManager>(loopback(*m_server));
        m_deliveries = std::make_unique<Deliveries>(*m_manager);
        m_manager->ConnectToXMPPServer(AppJid, Password);
        // Has to be true as soon as the call returns; the completed login is awaited separately,
        // through the log line.
        QVERIFY(m_manager->IsConnected());
        QTRY_VERIFY_WITH_TIMEOUT(log.count(Installed) == 1, 20000);
        // No TLS on offer here, and the log says so.
        QVERIFY(log.text().contains(QStringLiteral("the link is unencrypted")));
    }

    // The clients go before the server, so that they end against a server that still runs instead
    // of seeing a lost connection.
    void cleanupTestCase()
    {
        m_manager.reset();
        m_senders.clear();
        m_server.reset();
        // Repeated here because the background test does not reach its own restore when its
        // comparison fails.
        HouseKeeper::ApplicationLifeCircleState = AppLifeCircleState::FOREGROUND;
    }

    void titleArrivesUnescaped_data()
    {
        QTest::addColumn<QString>("title");
        // Holds a bare ampersand and a literal entity. Unescaping once gives back both; unescaping
        // twice would turn "&amp;" into "&".
        QTest::newRow("ampersand") << QStringLiteral("Tom & Jerry &amp; Co");
        QTest::newRow("markup characters") << QStringLiteral("<b>\"Loud\"</b> > 'quiet'");
        // The last character lies outside the 16-bit range and takes two QString units, so it also
        // covers surrogate pairs.
        QTest::newRow("non-ASCII") << QStringLiteral("\u00c4rger \u2013 \u6771\u4eac \U0001F3B5");
    }

    void titleArrivesUnescaped()
    {
        QFETCH(QString, title);
        // The shared manager's lines pile up over all tests, so only those from this position on
        // belong to this one.
        const qsizetype before = m_deliveries->lines().size();
        send(Domain, body(1, replaceEvent(title)));
        QTRY_COMPARE_WITH_TIMEOUT(m_deliveries->lines().mid(before), QStringList{QStringLiteral("replace:") + title},
                                  10000);
    }

    // The message lists the events as stream, replace, refresh, and they are delivered in the
    // reverse order. The order therefore comes from the manager's steps, not from the message. The
    // 42 is the sequence number, which track events take as their revision.
    void eventsGoOutRefreshReplaceStream()
    {
        const qsizetype before = m_deliveries->lines().size();
        send(Domain,
             body(42,
                  endEvent(QStringLiteral("s7")) + u',' + replaceEvent(QStringLiteral("t")) + u','
                      + refreshEvent(QStringLiteral("radio"))));
        QTRY_COMPARE_WITH_TIMEOUT(
            m_deliveries->lines().mid(before),
            (QStringList{QStringLiteral("refresh:radio"), QStringLiteral("replace:t"), QStringLiteral("stream:s7/42")}),
            10000);
    }

    // The track event in the same message serves as a marker: stream events go out last, so once
    // it has arrived the refresh step is over and a missing refresh line means it was dropped.
    void refreshIsDroppedInTheBackground()
    {
        const qsizetype before = m_deliveries->lines().size();
        HouseKeeper::ApplicationLifeCircleState = AppLifeCircleState::BACKGROUND;
        send(Domain, body(5, refreshEvent(QStringLiteral("radio")) + u',' + endEvent(QStringLiteral("marker"))));
        QTRY_COMPARE_WITH_TIMEOUT(m_deliveries->lines().mid(before), QStringList{QStringLiteral("stream:marker/5")},
                                  10000);
        // Only after the wait: the state must still be background when the message is handled,
        // which is later than the send.
        HouseKeeper::ApplicationLifeCircleState = AppLifeCircleState::FOREGROUND;
    }

    // In the third column "*" stands for text that is not fixed, namely the message of the
    // exception. An empty entry means that no parse failure may be logged.
    void failuresAreLoggedAndDropped_data()
    {
        QTest::addColumn<bool>("presence");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::newRow("presence: ignored, nothing logged") << true << QString() << QString();
        QTest::newRow("message without body: its XML logged")
            << false << QString()
            << ParseFailed + QStringLiteral("*\n") + QString(61, u'=') + QStringLiteral("\n<message");
        // The body has no TYPES member, which makes the factory throw. The log then shows the body
        // between two rules of 61 equals signs.
        QTest::newRow("body the factory rejects: body logged") << false << QStringLiteral("{\"events\":[]}")
                                                               << ParseFailed + QStringLiteral("*\n")
                + QString(61, u'=') + QStringLiteral("\n{\"events\":[]}\n") + QString(61, u'=');
    }

    void failuresAreLoggedAndDropped()
    {
        QFETCH(bool, presence);
        QFETCH(QString, text);
        QFETCH(QString, logged);
        const LogWatch log;
        const qsizetype before = m_deliveries->lines().size();
        if (presence)
            m_senders[Domain]->client().sendPresence(AppJid);
        else
            m_senders[Domain]->client().sendMessage(AppJid, text);
        // The same sender's next message comes after it.
        send(Domain, body(9, endEvent(QStringLiteral("marker"))));
        // The marker alone is expected, which proves that the message or presence before it
        // delivered nothing.
        QTRY_COMPARE_WITH_TIMEOUT(m_deliveries->lines().mid(before), QStringList{QStringLiteral("stream:marker/9")},
                                  10000);
        if (logged.isEmpty()) {
            QVERIFY(!log.text().contains(QStringLiteral("XmppManager: method ParseXmppMessage")));
        } else {
            const QStringList parts = logged.split(u'*');
            // The part after the "*" is searched for from this position on, so it has to follow
            // the failure line and cannot be matched by something logged earlier.
            const qsizetype head = log.text().indexOf(parts[0]);
            QVERIFY2(head >= 0, qPrintable(log.text()));
            QVERIFY2(log.text().indexOf(parts[1], head) > head, qPrintable(log.text()));
        }
    }

    void aThrowingSubscriberEndsTheMessage()
    {
        const LogWatch log;
        const qsizetype before = m_deliveries->lines().size();
        // Subscribed after the shared Deliveries object, which therefore records the replace event
        // before this one throws.
        const auto token = m_manager->OnMessageReplaceReceived.add(
            [](const XmppManager::ReplaceEvents&) { throw std::runtime_error("subscriber broke"); });
        send(Domain, body(4, replaceEvent(QStringLiteral("t")) + u',' + endEvent(QStringLiteral("late"))));
        QTRY_VERIFY_WITH_TIMEOUT(
            log.text().contains(ParseFailed + QStringLiteral("std::runtime_error: subscriber broke")), 10000);
        // Left in place, it would also throw for replace events of later tests, since the manager
        // is shared.
        m_manager->OnMessageReplaceReceived.remove(token);
        // Replace subscribers before it were served; the stream step never ran.
        QCOMPARE(m_deliveries->lines().mid(before), QStringList{QStringLiteral("replace:t")});
    }

    // "evilcorvane.test" ends with the letters of the session's domain but has no dot before them,
    // so a plain comparison of endings would let it in. "push.corvane.test" does have the dot and
    // is accepted.
    void onlyTheSessionDomainMayPush_data()
    {
        QTest::addColumn<QString>("senderHost");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the session's domain") << Domain << true;
        QTest::newRow("a subdomain") << QStringLiteral("push.corvane.test") << true;
        QTest::newRow("a name ending like it") << QStringLiteral("evilcorvane.test") << false;
        QTest::newRow("a stranger") << QStringLiteral("stranger.test") << false;
    }

    void onlyTheSessionDomainMayPush()
    {
        QFETCH(QString, senderHost);
        QFETCH(bool, accepted);
        const LogWatch log;
        const qsizetype before = m_deliveries->lines().size();
        // The sending host doubles as the stream UID, so the delivered line tells which sender it
        // came from.
        send(senderHost, body(3, endEvent(senderHost)));
        if (accepted) {
            QTRY_COMPARE_WITH_TIMEOUT(m_deliveries->lines().mid(before),
                                      QStringList{QStringLiteral("stream:%1/3").arg(senderHost)}, 10000);
            return;
        }
        const QString dropped = QStringLiteral(
                                    "XmppManager: OnClientReceive: a message from a foreign domain was dropped - ")
            + senderHost;
        QTRY_VERIFY_WITH_TIMEOUT(log.text().contains(dropped), 10000);
        // The log line names the foreign domain only, not the user part of the sender's address.
        QVERIFY(!log.text().contains(QStringLiteral("server@")));
        // Checked after the drop has been logged, when the message has already been dealt with.
        QCOMPARE(m_deliveries->lines().size(), before);
    }

    void aSecondConnectDeliversOnce()
    {
        // A bare JID: the server gives each connection its own resource and hands a
        // message to every one of them, so a left-over client would deliver it again.
        const QString jid = QStringLiteral("again@") + Domain;
        XmppManager manager(loopback(*m_server));
        Deliveries deliveries(manager);
        const LogWatch log;
        manager.ConnectToXMPPServer(jid, Password);
        manager.ConnectToXMPPServer(jid, Password);
        // Waits for at least one line, so that a second one would not stall here but be caught by
        // the exact count at the end of the test.
        QTRY_VERIFY_WITH_TIMEOUT(log.count(Installed) >= 1, 20000);
        m_senders[Domain]->client().sendMessage(jid, body(1, endEvent(QStringLiteral("once"))));
        // The later message marks the end of the wait; the list must then hold each message
        // exactly once.
        m_senders[Domain]->client().sendMessage(jid, body(2, endEvent(QStringLiteral("marker"))));
        QTRY_VERIFY_WITH_TIMEOUT(deliveries.lines().contains(QStringLiteral("stream:marker/2")), 10000);
        QCOMPARE(deliveries.lines(), (QStringList{QStringLiteral("stream:once/1"), QStringLiteral("stream:marker/2")}));
        QCOMPARE(log.count(Installed), 1);
    }

    void theAppsManagerConnectsWhereItsServicesPoint()
    {
        // The manager that the session start reaches through Instance(): without the services'
        // address it would look for the JID's domain on the standard port.
        const QString jid = QStringLiteral("again@") + Domain + QStringLiteral("/services");
        Corvane::Api::AppServices::Options options;
        options.xmpp = loopback(*m_server);
        XmppManager* const before = &XmppManager::Instance();
        // Held in an optional so that the services can be ended in the middle of the test, while
        // the address noted before them is still at hand.
        std::optional<Corvane::Api::AppServices> services(std::in_place, options);
        XmppManager& manager = XmppManager::Instance();
        QVERIFY(&manager != m_manager.get());
        ConnectionNotices notices(manager);
        Deliveries deliveries(manager);
        manager.ConnectToXMPPServer(jid, Password);
        QTRY_COMPARE_WITH_TIMEOUT(notices.lines(), QStringList{QStringLiteral("installed")}, 20000);
        m_senders[Domain]->client().sendMessage(jid, body(3, endEvent(QStringLiteral("seam"))));
        QTRY_COMPARE_WITH_TIMEOUT(deliveries.lines(), QStringList{QStringLiteral("stream:seam/3")}, 10000);

        // The services end their connection with them; the name reaches the one before again.
        // (Compared with that one: a new manager could be made where the gone one was.)
        QVERIFY(&manager != before);
        // After this the manager reference must not be used any more; only the addresses are
        // compared.
        services.reset();
        QCOMPARE(&XmppManager::Instance(), before);
    }

    void aJidWithoutAtChangesNothing()
    {
        // The call does not let the error out to the caller: it is logged, and the manager stays
        // unconnected.
        XmppManager manager(loopback(*m_server));
        const LogWatch log;
        manager.ConnectToXMPPServer(QStringLiteral("corvane.test"), Password);
        QTRY_VERIFY(
            log.text().contains(QStringLiteral("XmppManager: method ConnectToXMPPServer finished with error...")));
        // The reason comes with the line, not a fixed text alone.
        QVERIFY2(log.text().contains(QStringLiteral("the JID has no \"@\"")), qPrintable(log.text()));
        QVERIFY(!manager.IsConnected());
    }

    void aServerThatDiesEndsTheConnection()
    {
        ProsodyServer::Options options;
        options.allowUnencryptedPlainAuth = true;
        // A server of its own, because killing the shared one would take the connections of the
        // other tests with it.
        ProsodyServer server(options);
        QString error;
        QVERIFY2(server.registerUser(QStringLiteral("app"), Domain, Password, &error), qPrintable(error));
        QVERIFY2(server.start(&error), qPrintable(error));
        XmppManager manager(loopback(server));
        const LogWatch log;
        manager.ConnectToXMPPServer(AppJid, Password);
        QTRY_VERIFY_WITH_TIMEOUT(log.count(Installed) == 1, 20000);
        QVERIFY(manager.IsConnected());

        server.kill();
        QTRY_VERIFY_WITH_TIMEOUT(!manager.IsConnected(), 20000);
        QTRY_VERIFY(log.text().contains(
            QStringLiteral("XmppManager: OnClientDisconnected: XMPP reports that the connection was Disconnected")));
        // Checked without waiting: the failure line has to be in the log by the time the
        // disconnect line is.
        QVERIFY(log.text().contains(
            QStringLiteral("XmppManager: OnClientError: XMPP reports that the connection was failed")));
    }

    void aWrongPasswordIsReported()
    {
        XmppManager manager(loopback(*m_server));
        ConnectionNotices notices(manager);
        const LogWatch log;
        manager.ConnectToXMPPServer(AppJid, QStringLiteral("not-the-session"));
        // The 0 says that no retry is planned.
        QTRY_COMPARE_WITH_TIMEOUT(notices.lines(), QStringList{QStringLiteral("failed:refused/0")}, 20000);
        QTRY_VERIFY(log.text().contains(QStringLiteral("XmppManager: OnClientError: the server refused the login of ")
                                        + AppJid));
        QVERIFY(!manager.IsConnected());
        // One copy of the log serves both checks, so they judge the same text. The password must
        // not appear in it.
        const QString written = log.text();
        QVERIFY2(!written.contains(QStringLiteral("not-the-session")), qPrintable(written));
        // The same password would be refused again.
        QVERIFY2(!written.contains(QStringLiteral("a new connection follows")), qPrintable(written));
    }

    // The server goes away and comes back on the same port: the channel logs in again with a
    // doubling wait between the attempts, and an event sent after the restart arrives.
    void aServerRestartIsReconnected()
    {
        ProsodyServer::Options options;
        options.allowUnencryptedPlainAuth = true;
        ProsodyServer server(options);
        QString error;
        QVERIFY2(server.registerUser(QStringLiteral("app"), Domain, Password, &error), qPrintable(error));
        QVERIFY2(server.registerUser(QStringLiteral("server"), Domain, Password, &error), qPrintable(error));
        QVERIFY2(server.start(&error), qPrintable(error));
        // Short waits keep the test quick: the first is 100 ms, doubling to 200 and then 400,
        // where the limit holds.
        XmppManager manager(loopback(server), {100, 400});
        ConnectionNotices notices(manager);
        Deliveries deliveries(manager);
        const LogWatch log;
        manager.ConnectToXMPPServer(AppJid, Password);
        QTRY_COMPARE_WITH_TIMEOUT(notices.lines(), QStringList{QStringLiteral("installed")}, 20000);

        server.stop();
        // Lost, then two attempts that find nobody: the waits double up to the limit.
        const QStringList down{QStringLiteral("installed"), QStringLiteral("failed:lost/100"),
                               QStringLiteral("failed:no login/200"), QStringLiteral("failed:no login/400")};
        // Only the first four notices are compared, since further failures at 400 ms may be added
        // while the server is still down.
        QTRY_COMPARE_WITH_TIMEOUT(notices.lines().mid(0, 4), down, 20000);
        QVERIFY(
            log.text().contains(QStringLiteral("XmppManager: OnClientError: the connection to the server was lost")));
        // The 100 ms of the first notice appear in the log as 0.1 s.
        QVERIFY(log.text().contains(QStringLiteral("XmppManager: OnClientError: a new connection follows in 0.1 s")));

        QVERIFY2(server.start(&error), qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(notices.lines().contains(QStringLiteral("installed again")), 20000);
        QVERIFY(log.text().contains(
            QStringLiteral("XmppManager: OnClientConnected: the connection is back after a failure")));
        // Covers what lies between the four notices checked above and the final "installed again".
        // With seven notices, mid(4, 2) gives the fifth and sixth; with five there is nothing
        // between and the loop does not run.
        for (const QString& line : notices.lines().mid(4, notices.lines().size() - 5))
            QCOMPARE(line, QStringLiteral("failed:no login/400"));

        // The senders in m_senders are logged in to the shared server, so this one needs its own
        // login.
        PlainXmppSender sender(Domain, server.port());
        QVERIFY2(sender.login(QStringLiteral("server"), Password, &error), qPrintable(error));
        QVERIFY(sender.deliver(QStringLiteral("app@") + Domain, body(8, endEvent(QStringLiteral("after")))));
        QTRY_COMPARE_WITH_TIMEOUT(deliveries.lines(), QStringList{QStringLiteral("stream:after/8")}, 10000);

        // Asked to end, the channel neither reports a failure nor tries again.
        const QString disconnected = QStringLiteral(
            "XmppManager: OnClientDisconnected: XMPP reports that the connection was Disconnected");
        // Stopping the server may have logged the same line already, so only a rise above this
        // count belongs to the requested disconnect.
        const int before = log.count(disconnected);
        manager.DissconnectFromXMPPServer();
        QTRY_VERIFY_WITH_TIMEOUT(log.count(disconnected) > before, 10000);
        // The last notice is still the successful login, so the requested end was not reported as
        // a failure.
        QCOMPARE(notices.lines().last(), QStringLiteral("installed again"));
    }

private:
    // Sends to the shared manager's full JID. The host must be one of those set up in
    // initTestCase(): for another one, the lookup would insert a null pointer and then use it.
    void send(const QString& senderHost, const QString& text)
    {
        m_senders[senderHost]->client().sendMessage(AppJid, text);
    }

    // The part after the slash names one connection, so messages to this JID do not go to other
    // logins of the account.
    const QString AppJid = QStringLiteral("app@corvane.test/corvane");
    std::unique_ptr<ProsodyServer> m_server;
    // Shared pointers because QHash needs values it can copy, and a sender, which holds an atomic,
    // cannot be copied.
    QHash<QString, std::shared_ptr<XmppSender>> m_senders;
    std::unique_ptr<XmppManager> m_manager;
    std::unique_ptr<Deliveries> m_deliveries;
};

CORVANE_TEST_MAIN(TestXmppManager)
#include "tst_XmppManager.moc"
