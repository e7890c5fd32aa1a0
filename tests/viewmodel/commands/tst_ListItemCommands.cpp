/*
 * Checks what the item commands do with different kinds of parameter: start or stop playback, ask
 * for a page, open it, or ignore the value. A table row names a command and a parameter kind in
 * words; parameterOf builds the value, and the command is looked up as a property and called by
 * method name. The effects are read from three records: the playback double's calls, the rig's
 * page calls and the frame's calls. init builds a new rig and hands the double to the controller
 * before activating it. Further tests cover answers without a fitting page, failing operations and
 * a missing playback module.
 */
#include "tests/helpers/NavigationTestRig.h"
#include "tests/helpers/PageAnswers.h"
#include "tests/helpers/RecordingPlaybackCommands.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Local/BroadcastLocalListItem.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/BroadcastHomeGroupStructure.h"
#include "viewmodel/commands/CommandControllerModule.h"

#include <QTest>

using namespace Corvane;
using Common::ShadowPlayerState;
using ViewModel::NavigationTuple;

// Set during static initialisation, so the temporary home is in place before the test object and
// its rig exist. It is kept for that effect; the value itself is not read below.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

using Item = std::shared_ptr<Types::Base::BroadcastBaseItem>;

// Builds a station in one of three shapes: with a stream in the given player state, with a stream
// whose status is removed (nullopt), or with no stream set here. In the last shape the state
// argument has no effect.
Item stationItem(std::optional<ShadowPlayerState> state, bool withStream = true)
{
    auto item = std::make_shared<Types::Radio::BroadcastRadioListItem>();
    if (withStream) {
        item->stream = std::make_shared<Types::Radio::BroadcastRadioStream>();
        // Differs on purpose from the "s1" that the footer navigation answers, so a recorded call
        // shows whether the item's own stream or the answered station was used.
        item->stream->streamUID = QStringLiteral("s9");
        // A new stream already has a status to write to, so the case without one has to remove it
        // explicitly.
        if (state)
            item->stream->Status()->setPlayerStateIndex(*state);
        else
            item->stream->setStatus(nullptr);
    }
    return item;
}

// Returns the base pointer whatever the kind. The type text set here comes back as the last word
// of the recorded play and pause calls, for example "ContextPlayPauseButtonClick podcast".
template <typename Kind> Item typed(const QString& type)
{
    auto item = std::make_shared<Kind>();
    item->TYPE = type;
    return item;
}

// The parameters the templates hand over, and some they never should.
QVariant parameterOf(const QString& kind)
{
    // QVariant remembers the exact type it was given. Taking an Item here converts pointers to
    // derived types first, so the variant holds the shared base pointer and not, say, a pointer to
    // a radio list item.
    const auto wrap = [](Item item) { return QVariant::fromValue(std::move(item)); };
    if (kind == u"station stopped")
        return wrap(stationItem(ShadowPlayerState::STOPPED));
    if (kind == u"station paused")
        return wrap(stationItem(ShadowPlayerState::PAUSED));
    if (kind == u"station connecting")
        return wrap(stationItem(ShadowPlayerState::CONNECTING));
    if (kind == u"station buffering")
        return wrap(stationItem(ShadowPlayerState::BUFFERING));
    if (kind == u"station playing")
        return wrap(stationItem(ShadowPlayerState::PLAYING));
    if (kind == u"station without status")
        return wrap(stationItem(std::nullopt));
    if (kind == u"station without stream")
        return wrap(stationItem(ShadowPlayerState::STOPPED, false));
    if (kind == u"podcast")
        return wrap(typed<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>(QStringLiteral("podcast")));
    if (kind == u"episode")
        return wrap(typed<Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>(QStringLiteral("episode")));
    if (kind == u"saved file")
        return wrap(typed<Types::Local::BroadcastLocalListItem>(QStringLiteral("local")));
    if (kind == u"saved item without file") {
        auto item = std::make_shared<Types::Local::BroadcastLocalListItem>();
        // The list item comes with a file of its own, so it has to be taken away for this case.
        item->file = nullptr;
        return wrap(item);
    }
    if (kind == u"label")
        return wrap(typed<Types::Base::BroadcastLabelItem>(QStringLiteral("label")));
    // A variant of the item type that holds a null pointer. This is a different case from the
    // invalid variant returned at the end.
    if (kind == u"empty item")
        return wrap(nullptr);
    if (kind == u"group") {
        // The group is wrapped under its own type, not as an item. Its header is a label, which
        // the radio navigation accepts when given alone, so a row that ignores the group shows
        // that the header is not looked up.
        auto group = std::make_shared<ViewModel::BroadcastHomeGroupStructure>();
        group->HeaderItem = typed<Types::Base::BroadcastLabelItem>(QStringLiteral("label"));
        return QVariant::fromValue(group);
    }
    if (kind == u"text")
        return QStringLiteral("PlayPause");
    if (kind == u"number")
        return 3;
    // Words without a branch above, such as "nothing", give an invalid variant. The word in a new
    // row must therefore match its branch exactly.
    return QVariant();
}

} // namespace

