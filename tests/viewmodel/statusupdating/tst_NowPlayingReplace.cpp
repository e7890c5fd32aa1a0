/*
 * Plays the server's part with a second XMPP account that sends replace events through a local
 * Prosody server to the app's own connection. The fixture is built once in the order server,
 * services, rig, connection, and is proven ready by a first message that reaches the footer. After
 * that, each case shows a page with its list or units, sends one message and waits for the event
 * loop to bring the data in. The message counter and the rig are shared by the cases, so a case
 * sets the page and units it depends on.
 */
#include "api/events/XmppManager.h"
#include "api/services/AppServices.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/PlainXmppSender.h"
#include "tests/support/ProsodyServer.h"
#include "tests/support/TemporaryHome.h"
#include "tests/viewmodel/statusupdating/StatusUpdaterRig.h"
#include "viewmodel/playback/ViewUnit.h"

#include <QSignalSpy>
#include <QTest>

using namespace Corvane;
using Common::ActivePageName;
using Common::UnitType;
using Tests::PlainXmppSender;
using Tests::ProsodyServer;
using Tests::StatusUpdaterRig;

static const QString g_home = Tests::useTemporaryHome();

namespace {

const QString Domain = QStringLiteral("corvane.test");
const QString Password = QStringLiteral("s3ss10n-id");
const QString AppJid = QStringLiteral("app@corvane.test");

// Builds the JSON of one data item with a fixed age of 7. The uid is used twice, as the stream's
// id and as the logo's file name, so "s3" gives a logo ending in s3.png.
QString item(const QString& streamUID, const QString& artist, const QString& title, int favorite = -1)
{
    // The three texts are filled in one pass, so a percent sign with a digit inside a title is not
    // taken for a marker. The two numbers then fill the lowest markers left, %4 and %5.
    return QStringLiteral("{\"stream\":{\"streamUID\":\"%1\",\"logo\":\"https://logo.test/%1.png\"},"
                          "\"currentlyPlaying\":{\"artist\":\"%2\",\"title\":\"%3\",\"age\":%4},\"isFavorite\":%5}")
        .arg(streamUID, artist, title)
        .arg(7)
        .arg(favorite);
}

// A message of the server with one replace event per data item.
QString replaceMessage(int sequenceNumber, const QStringList& items)
{
    // Two items become two events inside one message, not one event with two data entries; the
    // case with two events for one station depends on this.
    QStringList events;
    for (const QString& data : items)
        events << QStringLiteral("{\"TYPE\":5,\"data\":[%1]}").arg(data);
    return QStringLiteral("{\"sequenceNumber\":%1,\"TYPES\":{\"jData.events.List.ReplaceItems\":5},\"events\":[%2]}")
        .arg(sequenceNumber)
        .arg(events.join(u','));
}

} // namespace

// The server's now-playing data pushed over a real XMPP server into the lists and units on screen.
class TestNowPlayingReplace : public QObject {
    Q_OBJECT

    std::unique_ptr<ProsodyServer> m_server;
    std::unique_ptr<Api::AppServices> m_services;
    std::unique_ptr<StatusUpdaterRig> m_rig;
    // Raised before each send, so the first message has number 1 and no number is repeated, even
    // while the readiness check keeps sending.
    int m_sequence = 0;

    // Logs in anew for each message. A failed check in here returns from this helper only: the
    // test is marked as failed, but the calling code carries on.
    void send(const QStringList& items)
    {
        PlainXmppSender sender(Domain, m_server->port());
        QString error;
        QVERIFY2(sender.login(QStringLiteral("server"), Password, &error), qPrintable(error));
        QVERIFY(sender.deliver(AppJid, replaceMessage(++m_sequence, items)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Skipping here skips the test cases as well, while cleanupTestCase still runs.
        if (!ProsodyServer::toolsPresent())
            QSKIP("prosody is not installed");
        ProsodyServer::Options options;
        options.hosts = {Domain};
        options.allowUnencryptedPlainAuth = true;
        m_server = std::make_unique<ProsodyServer>(options);
        QString error;
        QVERIFY2(m_server->registerUser(QStringLiteral("server"), Domain, Password, &error), qPrintable(error));
        QVERIFY2(m_server->registerUser(QStringLiteral("app"), Domain, Password, &error), qPrintable(error));
        QVERIFY2(m_server->start(&error), qPrintable(error));
        Api::AppServices::Options services;
        services.xmpp.serverAddress = QStringLiteral("127.0.0.1");
        services.xmpp.port = m_server->port();
        // The services exist before the manager's instance is used to connect, and cleanupTestCase
        // keeps the mirrored order.
        m_services = std::make_unique<Api::AppServices>(services);
        m_rig = std::make_unique<StatusUpdaterRig>();
        Api::Events::XmppManager::Instance().ConnectToXMPPServer(AppJid, Password);

        // The channel takes messages once a first one has come through.
        auto& footer = *m_rig->states().FooterUnit();
        m_rig->showInUnit(footer, QStringLiteral("ready"), UnitType::RADIO);
        // The lambda runs again on every retry, so the message is sent repeatedly for up to 20
        // seconds. A single send could arrive before the app's session is up and decide the
        // outcome too early.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                send({item(QStringLiteral("ready"), QStringLiteral("R"), QStringLiteral("Ready"))});
                QCoreApplication::processEvents();
                return footer.UnitDetail3() == u"R - Ready";
            }(),
            20000);
    }

