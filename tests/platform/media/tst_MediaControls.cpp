/*
 * Runs the media controls on a session bus started for the test and looks at them from outside,
 * through the playerctl program and a D-Bus client. Values are staged with setters, published by
 * update() and then read back; commands go the other way and end up as buttons in a list. One
 * controls object serves the tests in turn and is put back to a known state before each. The last
 * test replaces that object, so it has to stay at the end.
 */
#include "platform/media/MediaControls.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/MprisListener.h"
#include "tests/support/Playerctl.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QTest>

using Corvane::Platform::MediaControls;
using Corvane::Tests::MprisListener;
using Corvane::Tests::Playerctl;
using Corvane::Tests::SessionBus;
using Button = MediaControls::Button;
using Status = MediaControls::PlaybackStatus;

// Initialised before main() runs, so the temporary home is in place before the application object
// or any test code could look for the real one.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The name playerctl uses for a player: its bus name without the org.mpris.MediaPlayer2. prefix.
const QString Player = QStringLiteral("CorvaneOstrel");

// playerctl prints an object path the way GLib prints the value: in single quotes.
QString quoted(const QString& path) { return u'\'' + path + u'\''; }

} // namespace

class TestMediaControls : public QObject {
    Q_OBJECT

    SessionBus m_bus;
    // Declared after the bus and before the subscription. Members are destroyed in reverse order,
    // so the subscription goes first and the bus last.
    std::unique_ptr<MediaControls> m_controls;
    // Buttons in the order they were reported; emptied before each test.
    QList<Button> m_pressed;
    Corvane::Platform::EventSubscription m_onPress;

    // Stages a full set of values and publishes them with a single update(). Every field is
    // written, so an empty string replaces what an earlier test left there.
    void show(Status status, const QString& uid, const QString& artist, const QString& title, const QString& art)
    {
        m_controls->setPlaybackStatus(status);
        m_controls->setTrackUid(uid);
        m_controls->setArtist(artist);
        m_controls->setTitle(title);
        m_controls->setArtUrl(art);
        m_controls->update();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip at this point skips the whole class, so no test runs with m_controls still null.
        if (!Playerctl::present())
            QSKIP("playerctl is not installed");
        // The bus has to be running before the controls try to register on it.
        QVERIFY(m_bus.start());
        m_controls = std::make_unique<MediaControls>();
        QVERIFY(m_controls->registerOnBus());
        // Nobody else has claimed the name on the new bus, so the plain one is expected;
        // takenNameGivesTheInstanceName() covers the other case.
        QCOMPARE(m_controls->busName(), MediaControls::ServiceName);
        // The handler writes to this object through `this`, so the subscription must not outlive
        // it.
        m_onPress = m_controls->ButtonPressed.subscribe([this](Button button) { m_pressed << button; });
    }

    void init()
    {
        // Runs before each test function and again before each data row, so no row sees the values
        // of the one before.
        show(Status::Stopped, QString(), QString(), QString(), QString());
        // playerctl sends next and previous only to a player that offers them.
        m_controls->setNextEnabled(true);
        m_controls->setPreviousEnabled(true);
        m_controls->update();
        // Comes last, so that a press left over from an earlier test is dropped.
        m_pressed.clear();
    }

    void cleanupTestCase()
    {
        // The subscription is released while the controls it belongs to still exist. Both resets
        // do nothing after a skip, when the members are empty.
        m_onPress.reset();
        m_controls.reset();
    }

    // The list has one player on each line; splitting it first asks for an exact name, where a
    // search in the whole text would accept a longer one.
    void playerctlListsThePlayer() { QVERIFY(Playerctl::run({QStringLiteral("-l")}).output.split(u'\n').contains(Player)); }

