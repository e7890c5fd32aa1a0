/*
 * Pushes JSON replace messages through a local XMPP server and checks what the desktop's media
 * controls then show, both in the process and through playerctl. A message goes from
 * PlainXmppSender to the app's account, XmppManager raises its replace event, CustomSmtcWorker
 * picks the item of the playing station and MediaControls publishes it on the private bus. The
 * setup builds this chain once and leaves station "s1" playing, which the cases rely on when they
 * address their items. They also share the sequence counter and the published metadata, so each
 * case pushes titles of its own and waits for them.
 */
#include "api/events/XmppManager.h"
#include "common/settings/LocalSettings.h"
#include "platform/media/MediaControls.h"
#include "tests/helpers/RecordingSmtcPlaybackTarget.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MprisListener.h"
#include "tests/support/PlainXmppSender.h"
#include "tests/support/Playerctl.h"
#include "tests/support/ProsodyServer.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TemporaryHome.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/modules/playback/CustomSmtcWorker.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using Corvane::Api::Events::XmppManager;
using Corvane::Platform::MediaControls;
using Corvane::Tests::HttpTestRoute;
using Corvane::Tests::HttpTestServer;
using Corvane::Tests::MprisListener;
using Corvane::Tests::PlainXmppSender;
using Corvane::Tests::Playerctl;
using Corvane::Tests::ProsodyServer;
using Corvane::Tests::RecordingSmtcPlaybackTarget;
using Corvane::Tests::SessionBus;
using Corvane::ViewModel::Modules::Playback::CustomSmtcInfo;
using Corvane::ViewModel::Modules::Playback::CustomSmtcWorker;
using Corvane::ViewModel::Modules::Playback::SmtcCoverCache;
using Status = MediaControls::PlaybackStatus;

// Initialised before main runs, so the temporary home is in place before the test object is built
// and settings or folders are looked up.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

const QString Domain = QStringLiteral("corvane.test");
// A second domain on the same server. Its account can log in and write to the app, but it does not
// share the app's domain.
const QString Foreign = QStringLiteral("stranger.test");
const QString Password = QStringLiteral("s3ss10n-id");
const QString AppJid = QStringLiteral("app@corvane.test");

QString jsonText(const QString& text)
{
    // Backslashes are doubled first; in the other order, the backslash put before a quote would
    // itself be doubled. For example a"b becomes "a\"b" with its outer quotes. Control characters
    // are not escaped, so the texts must not hold line breaks.
    return u'"' + QString(text).replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")) + u'"';
}

QString item(const QString& streamUID, const QString& artist, const QString& title, const QString& cover = {})
{
    // The four texts go in with one arg() call, which replaces all places in a single pass, so a
    // percent sign inside a title or URL is not taken for a place marker. Without a cover the item
    // still has a coverURL, as an empty string.
    return QStringLiteral("{\"stream\":{\"streamUID\":%1},\"currentlyPlaying\":{\"artist\":%2,\"title\":%3,"
                          "\"coverURL\":%4}}")
        .arg(jsonText(streamUID), jsonText(artist), jsonText(title), jsonText(cover));
}

// A message of the server with one replace event of the given data items.
QString replaceMessage(int sequenceNumber, const QStringList& items)
{
    // The TYPES table gives the event name the number 5 and the event refers to it by that number,
    // so the two must change together. The items are ready JSON objects and go in last, which
    // keeps percent signs in them from being replaced.
    return QStringLiteral("{\"sequenceNumber\":%1,\"TYPES\":{\"jData.events.List.ReplaceItems\":5},"
                          "\"events\":[{\"TYPE\":5,\"data\":[%2]}]}")
        .arg(sequenceNumber)
        .arg(items.join(u','));
}