class TestListItemCommands : public QObject {
    Q_OBJECT

    Tests::FakeCatalogueServer m_server;
    // Held by pointer so that init can replace it and cleanup can drop it around each test.
    std::unique_ptr<Tests::NavigationTestRig> m_rig;
    // The controller is given the address of this member. init assigns a new value in place, so
    // the address stays the same, and cleanup drops the rig while the member is still alive.
    Tests::RecordingPlaybackCommands m_playback;

    ViewModel::CommandControllerModule& commands() const { return *m_rig->vm->CommandsController(); }

    // Gives null when the property does not exist or holds no object, so a misspelt name in a row
    // is caught by the check in the execute test.
    QObject* command(const char* property) const { return commands().property(property).value<QObject*>(); }

    // Calls by name, as the controller's users know the command just as a QObject. A failing
    // QVERIFY leaves this helper alone; the calling test goes on to its own comparisons.
    static void execute(QObject* command, const QVariant& parameter)
    {
        QVERIFY(QMetaObject::invokeMethod(command, "Execute", Q_ARG(QVariant, parameter)));
    }

private Q_SLOTS:
    // The server is started once and shared by the tests; if it fails to start, Qt Test does not
    // run them.
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        m_rig = std::make_unique<Tests::NavigationTestRig>(m_server);
        // Clears the recorded calls and the throwing flag that a former test may have set.
        m_playback = Tests::RecordingPlaybackCommands();
        Tests::answerWithSinglePages(*m_rig);
        // The double is handed over before activation. withoutPlaybackModule repeats this same
        // pair of calls to take it away again.
        commands().SetPlaybackCommands(&m_playback);
        commands().ActivateModule(*m_rig->vm);
    }

    void cleanup() { m_rig.reset(); }

    // The columns are the command property, the word for parameterOf, and the expected records of
    // playback, pages and frame. An empty list means that nothing may be recorded there.
    void execute_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QStringList>("playback");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("frame");
        const QStringList none;
        const QString radio = QStringLiteral("playbackRadioItemCommand");
        // Starting goes through a page request: the item carries "s9", the footer navigation is
        // asked, and the play call names the answered station "s1". The frame stays untouched,
        // because the answer goes to the footer.
        QTest::newRow("a stopped station starts with the station the footer navigation answers")
            << radio << "station stopped" << QStringList{"ContextPlayClick s1"}
            << QStringList{"radio#1 ItemNavigation footer"} << none;
        QTest::newRow("a paused station starts the same way")
            << radio << "station paused" << QStringList{"ContextPlayClick s1"}
            << QStringList{"radio#1 ItemNavigation footer"} << none;
        // Stopping needs no page. The call names the item's own stream "s9" and the list of page
        // calls stays empty.
        QTest::newRow("a connecting station stops with its own stream")
            << radio << "station connecting" << QStringList{"ContextStopClick s9"} << none << none;
        QTest::newRow("a buffering station stops")
            << radio << "station buffering" << QStringList{"ContextStopClick s9"} << none << none;
        QTest::newRow("a playing station stops")
            << radio << "station playing" << QStringList{"ContextStopClick s9"} << none << none;
        // Without a status there is no state to choose between starting and stopping, so neither
        // happens.
        QTest::newRow("a station without status does nothing")
            << radio << "station without status" << none << none << none;
        QTest::newRow("a station without stream does nothing")
            << radio << "station without stream" << none << none << none;
        // Values of the wrong kind are dropped inside Execute, not by CanExecute, which the test
        // expects to be true for these rows too.
        QTest::newRow("the station play button ignores a podcast") << radio << "podcast" << none << none << none;
        QTest::newRow("the station play button ignores a text") << radio << "text" << none << none << none;

        const QString radioList = QStringLiteral("navigationRadioListCommand");
        // A plain label is enough here, since the navigation takes the base item and does not
        // insist on a radio item.
        QTest::newRow("a radio item opens the station page")
            << radioList << "label" << none << QStringList{"radio#1 ItemNavigation radio"}
            << QStringList{"Navigate SingleRadioPage"};
        QTest::newRow("a radio item navigation ignores a group") << radioList << "group" << none << none << none;
        QTest::newRow("a radio item navigation ignores an empty item")
            << radioList << "empty item" << none << none << none;
        const QString podcastList = QStringLiteral("navigationPodcastListCommand");
        QTest::newRow("a podcast item opens the episode page")
            << podcastList << "label" << none << QStringList{"podcast#1 ItemNavigation podcast"}
            << QStringList{"Navigate EpisodePage"};
        QTest::newRow("a podcast item navigation ignores a number") << podcastList << "number" << none << none << none;

        const QString podcastPlay = QStringLiteral("playbackPodcastItemCommand");
        // Podcast, episode and saved file end in the same recorded call; its last word tells which
        // kind of item arrived. The rows after it cross the kinds to show that a command accepts
        // its own kind and not its neighbour's.
        QTest::newRow("a podcast plays or pauses")
            << podcastPlay << "podcast" << QStringList{"ContextPlayPauseButtonClick podcast"} << none << none;
        QTest::newRow("the podcast play button ignores an episode") << podcastPlay << "episode" << none << none << none;
        const QString episodePlay = QStringLiteral("playbackEpisodeItemCommand");
        QTest::newRow("an episode plays or pauses")
            << episodePlay << "episode" << QStringList{"ContextPlayPauseButtonClick episode"} << none << none;
        QTest::newRow("the episode play button ignores a podcast") << episodePlay << "podcast" << none << none << none;
        QTest::newRow("the episode play button ignores nothing given")
            << episodePlay << "nothing" << none << none << none;
        const QString localPlay = QStringLiteral("playbackLocalItemCommand");
        QTest::newRow("a saved file plays or pauses")
            << localPlay << "saved file" << QStringList{"ContextPlayPauseButtonClick local"} << none << none;
        QTest::newRow("a saved item without file does nothing")
            << localPlay << "saved item without file" << none << none << none;
        const QString localList = QStringLiteral("navigationLocalListCommand");
        // Two steps in order: the record page is asked for the item, then the frame opens the page
        // from the answer.
        QTest::newRow("a saved file opens its page")
            << localList << "saved file" << none << QStringList{"record#1 LocalItemFastPlayNavigation"}
            << QStringList{"Navigate SingleLocalPage"};
        QTest::newRow("the saved file navigation ignores a text") << localList << "text" << none << none << none;
        const QString download = QStringLiteral("downloadingEpisodeItemCommand");
        QTest::newRow("the download cancel ignores what is no download")
            << download << "episode" << none << none << none;
    }
    void execute()
    {
        QFETCH(QString, property);
        QFETCH(QString, parameter);
        QFETCH(QStringList, playback);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, frame);
        // The temporary byte array lives until the end of the full expression, so the character
        // pointer stays valid during the lookup.
        QObject* target = command(property.toLatin1().constData());
        QVERIFY(target);
        bool canExecute = false;
        // The parameter is built twice, so CanExecute and Execute receive separate objects.
        QVERIFY(QMetaObject::invokeMethod(target, "CanExecute", Q_RETURN_ARG(bool, canExecute),
                                          Q_ARG(QVariant, parameterOf(parameter))));
        QVERIFY(canExecute);
        execute(target, parameterOf(parameter));
        // The effects may arrive after Execute has returned. The comparison keeps the event loop
        // running until the lists match or the time is up.
        QTRY_COMPARE(m_playback.calls, playback);
        QTRY_COMPARE(m_rig->calls(), pages);
        QTRY_COMPARE(m_rig->frame.calls, frame);
    }

    // A list answer or another page kind opens nothing and starts nothing.
    void answersWithoutThePageDoNothing()
    {
        // The answer carries a list view and no single page. The same object serves both the radio
        // and the record navigation.
        auto list = std::make_shared<Types::Base::BroadcastAnswer>();
        list->BroadcastListViewAnswer = std::make_shared<Types::Radio::BroadcastRadioListView>();
        m_rig->radio().navigationResult = NavigationTuple{m_rig->vm.get(), list, {}};
        m_rig->record().navigationResult = NavigationTuple{m_rig->vm.get(), list, {}};
        execute(command("navigationRadioListCommand"), parameterOf(QStringLiteral("label")));
        execute(command("playbackRadioItemCommand"), parameterOf(QStringLiteral("station stopped")));
        execute(command("navigationLocalListCommand"), parameterOf(QStringLiteral("saved file")));
        // The requests are still made, one for each command; what is dropped is the step that
        // follows the answer.
        QTRY_COMPARE(m_rig->calls(),
                     (QStringList{"radio#1 ItemNavigation radio", "radio#1 ItemNavigation footer",
                                  "record#1 LocalItemFastPlayNavigation"}));
        QVERIFY(m_playback.calls.isEmpty());
        QVERIFY(m_rig->frame.calls.isEmpty());
    }

    // A failing operation is logged by the command's watch; the app goes on.
    void failuresDoNotReachTheCaller()
    {
        m_playback.throwing = true;
        m_rig->radio().failNavigation = true;
        execute(command("playbackPodcastItemCommand"), parameterOf(QStringLiteral("podcast")));
        execute(command("playbackRadioItemCommand"), parameterOf(QStringLiteral("station playing")));
        execute(command("navigationRadioListCommand"), parameterOf(QStringLiteral("label")));
        // Both calls are on record although they throw, so the double notes a call before it
        // fails.
        QTRY_COMPARE(m_playback.calls, (QStringList{"ContextPlayPauseButtonClick podcast", "ContextStopClick s9"}));
        // One entry is enough proof for two commands: the playing station is stopped without a
        // page request, so the request comes from the list navigation alone.
        QTRY_COMPARE(m_rig->calls(), QStringList{"radio#1 ItemNavigation radio"});
        QVERIFY(m_rig->frame.calls.isEmpty());
    }

    // Without the playback module the playback commands cannot execute; the others can.
    void withoutPlaybackModule()
    {
        // init has already activated the commands with the double, so the module is activated
        // again to take over the null pointer.
        commands().SetPlaybackCommands(nullptr);
        commands().ActivateModule(*m_rig->vm);
        QVERIFY(!commands().PlaybackRadioItemCommand()->CanExecute({}));
        QVERIFY(!commands().PlaybackEpisodeItemCommand()->CanExecute({}));
        QVERIFY(commands().NavigationRadioListCommand()->CanExecute({}));
        // Calls Execute although CanExecute says no: the command must hold back by itself and not
        // rely on its caller to ask first.
        execute(command("playbackEpisodeItemCommand"), parameterOf(QStringLiteral("episode")));
        QVERIFY(m_playback.calls.isEmpty());
    }
};

// The class with Q_OBJECT is defined in this source file, so the code that moc generates for it is
// included below.
CORVANE_TEST_MAIN(TestListItemCommands)
#include "tst_ListItemCommands.moc"