    void playerctlReadsWhatWasPublished()
    {
        // Gives each field its own value, so a mix-up between two of them, such as artist and
        // title, would show.
        show(Status::Playing, QStringLiteral("stream-1"), QStringLiteral("Artist A"), QStringLiteral("Title T"),
             QStringLiteral("https://covers.example/c.jpg"));
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("metadata"), QStringLiteral("title")}), QStringLiteral("Title T"));
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("metadata"), QStringLiteral("artist")}),
                 QStringLiteral("Artist A"));
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("status")}), QStringLiteral("Playing"));
        // The track id is published as an object path, not as the uid itself, so the expected text
        // is the converted path in quotes.
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("metadata"), QStringLiteral("mpris:trackid")}),
                 quoted(MediaControls::trackPath(QStringLiteral("stream-1"))));
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("metadata"), QStringLiteral("mpris:artUrl")}),
                 QStringLiteral("https://covers.example/c.jpg"));
    }

    // Staged values are not seen before update().
    void stagedValuesWaitForTheUpdate()
    {
        show(Status::Playing, QStringLiteral("a"), QStringLiteral("Artist"), QStringLiteral("First"), QString());
        // Changes the staged title alone; the answer stays "First" because the controls reply with
        // what was last published.
        m_controls->setTitle(QStringLiteral("Second"));
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("metadata"), QStringLiteral("title")}), QStringLiteral("First"));
        m_controls->update();
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("metadata"), QStringLiteral("title")}), QStringLiteral("Second"));
    }

    void trackIdIsAnObjectPath_data()
    {
        QTest::addColumn<QString>("uid");
        // The bytes of "abc" are 61 62 63 in hex, and those digits follow the prefix.
        QTest::newRow("plain uid hex-encoded") << QStringLiteral("abc");
        // A D-Bus path allows only letters, digits and underscores between its slashes, and no
        // empty part, so this uid could not be used as it is.
        QTest::newRow("slashes and dashes cannot break the path") << QStringLiteral("a/b-c/../d");
        // The two characters outside ASCII take two and three bytes in UTF-8: C3 A4 and E2 99 AA.
        QTest::newRow("non-ASCII as its UTF-8 bytes") << QStringLiteral("St\u00e4tion \u266a");
        QTest::newRow("empty uid still a path") << QString();
    }
    void trackIdIsAnObjectPath()
    {
        QFETCH(QString, uid);
        const QString path = MediaControls::trackPath(uid);
        QVERIFY(path.startsWith(MediaControls::TrackPathPrefix));
        // QDBusObjectPath empties itself when given an invalid path, so getting the same text back
        // proves that the path is valid.
        QVERIFY2(QDBusObjectPath(path).path() == path, qPrintable(path));
        // The hex digits have to decode to the uid again, so nothing is lost on the way. An empty
        // uid has no bytes to compare and is checked only for a valid path.
        if (!uid.isEmpty())
            QCOMPARE(QByteArray::fromHex(path.mid(MediaControls::TrackPathPrefix.size()).toLatin1()), uid.toUtf8());
        // The path also has to survive the trip over the bus. It travels in one map with the
        // title, so the title is asked for too: a path that can't be sent would take the rest of
        // the metadata with it.
        show(Status::Playing, uid, QStringLiteral("A"), QStringLiteral("Marshalled"), QString());
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("metadata"), QStringLiteral("mpris:trackid")}), quoted(path));
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("metadata"), QStringLiteral("title")}),
                 QStringLiteral("Marshalled"));
    }

    void differentUidsGiveDifferentPaths()
    {
        // Replacing each forbidden character by an underscore would turn both uids into "a_b", and
        // a client would take two tracks for one.
        QVERIFY(MediaControls::trackPath(QStringLiteral("a_b")) != MediaControls::trackPath(QStringLiteral("a/b")));
        QVERIFY(MediaControls::trackPath(QStringLiteral("_")) != MediaControls::trackPath(QString()));
    }

    void onlyAddressesOtherProcessesCanOpenAreShown_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("shown");
        // The rows with http, https and file can be opened by any program on the desktop; the ones
        // after them make sense only inside the app or are no URL at all.
        QTest::newRow("https shown") << QStringLiteral("https://c.example/a.png") << true;
        QTest::newRow("http shown") << QStringLiteral("http://c.example/a.png") << true;
        QTest::newRow("file shown") << QStringLiteral("file:///tmp/cover.png") << true;
        QTest::newRow("qrc means nothing outside") << QStringLiteral("qrc:/Assets/Square150x150Logo.scale-100.png")
                                                   << false;
        QTest::newRow("package address means nothing outside")
            << QStringLiteral("ms-appx:///Assets/Square150x150Logo.scale-100.png") << false;
        QTest::newRow("bare path is no URL") << QStringLiteral("/tmp/cover.png") << false;
        QTest::newRow("empty shows none") << QString() << false;
    }
    void onlyAddressesOtherProcessesCanOpenAreShown()
    {
        QFETCH(QString, art);
        QFETCH(bool, shown);
        show(Status::Playing, QStringLiteral("u"), QStringLiteral("A"), QStringLiteral("T"), art);
        // Looks at the map inside the process first, then at what a client gets. A refused address
        // has to be left out altogether, not sent as an empty string.
        QCOMPARE(m_controls->metadata().contains(QStringLiteral("mpris:artUrl")), shown);
        // Uses run() because the exit code is part of the check: playerctl fails when asked for a
        // key that the metadata doesn't have.
        const auto answer = Playerctl::run({QStringLiteral("-p"), Player, QStringLiteral("metadata"),
                                            QStringLiteral("mpris:artUrl")});
        QCOMPARE(answer.exitCode == 0, shown);
        if (shown)
            QCOMPARE(answer.output, art);
    }

    // MPRIS has three playback states, so the two that exist only on the app's side have to be
    // mapped to one of them.
    void statusesTheBusKnows_data()
    {
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("closed shows as stopped") << Status::Closed << QStringLiteral("Stopped");
        QTest::newRow("changing shows as stopped") << Status::Changing << QStringLiteral("Stopped");
        QTest::newRow("stopped") << Status::Stopped << QStringLiteral("Stopped");
        QTest::newRow("playing") << Status::Playing << QStringLiteral("Playing");
        QTest::newRow("paused") << Status::Paused << QStringLiteral("Paused");
    }
    void statusesTheBusKnows()
    {
        QFETCH(Status, status);
        QFETCH(QString, text);
        // Only the status is staged; the other values are those published by init().
        m_controls->setPlaybackStatus(status);
        m_controls->update();
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("status")}), text);
    }

    void methodsBecomeButtons_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Status>("status");
        QTest::addColumn<Button>("button");
        // The status in each row is the one published before the command is sent. It decides the
        // result of play-pause, which pauses while playing and plays when paused or stopped.
        QTest::newRow("play") << QStringLiteral("play") << Status::Stopped << Button::Play;
        QTest::newRow("pause") << QStringLiteral("pause") << Status::Playing << Button::Pause;
        QTest::newRow("stop") << QStringLiteral("stop") << Status::Playing << Button::Stop;
        QTest::newRow("next") << QStringLiteral("next") << Status::Playing << Button::Next;
        QTest::newRow("previous") << QStringLiteral("previous") << Status::Playing << Button::Previous;
        QTest::newRow("play-pause while playing pauses") << QStringLiteral("play-pause") << Status::Playing
                                                         << Button::Pause;
        QTest::newRow("play-pause while paused plays") << QStringLiteral("play-pause") << Status::Paused
                                                       << Button::Play;
        QTest::newRow("play-pause while stopped plays") << QStringLiteral("play-pause") << Status::Stopped
                                                        << Button::Play;
    }
    void methodsBecomeButtons()
    {
        QFETCH(QString, command);
        QFETCH(Status, status);
        QFETCH(Button, button);
        m_controls->setPlaybackStatus(status);
        // Has to come before the command, as play-pause is turned into a button according to the
        // current status.
        m_controls->update();
        // playerctl prints nothing when a command succeeds, so the expected answer is empty.
        QCOMPARE(Playerctl::ask(Player, {command}), QString());
        // Comparing the whole list also catches a button that is reported twice or comes with
        // another.
        QCOMPARE(m_pressed, QList<Button>{button});
    }

    // A handler that throws leaves the bus call answered and the controls working.
    void throwingHandlerIsContained()
    {
        // Added beside the recording handler from initTestCase(), which stays subscribed.
        auto throwing = m_controls->ButtonPressed.subscribe([](Button) { throw std::runtime_error("handler broke"); });
        // Has to be set up before the command that causes the warning; the test also fails if the
        // warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("a button handler failed - handler broke"));
        // An exit code of 0 shows that the caller got a normal reply although a handler threw.
        QCOMPARE(Playerctl::run({QStringLiteral("-p"), Player, QStringLiteral("next")}).exitCode, 0);
        throwing.reset();
        // The recording handler may have noted the first press, so the list is emptied to count
        // the second one alone.
        m_pressed.clear();
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("next")}), QString());
        QCOMPARE(m_pressed, QList<Button>{Button::Next});
    }

    void updateEmitsOnePropertiesChanged()
    {
        MprisListener listener(m_bus.address(), MediaControls::ServiceName);
        m_controls->setPlaybackStatus(Status::Playing);
        m_controls->setTrackUid(QStringLiteral("s"));
        m_controls->setTitle(QStringLiteral("One"));
        m_controls->setArtist(QStringLiteral("Two"));
        // init() left both directions enabled, so this is a real change, while CanGoPrevious keeps
        // its value and has to be missing from the signal.
        m_controls->setNextEnabled(false);
        m_controls->update();
        // The signal arrives through the event loop, so the check is repeated until it is there or
        // the time is up. Five setters and one update() have to give one signal.
        QTRY_COMPARE(listener.changes.size(), 1);
        const QVariantMap changed = listener.changes.first();
        QCOMPARE(changed.value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
        QCOMPARE(listener.changedTitle(0), QStringLiteral("One"));
        QCOMPARE(changed.value(QStringLiteral("CanGoNext")).toBool(), false);
        QVERIFY(!changed.contains(QStringLiteral("CanGoPrevious")));

        // Nothing new: no signal.
        m_controls->update();
        // A signal that should not come can't be waited for, so the count is read again only after
        // the listener has synced.
        listener.sync();
        listener.sync();
        QCOMPARE(listener.changes.size(), 1);
    }

    void rootInterfaceSaysWhatTheAppOffers()
    {
        MprisListener client(m_bus.address(), MediaControls::ServiceName);
        const QString root = QStringLiteral("org.mpris.MediaPlayer2");
        QCOMPARE(client.property(root, QStringLiteral("Identity")).toString(), QStringLiteral("Corvane Ostrel"));
        // No raise hook is set at this point, so the app offers neither quitting nor raising.
        QCOMPARE(client.property(root, QStringLiteral("CanQuit")), QVariant(false));
        QCOMPARE(client.property(root, QStringLiteral("CanRaise")), QVariant(false));
        QCOMPARE(client.property(root, QStringLiteral("HasTrackList")), QVariant(false));
        // Empty lists tell clients that there is nothing they could ask the player to open.
        QCOMPARE(client.property(root, QStringLiteral("SupportedUriSchemes")).toStringList(), QStringList());
        QCOMPARE(client.property(root, QStringLiteral("SupportedMimeTypes")).toStringList(), QStringList());
        const QString player = QStringLiteral("org.mpris.MediaPlayer2.Player");
        QCOMPARE(client.property(player, QStringLiteral("CanControl")), QVariant(true));
        QCOMPARE(client.property(player, QStringLiteral("CanPlay")), QVariant(true));
        QCOMPARE(client.property(player, QStringLiteral("CanPause")), QVariant(true));
        QCOMPARE(client.property(player, QStringLiteral("CanSeek")), QVariant(false));
    }

    // The app's window is raised through the hook it set; without one there is nothing to raise.
    void raiseReachesTheAppsHook()
    {
        MprisListener client(m_bus.address(), MediaControls::ServiceName);
        const QString root = QStringLiteral("org.mpris.MediaPlayer2");
        int raised = 0;
        // The hook is set for the class, not for one object, and it refers to a local counter, so
        // it has to be removed before this function returns.
        MediaControls::setRaiseHook([&raised] { ++raised; });
        // The answer follows the hook at once, without a call to update().
        QCOMPARE(client.property(root, QStringLiteral("CanRaise")), QVariant(true));
        QVERIFY(client.call(root, QStringLiteral("Raise")));
        QCOMPARE(raised, 1);
        // Asking twice shows that the hook stays in place after its first use.
        QVERIFY(client.call(root, QStringLiteral("Raise")));
        QCOMPARE(raised, 2);
        // No media button comes of it.
        QVERIFY(m_pressed.isEmpty());

        // An empty function removes the hook. Raise is still answered then, but the counter stays
        // at 2.
        MediaControls::setRaiseHook({});
        QCOMPARE(client.property(root, QStringLiteral("CanRaise")), QVariant(false));
        QVERIFY(client.call(root, QStringLiteral("Raise")));
        QCOMPARE(raised, 2);
    }

    // A hook that throws is logged; the client still gets its answer and the controls go on.
    void throwingRaiseHookIsContained()
    {
        MprisListener client(m_bus.address(), MediaControls::ServiceName);
        const QString root = QStringLiteral("org.mpris.MediaPlayer2");
        MediaControls::setRaiseHook([] { throw std::runtime_error("no window"); });
        // Announced before the call, since the warning is logged while Raise is being handled.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("raising the window failed - no window"));
        QVERIFY(client.call(root, QStringLiteral("Raise")));
        // Removed here so that the throwing hook doesn't stay behind for later tests.
        MediaControls::setRaiseHook({});
        // An ordinary command afterwards shows that the controls still take calls and report
        // buttons.
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("next")}), QString());
        QCOMPARE(m_pressed, QList<Button>{Button::Next});
    }

    // While another process holds the name, the controls take the per-process one, which
    // playerctl still finds under the player's name.
    void takenNameGivesTheInstanceName()
    {
        // Destroying the controls gives up their name, without which the registration below could
        // not succeed. The subscription goes before them, as in cleanupTestCase().
        m_onPress.reset();
        m_controls.reset();
        // A second connection counts as another owner on the bus, so one process is enough to play
        // both sides.
        QDBusConnection other = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("other"));
        QVERIFY(other.registerService(MediaControls::ServiceName));
        // The new object has no handler for buttons, so m_pressed stays empty from here on. Qt
        // Test runs the slots in the order they are declared; a test that needs presses belongs
        // above this one.
        m_controls = std::make_unique<MediaControls>();
        QVERIFY(m_controls->registerOnBus());
        // For process id 4711 the name ends in ".instance4711", which keeps several running copies
        // apart.
        QCOMPARE(m_controls->busName(), MediaControls::ServiceName + QStringLiteral(".instance")
                                            + QString::number(QCoreApplication::applicationPid()));
        m_controls->setPlaybackStatus(Status::Paused);
        m_controls->update();
        QCOMPARE(Playerctl::ask(Player, {QStringLiteral("status")}), QStringLiteral("Paused"));
        // Qt forgets the connection's name here; the connection itself closes when `other`, the
        // remaining reference, goes out of scope.
        QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    }
};

CORVANE_TEST_MAIN(TestMediaControls)
#include "tst_MediaControls.moc"