// The lines of "playerctl metadata": "<player> <key> <value>", keyed by key.
QMap<QString, QString> metadataLines(const QString& output)
{
    QMap<QString, QString> lines;
    // simplified() folds the padding between the columns into single spaces, so a line splits into
    // player, key and the words of the value. "CorvaneOstrel xesam:title   Pushed Song" gives the
    // key xesam:title with "Pushed Song".
    for (const QString& line : output.split(u'\n')) {
        const QStringList words = line.simplified().split(u' ');
        // Skips the empty piece after the last line break and keys without a value; looking such a
        // key up later gives an empty string.
        if (words.size() >= 3)
            lines.insert(words[1], words.mid(2).join(u' '));
    }
    return lines;
}

} // namespace

// The desktop's media controls fed by the server's replace events over a real XMPP server, read
// by playerctl on a private session bus.
class TestMediaControlsXmpp : public QObject {
    Q_OBJECT

    SessionBus m_bus;
    std::unique_ptr<ProsodyServer> m_server;
    std::unique_ptr<XmppManager> m_manager;
    std::unique_ptr<MediaControls> m_controls;
    QTemporaryDir m_cacheDir;
    std::unique_ptr<SmtcCoverCache> m_covers;
    RecordingSmtcPlaybackTarget m_player;
    std::shared_ptr<CustomSmtcInfo> m_info = std::make_shared<CustomSmtcInfo>();
    // Built from the controls, the cover cache, the player target and the manager's event, and
    // declared after them: members are destroyed in reverse order, so the worker goes first.
    std::unique_ptr<CustomSmtcWorker> m_worker;
    HttpTestServer m_coverServer;
    // The length is 1 byte for \x89 and 16 for the text after it, and must change with the text.
    // The bytes need not be a real image, they only have to arrive unchanged.
    QByteArray m_coverBytes = QByteArray("\x89PNG served cover", 17);
    // Raised before each use, so the first message has number 1 and no number is used twice across
    // the cases, the foreign message included.
    int m_sequence = 0;

    // Logs in anew for each message; the host decides which domain the message comes from. A
    // failed QVERIFY marks the test as failed but only leaves this helper, so the calling case
    // runs on.
    void send(const QString& host, const QString& body)
    {
        PlainXmppSender sender(host, m_server->port());
        QString error;
        QVERIFY2(sender.login(QStringLiteral("server"), Password, &error), qPrintable(error));
        QVERIFY(sender.deliver(AppJid, body));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ProsodyServer::toolsPresent())
            QSKIP("prosody is not installed");
        if (!Playerctl::present())
            QSKIP("playerctl is not installed");
        // The bus comes first: the controls register on it below, and playerctl and the listeners
        // look for the player there.
        QVERIFY(m_bus.start());
        Corvane::Common::LocalSettings::SetDeviceFamily(Corvane::Common::DeviceFamily::DESKTOP);

        ProsodyServer::Options options;
        options.hosts = {Domain, Foreign};
        options.allowUnencryptedPlainAuth = true;
        m_server = std::make_unique<ProsodyServer>(options);
        QString error;
        // The same user name exists on both hosts, so send() can switch the sender's domain
        // without changing anything else.
        for (const QString& host : {Domain, Foreign})
            QVERIFY2(m_server->registerUser(QStringLiteral("server"), host, Password, &error), qPrintable(error));
        QVERIFY2(m_server->registerUser(QStringLiteral("app"), Domain, Password, &error), qPrintable(error));
        QVERIFY2(m_server->start(&error), qPrintable(error));

        HttpTestRoute cover;
        cover.body = m_coverBytes;
        QVERIFY(m_coverServer.start());
        m_coverServer.setPathRoute(QStringLiteral("/cover.png"), cover);