    void cleanupTestCase()
    {
        // The view models go first, then the connection is closed while the services still exist.
        // The null check covers a skipped or aborted initTestCase, where no services were made.
        m_rig.reset();
        if (m_services)
            Api::Events::XmppManager::Instance().DissconnectFromXMPPServer();
        m_services.reset();
    }

    void aStationShownTwiceInTheListGetsTheTrackInBoth()
    {
        m_rig->showPage(ActivePageName::RADIO);
        const auto first = StatusUpdaterRig::station(QStringLiteral("s1"), 0);
        const auto second = StatusUpdaterRig::station(QStringLiteral("s1"), 0);
        const auto other = StatusUpdaterRig::station(QStringLiteral("s2"), 0);
        // The two entries for s1 stand around s2, so an update that stops at the first match would
        // miss the last one.
        StatusUpdaterRig::showList(m_rig->radioPage().pageState, {first, other, second});
        send({item(QStringLiteral("s1"), QStringLiteral("A"), QStringLiteral("T"), 1)});
        // Waits on the later entry and then checks the earlier one without waiting, so both must
        // have been filled by then.
        QTRY_COMPARE(second->currentlyPlaying->Title(), QStringLiteral("T"));
        QCOMPARE(first->currentlyPlaying->Artist(), QStringLiteral("A"));
        // The age the server gave, and the one-second tick counts on from it.
        QVERIFY(first->currentlyPlaying->Age() >= 7);
        QCOMPARE(first->IsFavorite(), 1);
        QCOMPARE(other->currentlyPlaying->Title(), QString());
    }

    void theHeaderOfTheStationPageShowsArtistDashTitle()
    {
        m_rig->showPage(ActivePageName::SINGLE_RADIO);
        auto& header = *m_rig->states().HeaderUnit();
        m_rig->showInUnit(header, QStringLiteral("s3"), UnitType::RADIO);
        send({item(QStringLiteral("s3"), QStringLiteral("A"), QStringLiteral("T"))});
        QTRY_COMPARE(header.UnitDetail3(), QStringLiteral("A - T"));
        // The age of 7 becomes the unit's running time; a tick in between may already have raised
        // it, so this is a lower bound.
        QVERIFY(header.RemainingTime() >= 7);
        QVERIFY(header.UnitImage().endsWith(QStringLiteral("logo.test/s3.png")));
    }

    void twoEventsForOneStationTheListTakesTheSecondTheUnitsTheFirst()
    {
        m_rig->showPage(ActivePageName::RADIO);
        const auto listed = StatusUpdaterRig::station(QStringLiteral("s4"), 0);
        StatusUpdaterRig::showList(m_rig->radioPage().pageState, {listed});
        auto& footer = *m_rig->states().FooterUnit();
        m_rig->showInUnit(footer, QStringLiteral("s4"), UnitType::RADIO);
        auto& playing = *m_rig->states().PlayingUnit();
        m_rig->showInUnit(playing, QStringLiteral("s4"), UnitType::RADIO);
        // Starts after the footer is set up, so it counts what the messages cause.
        QSignalSpy favorite(&footer, &ViewModel::Playback::ViewUnit::isFavoriteChanged);
        // Both events name s4. The list entry ends with Second and favourite 0, while footer and
        // playing unit keep First and favourite 1.
        send({item(QStringLiteral("s4"), QStringLiteral("A1"), QStringLiteral("First"), 1),
              item(QStringLiteral("s4"), QStringLiteral("A2"), QStringLiteral("Second"), 0)});
        QTRY_COMPARE(listed->currentlyPlaying->Title(), QStringLiteral("Second"));
        QCOMPARE(footer.UnitDetail3(), QStringLiteral("A1 - First"));
        QCOMPARE(playing.UnitDetail3(), QStringLiteral("A1 - First"));
        QCOMPARE(listed->IsFavorite(), 0);
        QCOMPARE(footer.IsFavorite(), 1);
        // The same favourite again: the unit announces only a change.
        send({item(QStringLiteral("s4"), QStringLiteral("A1"), QStringLiteral("Again"), 1)});
        // Waiting for the new text shows that the second message was applied; only then does a
        // count still at 1 prove that the repeated favourite was not announced.
        QTRY_COMPARE(footer.UnitDetail3(), QStringLiteral("A1 - Again"));
        QCOMPARE(favorite.count(), 1);
    }
};

CORVANE_TEST_MAIN(TestNowPlayingReplace)
#include "tst_NowPlayingReplace.moc"