        m_controls = std::make_unique<MediaControls>();
        QVERIFY(m_controls->registerOnBus());
        Corvane::Platform::XmppClientSettings connection;
        connection.serverAddress = QStringLiteral("127.0.0.1");
        connection.port = m_server->port();
        m_manager = std::make_unique<XmppManager>(connection);
        m_covers = std::make_unique<SmtcCoverCache>(m_cacheDir.path(), Corvane::Platform::HttpClient());
        m_worker = std::make_unique<CustomSmtcWorker>(*m_controls, m_info, &m_manager->OnMessageReplaceReceived,
                                                      *m_covers, &m_player);
        // Connects only after the worker has been given the event, so no message can come in ahead
        // of it.
        m_manager->ConnectToXMPPServer(AppJid, Password);

        // A station plays: what the player does when it starts one.
        auto station = std::make_shared<Corvane::Types::Radio::BroadcastRadioSingleStationEntity>();
        station->data = std::make_shared<Corvane::Types::Radio::BroadcastRadioSingleStationEntityData>();
        station->data->stream = std::make_shared<Corvane::Types::Radio::BroadcastRadioStream>();
        station->data->stream->streamUID = QStringLiteral("s1");
        // Only data and stream are created here; writing through currentlyPlaying relies on the
        // data object having made it already.
        station->data->currentlyPlaying->artist = QStringLiteral("Station Artist");
        station->data->currentlyPlaying->title = QStringLiteral("Station Song");
        m_info->FillCustomRadioSMTC(station);
        bool done = false;
        // The lambda has a name because a coroutine reads its captures from the closure object
        // even after it was suspended; a temporary closure would be gone by then.
        auto start = [&]() -> QCoro::Task<> {
            co_await m_worker->UpdateSMTC(m_info, Status::Playing);
            done = true;
        };
        auto running = start();
        QTRY_VERIFY(done);

        // The channel takes messages once a first one has come through.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // Each poll sends another message with the next number, since one sent before the
                // connection stands may not arrive. "Ready" differs from the title the station
                // started with, so it can only come from a pushed message.
                send(Domain, replaceMessage(++m_sequence, {item(QStringLiteral("s1"), QStringLiteral("Station Artist"),
                                                                QStringLiteral("Ready"))}));
                return m_controls->metadata().value(QStringLiteral("xesam:title")).toString() == u"Ready";
            }(),
            20000);
    }

    void cleanupTestCase()
    {
        // The worker goes before the manager and the controls it works with, and the client goes
        // before the server it is connected to.
        m_worker.reset();
        m_manager.reset();
        m_controls.reset();
        m_server.reset();
    }

    // What the desktop sees, by the commands a user would type.
    void playerctlListsThePlayerAndItsMetadata()
    {
        send(Domain, replaceMessage(++m_sequence, {item(QStringLiteral("s1"), QStringLiteral("Pushed Artist"),
                                                        QStringLiteral("Pushed Song"),
                                                        m_coverServer.url(QStringLiteral("/cover.png")))}));
        // The cover is read right after this wait, so the art has to be published by the time the
        // new title can be seen.
        QTRY_COMPARE_WITH_TIMEOUT(m_controls->metadata().value(QStringLiteral("xesam:title")).toString(),
                                  QStringLiteral("Pushed Song"), 10000);

        QVERIFY(Playerctl::run({QStringLiteral("-l")}).output.split(u'\n').contains(QStringLiteral("CorvaneOstrel")));
        const Playerctl::Result metadata = Playerctl::run({QStringLiteral("metadata")});
        QCOMPARE(metadata.exitCode, 0);
        const auto lines = metadataLines(metadata.output);
        QCOMPARE(lines.value(QStringLiteral("xesam:title")), QStringLiteral("Pushed Song"));
        QCOMPARE(lines.value(QStringLiteral("xesam:artist")), QStringLiteral("Pushed Artist"));
        // playerctl prints the track's object path between single quotes, so the expected text
        // carries them too.
        QCOMPARE(lines.value(QStringLiteral("mpris:trackid")),
                 u'\'' + MediaControls::trackPath(QStringLiteral("s1")) + u'\'');
        // The pushed cover is an http URL, but the desktop must get a local file with the same
        // bytes that the cover server sent.
        const QUrl art(lines.value(QStringLiteral("mpris:artUrl")));
        QVERIFY2(art.isLocalFile(), qPrintable(art.toString()));
        QFile cover(art.toLocalFile());
        QVERIFY(cover.open(QIODevice::ReadOnly));
        QCOMPARE(cover.readAll(), m_coverBytes);
        // The status was set when the station started in initTestCase; a pushed item must not
        // change it.
        QCOMPARE(Playerctl::ask(QStringLiteral("CorvaneOstrel"), {QStringLiteral("status")}), QStringLiteral("Playing"));
    }

    // The station may be any item of the event's data, not only the first.
    void matchInTheSecondItemUpdatesThePanel()
    {
        // Taking the first item without comparing its streamUID would show "Other", and the wait
        // below would time out.
        send(Domain, replaceMessage(++m_sequence, {item(QStringLiteral("other"), QStringLiteral("X"), QStringLiteral("Other")),
                                                   item(QStringLiteral("s1"), QStringLiteral("Second Artist"),
                                                        QStringLiteral("Second Item"))}));
        QTRY_COMPARE_WITH_TIMEOUT(m_controls->metadata().value(QStringLiteral("xesam:title")).toString(),
                                  QStringLiteral("Second Item"), 10000);
        QCOMPARE(Playerctl::ask(QStringLiteral("CorvaneOstrel"), {QStringLiteral("metadata"), QStringLiteral("artist")}),
                 QStringLiteral("Second Artist"));
    }

    // One event, one update of the panel.
    void replaceEventUpdatesOnce()
    {
        // Listens before the first send, so the count starts with this case: 1 after "Once", 2
        // after "Marker".
        MprisListener listener(m_bus.address(), MediaControls::ServiceName);
        send(Domain, replaceMessage(++m_sequence, {item(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("Once"))}));
        QTRY_COMPARE_WITH_TIMEOUT(listener.changes.size(), 1, 10000);
        // A marker behind it: when its update is in, nothing else came in between.
        send(Domain, replaceMessage(++m_sequence, {item(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("Marker"))}));
        QTRY_COMPARE_WITH_TIMEOUT(listener.changes.size(), 2, 10000);
        // A second update for "Once" would stand at index 1, where "Marker" is expected.
        QCOMPARE(listener.changedTitle(0), QStringLiteral("Once"));
        QCOMPARE(listener.changedTitle(1), QStringLiteral("Marker"));
    }

    // The channel drops what another server's account sends: the panel does not change.
    void foreignSenderChangesNothing()
    {
        MprisListener listener(m_bus.address(), MediaControls::ServiceName);
        // It names the playing station and has the next sequence number, so nothing but the
        // sender's domain gives a reason to drop it.
        send(Foreign, replaceMessage(++m_sequence, {item(QStringLiteral("s1"), QStringLiteral("Intruder"),
                                                         QStringLiteral("Forged Song"))}));
        send(Domain, replaceMessage(++m_sequence, {item(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("After"))}));
        QTRY_COMPARE_WITH_TIMEOUT(m_controls->metadata().value(QStringLiteral("xesam:title")).toString(),
                                  QStringLiteral("After"), 10000);
        // The title was awaited in the process, while the listener hears of changes over the bus
        // and may be behind; it has to catch up before its list is read.
        listener.sync();
        for (qsizetype i = 0; i < listener.changes.size(); ++i)
            QVERIFY(listener.changedTitle(i) != u"Forged Song");
        // The loop also passes on an empty list, so this check shows that the listener did hear
        // the marker.
        QCOMPARE(listener.changedTitle(listener.changes.size() - 1), QStringLiteral("After"));
    }
};

CORVANE_TEST_MAIN(TestMediaControlsXmpp)
#include "tst_MediaControlsXmpp.moc"
