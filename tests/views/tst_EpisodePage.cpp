/*
 * Tests the episode page from its static layout and download tables up to the whole page in the
 * shell. Page tests open it through the rig, act by handler call or real input, then wait for the
 * effect in the page, in the shared player or in the requests the test servers received. init
 * prepares the rig, and cleanup stops the player, detaches the video output and ends the rig, in
 * that order. The player and the action locker are singletons that outlive a page, so a test waits
 * for the lock to clear before it taps again. Video cases skip where the movie or OpenGL is
 * missing.
 */
#include "common/ActionLocker.h"
#include "common/files/FolderWorker.h"
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerKeeper.h"
#include "platform/media/VideoSurface.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "tests/views/PodcastShell.h"
#include "tests/views/TestMovie.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "viewmodel/BroadcastItemsModel.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/EpisodeNavigationViewModel.h"
#include "viewmodel/EpisodePageStateModel.h"
#include "viewmodel/GroupsModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/SearchModel.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/modules/playback/VideoElementsBox.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/ViewUnit.h"
#include "views/pages/EpisodeLayout.h"
#include "views/pages/EpisodePage.h"
#include "views/pages/VideoGridContainer.h"
#include "views/shell/Frame.h"
#include "views/shell/MainPage.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Corvane;
using Common::ContentStates;
using Common::ShadowDownloaderState;
using Tests::PodcastShell;
using Tests::QuickHarness;
using Views::EpisodeLayout;
using Views::EpisodePage;
using Views::MainPage;
using ColumnStates = EpisodeLayout::ColumnStates;

// Statics in one file are initialised from top to bottom, so the home is in place before the
// display below starts.
static const QString g_home = Corvane::Tests::useTemporaryHome();
// Before the application: the video item draws through OpenGL, which the offscreen platform
// lacks.
static const Corvane::Tests::XvfbDisplay g_display;

// Lets these enums travel in a QVariant, which the test table needs for addColumn and QFETCH.
Q_DECLARE_METATYPE(Common::ContentStates)
Q_DECLARE_METATYPE(Views::EpisodeLayout::ColumnStates)
Q_DECLARE_METATYPE(Common::ShadowDownloaderState)
Q_DECLARE_METATYPE(Views::EpisodePage::DownloadAction)

// The episode page: its layout from the page size, the download button, a failed load, the
// gestures and the search that hands over to the podcast page.
class TestEpisodePage : public QObject {
    Q_OBJECT

    PodcastShell m_rig;
    // The references below point into m_rig, so it has to stay declared before them.
    Tests::ShellPeers& m_peers = m_rig.peers;
    // Refers to the rig's pointer and not to the harness, so it follows whichever harness the rig
    // holds now and can be tested for null.
    std::unique_ptr<QuickHarness>& m_harness = m_rig.harness;
    // The folder goes away with this object, so as a member it keeps the movie for the whole run.
    QTemporaryDir m_movies;
    // An empty path means there is no movie; useVideoOutput then refuses and the video cases skip.
    QString m_movie;
    // One surface serves the whole run. The containers and the player get raw pointers to it, so
    // it may be released only after both have let go.
    std::unique_ptr<Platform::VideoSurface> m_surface;

    MainPage* main() const { return m_rig.main(); }
    // Null while another kind of page is shown, so a test waits for the page's name before using
    // it after a navigation.
    EpisodePage* episodes() const { return qobject_cast<EpisodePage*>(m_rig.current()); }
    // The unit behind the page's header; its ItemUid tells the tests which episode the page has
    // selected.
    ViewModel::Playback::ViewUnit* header() const;
    ViewModel::Modules::Playback::VideoElementsBox* videoBox() const
    {
        return main()->ViewModelRoot()->PlaybackController()->VideoBox();
    }
    bool episodeInFullWindow() const
    {
        // Asks for the EPISODE location, so a full window belonging to another location does not
        // count.
        return videoBox()->IsFullWindow(ViewModel::Modules::Playback::VideoElementsBox::MediaPlayerLocation::EPISODE);
    }
    // An item of the page wherever it is drawn: the full window's layer leaves the page's tree.
    QQuickItem* pageItem(const char* name) const
    {
        // findChild follows object ownership and not the visual tree, so it still finds an item
        // that is drawn in another layer.
        return episodes()->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    Views::VideoGridContainer* videoContainer() const
    {
        return episodes()->findChild<Views::VideoGridContainer*>(QStringLiteral("videoContainer"));
    }

    // The shared player shows video through the app's output, and the episode server serves
    // the movie. Only for the video cases: without an item the sink fails every source.
    bool useVideoOutput()
    {
        // The checks run from left to right: without a movie the surface is not even opened.
        if (m_movie.isEmpty() || !m_surface->open() || !QuickHarness::openGlMissing().isEmpty())
            return false;
        // Holds until cleanup detaches the surface again.
        m_surface->useWith(&Platform::PlayerKeeper::Instance().Player());
        // Replaces the file behind every episode on the server; cleanup puts the MP3 back.
        m_rig.episodeFiles.setContentFile(m_movie);
        return true;
    }
    QString oneEpisode(const char* uid) const { return PodcastShell::kOneEpisode + QLatin1String(uid); }

    QQuickItem* item(const char* name) const
    {
        // Looks through the harness; for items of the full window's layer use pageItem instead.
        // The result is null when nothing matches, and callers use it without a check.
        return qobject_cast<QQuickItem*>(m_harness->find(QString::fromLatin1(name)));
    }

    // The catalogue's requests whose target holds the text.
    int requestsHolding(const QByteArray& text) const
    {
        // Matches part of the target, so "fn-1" would count a request for "fn-10" as well.
        int count = 0;
        for (const auto& request : m_peers.catalogue.requests())
            count += request.request.target.contains(text) ? 1 : 0;
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The shared player sounds into a sink that keeps the clock.
        QVERIFY(Platform::PlayerKeeper::Instance().setSettings({QByteArrayLiteral("fakesink sync=true")}));
        // Qt Quick takes the graphics API for its scene graph from this setting, so it has to be
        // chosen before the first window is made.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        QVERIFY(m_rig.start());
        QVERIFY(m_movies.isValid());
        // The result is not verified here, so a machine that cannot make the movie still runs the
        // other tests.
        m_movie = Tests::makeTestMovie(m_movies.path(), 8);
        // The app's video output, made before the window as the app does.
        m_surface = std::make_unique<Platform::VideoSurface>();
        Views::VideoGridContainer::SetVideoSurface(m_surface.get());
    }

    void cleanupTestCase()
    {
        // The order matters: containers made later get no surface, the player stops and gives up
        // its sink, and only then is the surface destroyed.
        Views::VideoGridContainer::SetVideoSurface(nullptr);
        Platform::PlayerKeeper::Instance().Player().stop();
        Platform::PlayerKeeper::Instance().Player().setVideoSink(nullptr);
        // Nothing may use the raw pointer handed out in initTestCase after this.
        m_surface.reset();
    }

    void init()
    {
        // Qt Test calls init before every data row too, so no row inherits the state of the one
        // before it.
        m_rig.prepare();
    }

    void cleanup()
    {
        // Tests of the static functions open no shell, so there may be no harness or main page
        // here.
        if (m_harness && main())
            Platform::PlayerKeeper::Instance().Player().stop();
        // Done for every test, with or without video, so that the next one starts with a player
        // that has no picture output.
        m_surface->useWith(nullptr);
        Platform::PlayerKeeper::Instance().Player().setVideoSink(nullptr);
        // A video case may have left the movie as the content of every episode; the audio tests
        // expect the MP3.
        m_rig.episodeFiles.setContentFile(m_rig.episodeMp3());
        // Last, because the check of main() above still needs the shell the test opened.
        QVERIFY(m_rig.end());
    }

    // The rows stand on both sides of each limit. On a desktop the height limits are 500, 620 and
    // 900 and the limit itself belongs to the upper state: 499 gives State25, 500 gives State50.
    void contentStates_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<ContentStates>("content");
        QTest::addColumn<ColumnStates>("column");
        const auto one = ColumnStates::OneColumn;
        const auto two = ColumnStates::TwoColumn;
        QTest::newRow("desktop 499 high: State25") << 1000.0 << 499.0 << false << ContentStates::State25 << two;
        QTest::newRow("desktop 500 high: State50") << 1000.0 << 500.0 << false << ContentStates::State50 << two;
        QTest::newRow("desktop 619 high: State50") << 1000.0 << 619.0 << false << ContentStates::State50 << two;
        QTest::newRow("desktop 620 high: State75") << 1000.0 << 620.0 << false << ContentStates::State75 << two;
        QTest::newRow("desktop 899 high: State75") << 1000.0 << 899.0 << false << ContentStates::State75 << two;
        QTest::newRow("desktop 900 high: State100") << 1000.0 << 900.0 << false << ContentStates::State100 << two;
        // The column count depends on the width alone: the height stays at 900 in this pair while
        // 899 gives one column and 900 gives two.
        QTest::newRow("desktop 899 wide: one column") << 899.0 << 900.0 << false << ContentStates::State100 << one;
        QTest::newRow("desktop 900 wide: two columns") << 900.0 << 900.0 << false << ContentStates::State100 << two;
        // A phone has its own height limits, 480, 600 and 820, so a height of 480 that is State25
        // on a desktop is already State50 here.
        QTest::newRow("phone 479 high: State25") << 400.0 << 479.0 << true << ContentStates::State25 << one;
        QTest::newRow("phone 480 high: State50") << 400.0 << 480.0 << true << ContentStates::State50 << one;
        QTest::newRow("phone 599 high: State50") << 400.0 << 599.0 << true << ContentStates::State50 << one;
        QTest::newRow("phone 600 high: State75") << 400.0 << 600.0 << true << ContentStates::State75 << one;
        QTest::newRow("phone 819 high: State75") << 400.0 << 819.0 << true << ContentStates::State75 << one;
        QTest::newRow("phone 820 high: State100") << 400.0 << 820.0 << true << ContentStates::State100 << one;
        // 1200 is far beyond the desktop's 900, which shows that a phone ignores the width.
        QTest::newRow("phone 1200 wide: still one column") << 1200.0 << 900.0 << true << ContentStates::State100 << one;
    }
    void contentStates()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, phone);
        QFETCH(ContentStates, content);
        QFETCH(ColumnStates, column);
        const auto states = EpisodeLayout::GetPageContentStates(width, height, phone);
        // The result can be empty, so this has to hold before the fields are read.
        QVERIFY(states);
        QCOMPARE(states->content, content);
        QCOMPARE(states->column, column);
    }

    // An empty result means no decision, which differs from State25, the answer for a small but
    // real height.
    void negativeHeightKeepsTheState() { QVERIFY(!EpisodeLayout::GetPageContentStates(1000, -1, false)); }

    void videoSize_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QSize>("video");
        // The height follows a 16:9 picture in whole pixels: 548 x 9 / 16 = 308.25, which gives
        // 308.
        QTest::newRow("1000 x 950, two columns State100: 548 x 308") << 1000.0 << 950.0 << QSize(548, 308);
        // State75 and State50 use a fixed height of 192 and no longer keep the picture's
        // proportions.
        QTest::newRow("1000 x 700, two columns State75: 548 x 192") << 1000.0 << 700.0 << QSize(548, 192);
        QTest::newRow("1000 x 550, two columns State50: 548 x 192") << 1000.0 << 550.0 << QSize(548, 192);
        // 800 x 9 / 16 would be 450, so the cap of 308 applies while the width stays at 800.
        QTest::newRow("800 x 950, one column: the width, height capped at 308") << 800.0 << 950.0 << QSize(800, 308);
        // 500 x 9 / 16 = 281.25 is under the cap, so the scaled height is used, cut to 281.
        QTest::newRow("500 x 950, one column: scaled 500 x 281") << 500.0 << 950.0 << QSize(500, 281);
        QTest::newRow("500 x 550, one column State50: the width by 192") << 500.0 << 550.0 << QSize(500, 192);
        // At 400 high the page is in State25, where the video shrinks to a small square whatever
        // the width.
        QTest::newRow("State25: 60 x 60") << 1000.0 << 400.0 << QSize(60, 60);
    }
    void videoSize()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QSize, video);
        // No row has a negative height, so the result is never empty and can be dereferenced
        // below.
        const auto states = EpisodeLayout::GetPageContentStates(width, height, false);
        QCOMPARE(EpisodeLayout::VideoElementSize(width, *states), video);
    }

    void tileWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<int>("tile");
        // The tile is 36 narrower than the page: 12 of padding on either side and another 12. 400
        // - 36 = 364.
        QTest::newRow("phone portrait 400 x 700, padding 12: 364") << 400.0 << 700.0 << true << 364;
        // Wider than high, so two tiles share the row: (700 - 36) / 2 = 332.
        QTest::newRow("phone landscape 700 x 400: half, 332") << 700.0 << 400.0 << true << 332;
        // Equal sides are not landscape: the tile gets 500 - 36 = 464 and not half of it.
        QTest::newRow("phone square counts as portrait") << 500.0 << 500.0 << true << 464;
        // The skin's width of 316.9 is cut to 316, not rounded up to 317, and the page width plays
        // no part.
        QTest::newRow("desktop keeps the skin's width") << 1200.0 << 800.0 << false << 316;
    }
    void tileWidth()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, phone);
        QFETCH(int, tile);
        QCOMPARE(EpisodeLayout::EpisodeTileWidth(width, height, QMarginsF(12, 12, 12, 12), phone, 316.9), tile);
    }

    void downloadActions_data()
    {
        QTest::addColumn<ShadowDownloaderState>("state");
        QTest::addColumn<EpisodePage::DownloadAction>("action");
        QTest::addColumn<QString>("text");
        const auto start = EpisodePage::DownloadAction::Start;
        const auto cancel = EpisodePage::DownloadAction::Cancel;
        const auto nothing = EpisodePage::DownloadAction::Nothing;
        // The text is empty because an episode that was never downloaded has nothing to report.
        QTest::newRow("INACTIVE starts") << ShadowDownloaderState::INACTIVE << start << QString();
        QTest::newRow("DOWNLOADING cancels") << ShadowDownloaderState::DOWNLOADING << cancel << QStringLiteral("Downloading");
        QTest::newRow("PAUSED cancels") << ShadowDownloaderState::PAUSED << cancel << QStringLiteral("Download paused");
        QTest::newRow("CANCELED starts again") << ShadowDownloaderState::CANCELED << start << QStringLiteral("Download canceled");
        // A finished download is not an end state for the button: another press fetches the
        // episode again.
        QTest::newRow("FINISHED downloads again") << ShadowDownloaderState::FINISHED << start << QStringLiteral("Downloaded");
        QTest::newRow("ERROR starts again") << ShadowDownloaderState::ERROR << start << QStringLiteral("Download failed");
        QTest::newRow("TAGGING does nothing") << ShadowDownloaderState::TAGGING << nothing << QStringLiteral("Tagging");
        // The cast makes a value that is none of the listed states, to reach the fallback of both
        // functions.
        QTest::newRow("an unknown state does nothing") << static_cast<ShadowDownloaderState>(499) << nothing << QString();
    }
    void downloadActions()
    {
        QFETCH(ShadowDownloaderState, state);
        QFETCH(EpisodePage::DownloadAction, action);
        QFETCH(QString, text);
        // Both functions are static, so the table is checked without a page or a server.
        QCOMPARE(EpisodePage::DownloadActionFor(state), action);
        QCOMPARE(EpisodePage::DownloadStateTextFor(state), text);
    }

    // The page's geometry: two columns side by side from 900 wide, one above the other below.
    void columnsOnThePage_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("two");
        QTest::newRow("a wide window: two columns") << 1400 << true;
        QTest::newRow("a narrow window: one column") << 800 << false;
    }
    void columnsOnThePage()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, two);
        QVERIFY(m_rig.openEpisodes(windowWidth, 950));
        // Compares the page's own width with the limit, since it is the page and not the window
        // that is measured for the columns.
        QCOMPARE(episodes()->width() >= 900, two);
        QCOMPARE(episodes()->ColumnState() == ColumnStates::TwoColumn, two);
        const QRectF cover = QuickHarness::sceneRect(item("informalAreaGrid"));
        const QRectF area = QuickHarness::sceneRect(item("episodeAreaGrid"));
        // Retried because the positions settle only after the layout has run; the check of the
        // vertical order that follows relies on that.
        QTRY_COMPARE(area.left() > cover.left(), two);
        // Side by side, the episode area must start above the bottom of the cover area; stacked,
        // it must start at or below it.
        QCOMPARE(area.top() >= cover.bottom(), !two);
        // The cover keeps its size in both layouts.
        QCOMPARE(item("podcastImageContainer")->width(), 200.0);
        // Feeds the page's own states back into the static function, so this tests that the page
        // uses it; the numbers themselves are covered by videoSize.
        const QSize video = EpisodeLayout::VideoElementSize(
            episodes()->width(), {episodes()->ColumnState(), episodes()->ContentState()});
        QCOMPARE(QSize(episodes()->VideoElementWidth(), episodes()->VideoElementHeight()), video);
        QCOMPARE(item("videoContainer")->width(), double(video.width()));
    }

    // The podcast, its episodes and the first episode's detail after the load.
    void loadShowsThePodcast()
    {
        QVERIFY(m_rig.openEpisodes(1280, 900));
        QCOMPARE(episodes()->PodcastName(), QStringLiteral("Field Notes"));
        QCOMPARE(episodes()->SelectedEpisodeName(), QStringLiteral("A walk by the river"));
        // This is the second episode, so its tile proves that the list was filled and not just the
        // selected episode.
        QTRY_VERIFY(m_rig.episodeTile(u"The market at noon"));
        // The load selects the first episode by itself, without a tap.
        QCOMPARE(header()->ItemUid(), QStringLiteral("fn-1"));
    }

    // A tap shows the episode once (the handlers are wired once), after the double-tap wait.
    void tapShowsTheEpisodeOnce()
    {
        QVERIFY(m_rig.openEpisodes(1280, 900));
        QTRY_VERIFY(m_rig.episodeTile(u"The market at noon"));
        // Drops the requests the load made, so the count below belongs to the tap alone.
        m_peers.catalogue.clearRequests();
        QVERIFY(m_rig.tapEpisodeTile(u"The market at noon"));
        QTRY_COMPARE(episodes()->SelectedEpisodeName(), QStringLiteral("The market at noon"));
        // The lock clears once the tap has been handled to its end; counting earlier could miss a
        // second request.
        QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        // Two requests here would mean that the tap handler was connected twice.
        QCOMPARE(m_rig.requestsTo(oneEpisode("fn-2")), 1);
        QCOMPARE(header()->ItemUid(), QStringLiteral("fn-2"));
    }

    // The episode list answered 500: the pane goes, the page stays usable.
    void failedLoadLeavesThePageUsable()
    {
        Tests::HttpTestRoute failed;
        failed.status = 500;
        // The order matters: the old answers go, the rig prepares itself again, and the failing
        // answer for the episode list goes in last so that nothing replaces it.
        m_peers.catalogue.clearAnswers();
        m_rig.prepare();
        m_peers.catalogue.answer(PodcastShell::kEpisodes, failed);
        QVERIFY(m_rig.openPodcasts(1280, 900));
        // Calls the handler with the tile's record, the same value a tap would pass, so the
        // navigation does not hang on pointer timing.
        m_rig.current()->itemsView_Tapped(m_rig.tile(u"Field Notes")->property("record"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(main()->FrameView()->CurrentPageName(), QStringLiteral("episodePage"), 10000);
        // Waits until the failing list has been asked for; otherwise the checks below could pass
        // before the load had begun.
        QTRY_VERIFY_WITH_TIMEOUT(m_rig.requestsTo(PodcastShell::kEpisodes) > 0, 10000);
        QTRY_VERIFY(!main()->ViewModelRoot()->MessageShowing()->IsUiBlocked());
        // The page reaches 300 here when its arrival is over; other tests wait for the same value
        // before they act.
        QTRY_COMPARE(episodes()->TimeoutForDoubleTapped(), 300);
        QVERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        // Leaving through the home button shows that the page still reacts after the failure.
        episodes()->homeButton_Click();
        QTRY_COMPARE(main()->FrameView()->CurrentPageName(), QStringLiteral("podcastPage"));
    }

    // "immediately_start_to_play" is used by one load only.
    void immediateStartIsConsumed()
    {
        QVERIFY(m_rig.openEpisodes(1280, 900));
        // A normal visit leaves the flag off.
        QVERIFY(!episodes()->ImmediatelyStartToPlay());
        auto answer = std::make_shared<Types::Base::BroadcastAnswer>();
        // An empty view is enough, because the test looks at the flag and not at the content.
        answer->BroadcastSingleViewAnswer = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>();
        const ViewModel::NavigationTuple tuple{main()->ViewModelRoot(), answer, EpisodePage::IMMEDIATELY_START_TO_PLAY};
        // This page is in no frame, so the test has to call the arrival and the departure itself,
        // in that order.
        EpisodePage page;
        page.OnNavigatedTo(QVariant::fromValue(tuple));
        QVERIFY(page.ImmediatelyStartToPlay());
        page.OnNavigatingFrom();
        EpisodePage other;
        // The same answer with an ordinary last field: the flag comes from that field and does not
        // survive from the page before.
        other.OnNavigatedTo(QVariant::fromValue(
            ViewModel::NavigationTuple{main()->ViewModelRoot(), answer, QStringLiteral("Episode")}));
        QVERIFY(!other.ImmediatelyStartToPlay());
        other.OnNavigatingFrom();
    }

    // The download button against the catalogue and the episode server: TAGGING asks for
    // nothing, INACTIVE asks for the selected episode's download data and fetches the file.
    void downloadButton()
    {
        QVERIFY(m_rig.openEpisodes(1280, 900));
        m_peers.catalogue.clearRequests();
        // Sets the state by hand, so the button's decision is tested without a running download.
        header()->UnitStatus()->setDownloaderStateIndex(ShadowDownloaderState::TAGGING);
        episodes()->downloadButton_Click();
        // That nothing is sent can only be shown by giving a request time to appear.
        QTest::qWait(300);
        // Searches every target for the episode's uid, so a request of any kind for it would be
        // noticed.
        QCOMPARE(requestsHolding("fn-1"), 0);
        // The same click now meets INACTIVE, so the state alone makes the difference.
        header()->UnitStatus()->setDownloaderStateIndex(ShadowDownloaderState::INACTIVE);
        episodes()->downloadButton_Click();
        QTRY_VERIFY_WITH_TIMEOUT(m_rig.requestsTo(PodcastShell::kPrefix + QStringLiteral("broadcastepisode/fn-1/episode"))
                                     == 1,
                                 10000);
        // The download itself fetches the file from the episode server.
        QTRY_VERIFY_WITH_TIMEOUT(!m_rig.episodeFiles.requests().isEmpty(), 10000);
    }

    // A download from the episode server: the header's state follows the episode's
    // controller and the text beside the button moves through the download to its end.
    void downloadStateFollowsTheDownload()
    {
        QVERIFY(m_rig.openEpisodes(1280, 900));
        // Nothing has been downloaded in this session, so there is no text yet.
        QCOMPARE(episodes()->DownloadStateText(), QString());
        const QDir folder(Common::FolderWorker().GetFolderForPodcastDownloading(QStringLiteral("podcast"),
                                                                                QStringLiteral("individual")));
        // Taken before the click, so that files left by earlier tests can be told from the new
        // one.
        const QStringList before = folder.entryList({QStringLiteral("*.mp3")}, QDir::Files);
        QStringList texts;
        // Connected before the click so that the first state is not missed.
        connect(episodes(), &EpisodePage::downloadStateChanged, this, [&texts, this] {
            const QString text = episodes()->DownloadStateText();
            // The signal may come several times with the same text. Empty texts and direct repeats
            // are dropped, so Downloading, Downloading, Tagging is kept as Downloading, Tagging.
            if (!text.isEmpty() && (texts.isEmpty() || texts.constLast() != text))
                texts << text;
        });
        episodes()->downloadButton_Click();
        QTRY_VERIFY_WITH_TIMEOUT(texts.contains(QStringLiteral("Downloaded")), 20000);
        // Compares the whole list, so a skipped, repeated or swapped state fails as well.
        QCOMPARE(texts, (QStringList{QStringLiteral("Downloading"), QStringLiteral("Tagging"),
                                     QStringLiteral("Downloaded")}));
        // The label is bound to the property and may follow a moment later.
        QTRY_COMPARE(item("downloadStateText")->property("text").toString(), episodes()->DownloadStateText());
        // The episode's file is new in the podcasts folder under its final name: the whole MP3
        // and its tag (an earlier case's download of the episode may end beside it).
        QStringList added = folder.entryList({QStringLiteral("*.mp3")}, QDir::Files);
        for (const QString& name : before)
            added.removeAll(name);
        // Without this an empty list would pass the loop below unnoticed.
        QVERIFY(!added.isEmpty());
        // The file must be larger than the served MP3, not just as large, since the tag adds to
        // it.
        for (const QString& name : added)
            QVERIFY2(QFileInfo(folder.filePath(name)).size() > QFileInfo(m_rig.episodeMp3()).size(), qPrintable(name));
    }

    void downloadWithoutASelectionDoesNothing()
    {
        QVERIFY(m_rig.openMain(1280, 900));
        // The tuple carries no answer, so the page opens without a podcast and nothing gets
        // selected.
        main()->FrameView()->Navigate(QStringLiteral("EpisodePage"),
                                      QVariant::fromValue(ViewModel::NavigationTuple{main()->ViewModelRoot(), nullptr, {}}));
        QTRY_COMPARE(main()->FrameView()->CurrentPageName(), QStringLiteral("episodePage"));
        // The arrival has to be over before the requests are cleared, or its own would be counted.
        QTRY_COMPARE(episodes()->TimeoutForDoubleTapped(), 300);
        m_peers.catalogue.clearRequests();
        episodes()->downloadButton_Click();
        QTest::qWait(300);
        // Counts every request to the catalogue, not just those for an episode.
        QCOMPARE(m_peers.catalogue.requests().size(), 0);
    }

    // The search goes to podcasts and hands its hits to the podcast page.
    void searchHandsOverToThePodcastPage()
    {
        QVERIFY(m_rig.openEpisodes(1280, 900));
        auto* search = main()->ViewModelRoot()->SearchQuery();
        // The mark must be off first, so that finding it on later proves that this search set it.
        QVERIFY(!search->IsMoovingFromSingle());
        // Setting the property raises the same change as typing, so the search starts without key
        // events.
        m_harness->find(QStringLiteral("searchTextBox"))->setProperty("text", QStringLiteral("work"));
        QTRY_COMPARE_WITH_TIMEOUT(main()->FrameView()->CurrentPageName(), QStringLiteral("podcastPage"), 10000);
        QVERIFY(search->IsMoovingFromSingle());
        // The hit is there and a podcast that does not match is gone, so the page shows the search
        // result and not its usual list.
        QTRY_VERIFY(m_rig.tile(u"The Workbench"));
        QVERIFY(!m_rig.tile(u"Field Notes"));
    }

    // A search the server answers without a podcast list leaves the page and the hand-over mark.
    void searchWithoutHitsStays()
    {
        QVERIFY(m_rig.openEpisodes(1280, 900));
        // Answers the search with a single podcast's document, which holds no podcast list.
        m_rig.answer(PodcastShell::kSearch, "podcast-field-notes.json");
        m_harness->find(QStringLiteral("searchTextBox"))->setProperty("text", QStringLiteral("zzz"));
        // The request must have been sent, or staying on the page would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(m_rig.requestsTo(PodcastShell::kSearch) == 1, 5000);
        // Leaves time for the answer to be handled, and for a wrong navigation to show.
        QTest::qWait(300);
        QCOMPARE(main()->FrameView()->CurrentPageName(), QStringLiteral("episodePage"));
        QVERIFY(!main()->ViewModelRoot()->SearchQuery()->IsMoovingFromSingle());
    }

    // An episode's detail that comes after the user left touches nothing.
    void answerAfterLeaving()
    {
        QVERIFY(m_rig.openEpisodes(1280, 900));
        QTRY_VERIFY(m_rig.episodeTile(u"The market at noon"));
        Tests::HttpTestRoute slow;
        slow.body = Tests::ShellPeers::fixture("episode-fn-2.json");
        // Long enough to leave the page between the request and its answer.
        slow.delayMs = 400;
        m_peers.catalogue.answer(oneEpisode("fn-2"), slow);
        episodes()->itemsView_Tapped(m_rig.episodeTile(u"The market at noon")->property("record"), QString());
        // The request has to be on its way before the page is left; only then can the answer
        // arrive too late.
        QTRY_VERIFY_WITH_TIMEOUT(m_rig.requestsTo(oneEpisode("fn-2")) > 0, 10000);
        QVERIFY(main()->FrameView()->Navigate(
            QStringLiteral("DashboardPage"),
            QVariant::fromValue(ViewModel::NavigationTuple{main()->ViewModelRoot(), nullptr, {}})));
        // Waits 400 + 500 = 900 ms, so the late answer has surely been sent before the checks.
        QTest::qWait(slow.delayMs + 500);
        QCOMPARE(main()->FrameView()->CurrentPageName(), QStringLiteral("dashboardPage"));
        // The header keeps the first episode: the late detail of fn-2 was not applied.
        QCOMPARE(header()->ItemUid(), QStringLiteral("fn-1"));
    }

    void sliderDrag_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::newRow("a drag while playing pauses, seeks and plays on") << true;
        QTest::newRow("a drag while paused seeks and stays paused") << false;
    }
    // The slider against the shared player on a lame MP3.
    void sliderDrag()
    {
        QFETCH(bool, playing);
        using State = Platform::MediaPlayer::State;
        using std::chrono::milliseconds;
        QVERIFY(m_rig.openEpisodes(1280, 900));
        auto& player = main()->ViewModelRoot()->PlaybackController()->Player()->CurrentPlayer();
        // Gives the player the file directly, so the slider is tested without the catalogue or the
        // episode server.
        QVERIFY(player.setFileSource(m_rig.episodeMp3()));
        player.play();
        // Playback has to run first in both rows; the paused row is then paused from there.
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Playing, 10000);
        if (!playing) {
            player.pause();
            QTRY_COMPARE(player.state(), State::Paused);
        }
        // Values the position updates set are no drag: nothing seeks.
        episodes()->positionSlider_Moved(15.0);
        // A seek to 15 s would put the position beyond this limit.
        QVERIFY(player.position() < milliseconds(10000));

        // Pressing starts the manipulation and pauses the player; in the paused row the player
        // already is, and must stay so.
        episodes()->positionSlider_PressedChanged(true);
        QVERIFY(episodes()->IsManipulationStarted());
        QTRY_COMPARE(player.state(), State::Paused);
        episodes()->positionSlider_Moved(8.0);
        // Two moves in one drag: the last one decides, so the position must end near 12 s and not
        // 8 s.
        episodes()->positionSlider_Moved(12.0);
        // The range leaves room for a seek that lands slightly beside 12 s, yet excludes both the
        // 8 s of the first move and the 15 s tried before the press.
        QTRY_VERIFY(player.position() >= milliseconds(11500) && player.position() < milliseconds(13000));
        episodes()->positionSlider_PressedChanged(false);
        QVERIFY(!episodes()->IsManipulationStarted());
        if (playing) {
            // The release resumes because the drag had interrupted playback.
            QTRY_COMPARE(player.state(), State::Playing);
            // The player was held near 12 s, so passing 12.5 s shows that the clock runs again.
            QTRY_VERIFY(player.position() > milliseconds(12500));
        } else {
            // A wrong resume would need a moment to show.
            QTest::qWait(500);
            QCOMPARE(player.state(), State::Paused);
        }
        player.stop();
    }

    // A tap seeks without pausing.
    void sliderTap()
    {
        using State = Platform::MediaPlayer::State;
        using std::chrono::milliseconds;
        QVERIFY(m_rig.openEpisodes(1280, 900));
        auto& player = main()->ViewModelRoot()->PlaybackController()->Player()->CurrentPlayer();
        QVERIFY(player.setFileSource(m_rig.episodeMp3()));
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Playing, 10000);
        // No press comes first, so this takes the tap's own path and not that of a drag.
        episodes()->positionSlider_Tapped(10.0);
        // Half a second below the target allows for a seek that lands a little early.
        QTRY_VERIFY(player.position() >= milliseconds(9500));
        QCOMPARE(player.state(), State::Playing);
        player.stop();
    }

    // A double tap plays the episode from the file server: the position advances.
    void doubleTapPlays()
    {
        QVERIFY(m_rig.openEpisodes(1280, 900));
        QTRY_VERIFY(m_rig.episodeTile(u"The market at noon"));
        auto& player = main()->ViewModelRoot()->PlaybackController()->Player()->CurrentPlayer();
        // The rectangle is taken once it has stopped moving. The tile is looked up again through
        // the function, since a layout pass may replace it.
        const QRectF tile = m_harness->settledRect([this] { return m_rig.episodeTile(u"The market at noon"); });
        QVERIFY(!tile.isEmpty());
        // A real double click at window coordinates, so the view's own handlers must tell it from
        // two single taps.
        QTest::mouseDClick(&m_harness->view(), Qt::LeftButton, {}, tile.center().toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(player.state() == Platform::MediaPlayer::State::Playing, 15000);
        // Playing is only a state; an advancing position shows that the file really runs.
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > std::chrono::milliseconds(500), 10000);
        QCOMPARE(episodes()->SelectedEpisodeName(), QStringLiteral("The market at noon"));
        QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        player.stop();
    }

    // Opened to play at once, the episode plays; a later layout toggle reloads the list and
    // does not press play again (which would stop it).
    void immediateStartPlaysOnce()
    {
        QVERIFY(m_rig.openPodcasts(1280, 900));
        // Navigates by hand to put the constant into the tuple, as a caller that wants playback at
        // once does.
        main()->FrameView()->Navigate(
            QStringLiteral("EpisodePage"),
            QVariant::fromValue(m_rig.podcastTuple(QStringLiteral("field-notes"), QStringLiteral("Field Notes"),
                                                   EpisodePage::IMMEDIATELY_START_TO_PLAY)));
        auto& player = main()->ViewModelRoot()->PlaybackController()->Player()->CurrentPlayer();
        QTRY_VERIFY_WITH_TIMEOUT(player.state() == Platform::MediaPlayer::State::Playing, 15000);
        // By the time the episode plays the flag is used up, which is what protects the reload
        // below.
        QVERIFY(!episodes()->ImmediatelyStartToPlay());
        // Counted before the toggle, so that one more request proves the reload.
        const int lists = m_rig.requestsTo(PodcastShell::kEpisodes);
        auto* list = m_rig.current()->findChild<QObject*>(QStringLiteral("layoutListToggleButton"));
        // The checked state is flipped first and the signal raised after it, so the handler sees
        // the new state.
        QVERIFY(QMetaObject::invokeMethod(list, "toggle"));
        QVERIFY(QMetaObject::invokeMethod(list, "triggered"));
        QTRY_VERIFY(m_rig.requestsTo(PodcastShell::kEpisodes) > lists);
        QTRY_VERIFY(m_harness->find(QStringLiteral("itemsListView"))->isVisible());
        // A second press of play would stop the player shortly after the reload; this gives it
        // time to show.
        QTest::qWait(500);
        QCOMPARE(player.state(), Platform::MediaPlayer::State::Playing);
        player.stop();
    }

    // Below 548 wide the podcast page opens with the field expanded and the carried text
    // searches nothing.
    void narrowHandOverSkipsTheFirstChange()
    {
        QVERIFY(m_rig.openEpisodes(500, 900));
        // The narrow layout keeps the search field closed, so it is opened before the text is set.
        episodes()->searchButton_Click();
        m_harness->find(QStringLiteral("searchTextBox"))->setProperty("text", QStringLiteral("work"));
        QTRY_COMPARE_WITH_TIMEOUT(main()->FrameView()->CurrentPageName(), QStringLiteral("podcastPage"), 10000);
        QTRY_VERIFY(m_rig.current()->SearchExpanded());
        // Counted after the hand-over, whose own search must not be mixed with what follows.
        const int searches = m_rig.requestsTo(PodcastShell::kSearch);
        // The first change on the new page is the one to be skipped; it uses up the mark and
        // starts no wait.
        m_harness->find(QStringLiteral("searchTextBox"))->setProperty("text", QStringLiteral("works"));
        QVERIFY(!main()->ViewModelRoot()->SearchQuery()->IsMoovingFromSingle());
        QVERIFY(!m_rig.current()->SearchPending());
        // Longer than the search delay, so a search that was wrongly scheduled would have been
        // sent by now.
        QTest::qWait(Views::BrowsePageFrame::SEARCH_WAIT_MS + 300);
        QCOMPARE(m_rig.requestsTo(PodcastShell::kSearch), searches);
    }

    void twoEpisodesOfThePlayingPodcast_data()
    {
        QTest::addColumn<bool>("podcastView");
        QTest::newRow("the server answers the podcast's view") << true;
        QTest::newRow("without the podcast's view the episode's own podcast counts") << false;
    }
    // While an episode plays, selecting another episode of its podcast shows both: the selected
    // one and, in its own area, the playing one; selecting the playing one shows one view again.
    void twoEpisodesOfThePlayingPodcast()
    {
        QFETCH(bool, podcastView);
        // The second row leaves this request without its answer, so the page must manage with what
        // the episode itself carries.
        if (podcastView)
            m_rig.answer(PodcastShell::kHome + QStringLiteral("OnePodcast/field-notes"), "podcast-field-notes.json");
        QVERIFY(m_rig.openEpisodes(1280, 900));
        QTRY_VERIFY(m_rig.episodeTile(u"The market at noon"));
        auto& player = main()->ViewModelRoot()->PlaybackController()->Player()->CurrentPlayer();
        episodes()->itemsView_DoubleTapped(m_rig.episodeTile(u"The market at noon")->property("record"));
        QTRY_VERIFY_WITH_TIMEOUT(player.state() == Platform::MediaPlayer::State::Playing, 15000);
        QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        auto* playing = main()->ViewModelRoot()->PlaybackController()->States()->PlayingUnit();
        QCOMPARE(playing->ItemUid(), QStringLiteral("fn-2"));
        // Comes from the episode in the second row, so the podcast is known even without its view.
        QCOMPARE(playing->AdditionalUid(), QStringLiteral("field-notes"));
        // The view is asked for once in both rows; only the answer differs.
        QCOMPARE(m_rig.requestsTo(PodcastShell::kHome + QStringLiteral("OnePodcast/field-notes")), 1);
        // The podcast's name comes from its view, so it stays empty when the server has none.
        QCOMPARE(playing->UnitDetail1(), podcastView ? QStringLiteral("Field Notes") : QString());
        // The selected episode is the playing one, so a second area would show the same name
        // twice.
        QVERIFY(!item("playedEpisodeNameAreaGrid")->isVisible());

        episodes()->itemsView_Tapped(m_rig.episodeTile(u"A walk by the river")->property("record"), QString());
        QTRY_COMPARE(episodes()->SelectedEpisodeName(), QStringLiteral("A walk by the river"));
        // Now the two differ, and the playing episode moves to its own area while the selected one
        // keeps the main one.
        QTRY_VERIFY(item("playedEpisodeNameAreaGrid")->isVisible());
        QCOMPARE(item("playedEpisodeName")->property("text").toString(), QStringLiteral("The market at noon"));
        QVERIFY(item("selectedEpisodeNameAreaGrid")->isVisible());

        // A tap during the lock would be refused, so the next one waits for it to clear.
        QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        episodes()->itemsView_Tapped(m_rig.episodeTile(u"The market at noon")->property("record"), QString());
        QTRY_COMPARE(episodes()->SelectedEpisodeName(), QStringLiteral("The market at noon"));
        QTRY_VERIFY(!item("playedEpisodeNameAreaGrid")->isVisible());
    }

    void playedAreaSelectsThePlayingEpisode_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("in the list") << true << 1280 << 900;
        QTest::newRow("in the tiles") << false << 1280 << 900;
        // A small window, so that the second tile starts below the visible part and scrolling is
        // really needed.
        QTest::newRow("in the tiles, scrolled down to the playing tile") << false << 500 << 600;
    }
    // With another episode playing, the played episode's area selects the playing episode in
    // the layout in use, and brings it into view.
    void playedAreaSelectsThePlayingEpisode()
    {
        QFETCH(bool, list);
        QFETCH(int, width);
        QFETCH(int, height);
        QVERIFY(m_rig.openEpisodes(width, height));
        if (list) {
            auto* toggle = m_rig.current()->findChild<QObject*>(QStringLiteral("layoutListToggleButton"));
            // The page opens with tiles, so the list row has to switch the layout first.
            QVERIFY(QMetaObject::invokeMethod(toggle, "toggle"));
            QVERIFY(QMetaObject::invokeMethod(toggle, "triggered"));
        }
        auto* view = m_harness->find(list ? QStringLiteral("itemsListView") : QStringLiteral("itemsGridView"));
        QTRY_VERIFY(view->isVisible());
        // The count is that of the model; the items themselves are made later and are awaited
        // separately below.
        QTRY_COMPARE(view->property("count").toInt(), 2);
        const QString rows = list ? QStringLiteral("episodeListRow") : QStringLiteral("episodeTile");
        QTRY_COMPARE(m_harness->findAll(rows).size(), 2);
        // Plays the second episode, so the index to come back to is 1.
        episodes()->itemsView_DoubleTapped(m_harness->findAll(rows).at(1)->property("record"));
        auto& player = main()->ViewModelRoot()->PlaybackController()->Player()->CurrentPlayer();
        QTRY_VERIFY_WITH_TIMEOUT(player.state() == Platform::MediaPlayer::State::Playing, 15000);
        QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        episodes()->itemsView_Tapped(m_harness->findAll(rows).at(0)->property("record"), QString());
        QTRY_COMPARE(episodes()->SelectedEpisodeName(), QStringLiteral("A walk by the river"));
        // Puts the view back to the first item and the page to its top, so that only the tap on
        // the played area can bring index 1 and its row back.
        view->setProperty("currentIndex", 0);
        auto* scroller = item("mainScrollView");
        scroller->setProperty("contentY", 0);
        episodes()->playedEpisodeArea_Tapped();
        QTRY_COMPARE(view->property("currentIndex").toInt(), 1);
        QQuickItem* playingRow = m_harness->findAll(rows).at(1);
        if (!list) {
            QVERIFY(playingRow->property("selected").toBool());
            QVERIFY(!m_harness->findAll(rows).at(0)->property("selected").toBool());
        }
        // The selected row lies inside the scroller's visible part.
        const QRectF shown = QuickHarness::sceneRect(scroller);
        const QRectF row = QuickHarness::sceneRect(playingRow);
        // Half a pixel of slack on either edge covers fractional positions.
        QVERIFY2(row.top() >= shown.top() - 0.5 && row.bottom() <= shown.bottom() + 0.5,
                 qPrintable(QStringLiteral("row %1..%2 outside %3..%4")
                                .arg(row.top()).arg(row.bottom()).arg(shown.top()).arg(shown.bottom())));
        player.stop();
    }

    void thousandEpisodesMakeOnlyTheItemsInView_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("items");
        QTest::newRow("tiles") << QStringLiteral("SpacedTiles") << QStringLiteral("itemsGridView")
                               << QStringLiteral("episodeTile");
        QTest::newRow("list") << QStringLiteral("List") << QStringLiteral("itemsListView")
                              << QStringLiteral("episodeListRow");
    }
    // A podcast of 1,000 episodes, in either layout: the view counts them all but makes only
    // the tiles or rows in view and a little beyond; selecting the last one scrolls the page to
    // it, makes it and marks it, and a tap on one made after scrolling shows that episode.
    void thousandEpisodesMakeOnlyTheItemsInView()
    {
        QFETCH(QString, layout);
        QFETCH(QString, view);
        QFETCH(QString, items);
        constexpr int count = 1000;
        // The page reads the layout from the settings, so it is set before the page is opened.
        Common::ApplicationSettings::SetLayoutStyle(layout);
        Tests::HttpTestRoute many;
        many.body = PodcastShell::episodeList(count);
        // Bound to the podcast's query, so the list requests of other podcasts keep their usual
        // answer.
        m_peers.catalogue.answerForQuery(PodcastShell::kEpisodes, "podcastUID=many-episodes", many);
        QVERIFY(m_rig.openMain(1280, 900));
        main()->FrameView()->Navigate(
            QStringLiteral("EpisodePage"),
            QVariant::fromValue(m_rig.podcastTuple(QStringLiteral("many-episodes"), QStringLiteral("Field Notes"))));
        QTRY_COMPARE_WITH_TIMEOUT(main()->FrameView()->CurrentPageName(), QStringLiteral("episodePage"), 10000);
        auto* episodeView = pageItem(view.toLatin1().constData());
        QTRY_VERIFY(episodeView->isVisible());
        QTRY_COMPARE(episodeView->property("count").toInt(), count);
        // The load ends with its own selection and scrolling.
        QTRY_VERIFY_WITH_TIMEOUT(!main()->ViewModelRoot()->MessageShowing()->IsUiBlocked(), 15000);
        QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        QTRY_VERIFY(m_rig.shown(items, u"A walk by the river"));
        const qsizetype made = m_harness->findAll(items).size();
        // The limit is 1000 / 4 = 250: loose enough for any number of items near the view, yet far
        // below one for every episode.
        QVERIFY2(made > 0 && made < count / 4, QByteArray::number(made).constData());
        // The far end has not been made yet, so finding it later is the work of the scrolling.
        QVERIFY(!m_rig.shown(items, u"Episode 999"));

        episodeView->setProperty("currentIndex", count - 1);
        QVERIFY(QMetaObject::invokeMethod(episodeView, "positionViewAtIndex", Q_ARG(int, count - 1), Q_ARG(int, 2)));
        QTRY_VERIFY(m_rig.shown(items, u"Episode 999"));
        QVERIFY(m_rig.shown(items, u"Episode 999")->property("selected").toBool());
        // Inside the scroller's visible part once the rows are laid out.
        const auto lastShown = [&] {
            const QRectF shown = QuickHarness::sceneRect(pageItem("mainScrollView"));
            // Looked up on every try, since items are made and dropped while the view scrolls and
            // an older pointer could be stale.
            QQuickItem* last = m_rig.shown(items, u"Episode 999");
            const QRectF rect = last ? QuickHarness::sceneRect(last) : QRectF();
            // A missing item counts as not shown, so the retry goes on instead of failing on null.
            return last && rect.top() >= shown.top() - 0.5 && rect.bottom() <= shown.bottom() + 0.5;
        };
        QTRY_VERIFY(lastShown());
        // Still under 250 after the jump from one end to the other, so the items passed on the way
        // were not kept.
        QVERIFY(m_harness->findAll(items).size() < count / 4);
        // The first item was dropped when it went out of view.
        QVERIFY(!m_rig.shown(items, u"A walk by the river"));

        QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        m_peers.catalogue.clearRequests();
        // This item exists only since the scrolling, so the tap proves that late items are wired
        // like the first ones.
        QVERIFY(Tests::tapWhenReady(*m_harness, [&] { return m_rig.shown(items, u"Episode 998"); }));
        QTRY_VERIFY_WITH_TIMEOUT(m_rig.requestsTo(oneEpisode("bench-998")) == 1, 10000);
    }

    // A later visit binds its markup to the view model only once the arrival has emptied the
    // episodes the last visit left in the shared page state: bound before, the page built the
    // old podcast's 1,000 episodes only to drop them, and the navigation took that long.
    void aLaterVisitBindsNoEpisodesOfTheLastOne()
    {
        constexpr int count = 1000;
        Tests::HttpTestRoute many;
        many.body = PodcastShell::episodeList(count);
        m_peers.catalogue.answerForQuery(PodcastShell::kEpisodes, "podcastUID=many-episodes", many);
        QVERIFY(m_rig.openMain(1280, 900));
        // The title is the same for both podcasts, so the uid alone separates the visits.
        const auto visit = [this](const QString& podcastUid) {
            main()->FrameView()->Navigate(
                QStringLiteral("EpisodePage"),
                QVariant::fromValue(m_rig.podcastTuple(podcastUid, QStringLiteral("Field Notes"))));
        };
        visit(QStringLiteral("many-episodes"));
        QTRY_COMPARE_WITH_TIMEOUT(main()->FrameView()->CurrentPageName(), QStringLiteral("episodePage"), 10000);
        QTRY_COMPARE(pageItem("itemsGridView")->property("count").toInt(), count);
        // The first visit has to end completely, or its late work would mix with the second.
        QTRY_VERIFY_WITH_TIMEOUT(episodes()->TimeoutForDoubleTapped() == 300, 15000);
        // The controller returns a more general type; the page state is reached through the
        // concrete one.
        auto* navigation = dynamic_cast<ViewModel::EpisodeNavigationViewModel*>(
            main()->ViewModelRoot()->NavigationController()->EpisodeNavigation());
        QVERIFY(navigation);
        auto* state = navigation->EpisodePageState();
        // The shared state must hold something from the first visit, otherwise finding it empty
        // later would prove nothing.
        QVERIFY(state->ServerItemsCollectionViewSource()->rowCount() > 0);
        main()->FrameView()->Navigate(
            QStringLiteral("DashboardPage"),
            QVariant::fromValue(ViewModel::NavigationTuple{main()->ViewModelRoot(), nullptr, {}}));
        QTRY_COMPARE(main()->FrameView()->CurrentPageName(), QStringLiteral("dashboardPage"));
        QTRY_VERIFY_WITH_TIMEOUT(!main()->ViewModelRoot()->MessageShowing()->IsUiBlocked(), 15000);

        // The new page is the stack's child before its arrival; what the page state holds when
        // the page hands its markup the view model is what the markup builds.
        auto* stack = item("frameStack");
        QVERIFY(stack);
        // -1 says that the signal never came, so a 0 below proves both that the page was bound and
        // that the state was empty then.
        int episodesWhenBound = -1;
        int groupsWhenBound = -1;
        // Remembers the first new page, so later changes of the stack do not connect a second
        // time. It turns null by itself should the page be destroyed.
        QPointer<EpisodePage> watched;
        const auto watch = connect(stack, &QQuickItem::childrenChanged, this, [&] {
            for (QQuickItem* child : stack->childItems()) {
                auto* page = qobject_cast<EpisodePage*>(child);
                if (!page || watched)
                    continue;
                watched = page;
                // The counts are read inside the signal, at the moment of binding; afterwards the
                // new load fills the same models.
                connect(page, &Views::BrowsePageFrame::viewModelChanged, this, [&] {
                    episodesWhenBound = state->EpisodesItems()->rowCount();
                    groupsWhenBound = state->ServerItemsCollectionViewSource()->rowCount();
                });
            }
        });
        visit(QStringLiteral("field-notes"));
        // Later changes of the stack no longer concern the test, and the function it drops refers
        // to local variables.
        disconnect(watch);
        QVERIFY(watched);
        // Checked without a retry: the binding has to happen before Navigate returns.
        QCOMPARE(episodesWhenBound, 0);
        QCOMPARE(groupsWhenBound, 0);
        // The podcast's own episodes fill the page.
        QTRY_VERIFY_WITH_TIMEOUT(m_rig.episodeTile(u"The market at noon"), 15000);
        // Fewer than 1,000 shows that the old podcast's episodes did not come back with the new
        // ones.
        QVERIFY(pageItem("itemsGridView")->property("count").toInt() < count);
        // Lets the load finish before cleanup takes the shell down.
        QTRY_VERIFY_WITH_TIMEOUT(episodes()->TimeoutForDoubleTapped() == 300, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!main()->ViewModelRoot()->MessageShowing()->IsUiBlocked(), 15000);
    }

    // An audio episode plays: there is no video in the page, and full window does nothing.
    void fullWindowWithoutVideo()
    {
        QVERIFY(m_rig.openEpisodes(1280, 900));
        QTRY_VERIFY(m_rig.episodeTile(u"The market at noon"));
        auto& player = main()->ViewModelRoot()->PlaybackController()->Player()->CurrentPlayer();
        episodes()->itemsView_DoubleTapped(m_rig.episodeTile(u"The market at noon")->property("record"));
        QTRY_VERIFY_WITH_TIMEOUT(player.state() == Platform::MediaPlayer::State::Playing, 15000);
        // The server still serves the MP3 and no output was attached, so the container has nothing
        // to show.
        QVERIFY(!videoContainer()->HasSurface());
        QVERIFY(!item("fullWindow")->isVisible());
        // The button is hidden, so its handler is called directly to show that it also refuses by
        // itself.
        episodes()->fullWindow_Click();
        QVERIFY(!episodeInFullWindow());
        QVERIFY(!videoContainer()->FullWindow());
        // The states are flags, so the full screen bit is tested alone.
        QVERIFY(!(m_harness->view().windowStates() & Qt::WindowFullScreen));
        QVERIFY(!pageItem("fullWindowLayer")->isVisible());
    }

    void videoInThePageAndFullWindow_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("Escape returns the video to the page") << "escape";
        QTest::newRow("the transport's back button returns the video to the page") << "back";
        QTest::newRow("the video stopped in full window gives the window back") << "stop";
    }
    // A video episode from the episode server plays in the page's video area; full window
    // covers the window with the video and its own transport, whose play/pause pauses and
    // resumes it there; Escape or back puts it into the page again, still playing; a stop ends
    // full window with the video.
    void videoInThePageAndFullWindow()
    {
        QFETCH(QString, leave);
        using State = Platform::MediaPlayer::State;
        // Comes before the page is opened, because it decides which file the episode server hands
        // out.
        if (!useVideoOutput())
            QSKIP("no video here: ffmpeg or the GL video output is missing");
        QVERIFY(m_rig.openEpisodes(1280, 900, u"The Workbench"));
        QTRY_VERIFY(m_rig.episodeTile(u"Colour bars"));
        auto& player = main()->ViewModelRoot()->PlaybackController()->Player()->CurrentPlayer();
        episodes()->itemsView_DoubleTapped(m_rig.episodeTile(u"Colour bars")->property("record"));
        QTRY_VERIFY_WITH_TIMEOUT(player.state() == State::Playing, 15000);
        auto* container = videoContainer();
        QTRY_VERIFY(videoBox()->IsEpisodeMediaPlayerElementExist());
        QVERIFY(container->HasSurface());
        // The surface's own item must sit in this container, as its first child.
        QCOMPARE(m_surface->videoItem(), container->childItems().value(0));
        const QSizeF inPage(episodes()->VideoElementWidth(), episodes()->VideoElementHeight());
        // The container fills exactly the size the layout worked out for the video.
        QCOMPARE(QuickHarness::sceneRect(container).size(), inPage);
        QTRY_VERIFY(item("fullWindow")->isVisible());
        QVERIFY(!pageItem("fullWindowLayer")->isVisible());

        // A real click on the button once it has stopped moving, so the button must be reachable
        // and not just visible.
        QVERIFY(m_harness->clickSettled([this] { return item("fullWindow"); }));
        QTRY_VERIFY(episodeInFullWindow());
        QVERIFY(container->FullWindow());
        QTRY_VERIFY(pageItem("fullWindowLayer")->isVisible());
        const QQuickWindow& window = m_harness->view();
        // Covers the window from its corner, so no part of the page stays uncovered.
        QTRY_COMPARE(QuickHarness::sceneRect(container), QRectF(0, 0, window.width(), window.height()));
        QVERIFY(pageItem("fullWindowTransport")->isVisible());
        // The same item is still the container's child: the picture moved with its container and
        // was not made anew.
        QCOMPARE(m_surface->videoItem(), container->childItems().value(0));

        QVERIFY(m_harness->clickSettled([this] { return pageItem("fullWindowPlayPauseButton"); }));
        // The transport's button pauses here and does not stop; a stop would end full window.
        QTRY_COMPARE(player.state(), State::Paused);
        QVERIFY(m_harness->clickSettled([this] { return pageItem("fullWindowPlayPauseButton"); }));
        QTRY_COMPARE(player.state(), State::Playing);
        // Pausing and resuming must not have left full window.
        QVERIFY(episodeInFullWindow());

        if (leave == u"escape")
            QTest::keyClick(&m_harness->view(), Qt::Key_Escape);
        else if (leave == u"back")
            QVERIFY(m_harness->clickSettled([this] { return pageItem("fullWindowBackButton"); }));
        else
            episodes()->playPauseButton_Click();
        // Leaving shows in four places that are updated separately: the view model, the window,
        // the container and the layer. Each is awaited, since none of them vouches for the others.
        QTRY_VERIFY(!episodeInFullWindow());
        QTRY_VERIFY(!(m_harness->view().windowStates() & Qt::WindowFullScreen));
        QTRY_VERIFY(!container->FullWindow());
        QTRY_VERIFY(!pageItem("fullWindowLayer")->isVisible());
        if (leave == u"stop") {
            // A stop also takes the picture away, so the page shows no video area and the checks
            // for a returned video do not apply.
            QTRY_VERIFY(!container->HasSurface());
            QTRY_VERIFY(player.state() != State::Playing);
            QVERIFY(!item("videoFrame")->isVisible());
            return;
        }
        // The size comes back to the page's own after the layout has run.
        QTRY_COMPARE(QuickHarness::sceneRect(container).size(),
                     QSizeF(episodes()->VideoElementWidth(), episodes()->VideoElementHeight()));
        // Back under its frame in the page; a container left in the layer could have the right
        // size and still be in the wrong place.
        QCOMPARE(container->parentItem(), item("videoFrame"));
        // Changing places must not interrupt playback.
        QCOMPARE(player.state(), State::Playing);
        QVERIFY(container->HasSurface());
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("video");
        // Two skins with two widths and one video case each make 2 x (2 + 1) = 6 rows.
        for (const char* skin : {"Light", "Dark"}) {
            for (int width : {800, 1280})
                QTest::addRow("%s %d", skin, width) << QString::fromLatin1(skin) << width << false;
            QTest::addRow("%s video playing", skin) << QString::fromLatin1(skin) << 1280 << true;
        }
    }
    // The episode page in one column (800) and two (1280), and a video episode playing in it.
    void screenshots()
    {
        QFETCH(QString, skin);
        QFETCH(int, width);
        QFETCH(bool, video);
        // The server's content is switched only for video rows, and has to be before the page
        // loads.
        if (video && !useVideoOutput())
            QSKIP("no video here: ffmpeg or the GL video output is missing");
        // Set before the page opens, so that it is built in the wanted skin.
        Common::LocalSettings::SetAppThemeStyle(skin);
        QVERIFY(m_rig.openEpisodes(width, 900, video ? u"The Workbench" : u"Field Notes"));
        if (video) {
            QTRY_VERIFY(m_rig.episodeTile(u"Colour bars"));
            episodes()->itemsView_DoubleTapped(m_rig.episodeTile(u"Colour bars")->property("record"));
            auto& player = main()->ViewModelRoot()->PlaybackController()->Player()->CurrentPlayer();
            QTRY_VERIFY_WITH_TIMEOUT(player.state() == Platform::MediaPlayer::State::Playing, 15000);
            QTRY_VERIFY(item("videoFrame")->isVisible());
            // Waits until playback has advanced, so the picture is not taken before the video has
            // begun.
            QTRY_VERIFY(player.position() > std::chrono::milliseconds(500));
        } else {
            QTRY_VERIFY(m_rig.episodeTile(u"The market at noon"));
        }
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/podcasts");
        QVERIFY(QDir().mkpath(folder));
        // The name holds the skin and either the width or the video mark, so no row overwrites
        // another's picture.
        const QString path = video ? folder + QStringLiteral("/episode-%1-video.png").arg(skin.toLower())
                                   : folder + QStringLiteral("/episode-%1-%2.png").arg(skin.toLower()).arg(width);
        // The path comes back when the picture was saved, so comparing it also checks the saving.
        QCOMPARE(m_harness->savePng(path), path);
        if (!video)
            return;
        // The same video in full window with its transport.
        episodes()->fullWindow_Click();
        QTRY_VERIFY(pageItem("fullWindowLayer")->isVisible());
        // The layer shows before the container has grown; the picture waits for the full width.
        QTRY_COMPARE(QuickHarness::sceneRect(videoContainer()).width(), double(m_harness->view().width()));
        const QString full = folder + QStringLiteral("/episode-%1-video-fullwindow.png").arg(skin.toLower());
        QCOMPARE(m_harness->savePng(full), full);
        // Returns to the page before the test ends, so cleanup does not meet a window in full
        // screen.
        episodes()->fullWindowBack_Click();
        QTRY_VERIFY(!pageItem("fullWindowLayer")->isVisible());
    }
};

ViewModel::Playback::ViewUnit* TestEpisodePage::header() const
{
    // Reads through main(), so it needs an open shell but not an episode page: answerAfterLeaving
    // uses it from the dashboard.
    return main()->ViewModelRoot()->PlaybackController()->States()->HeaderUnit();
}

// The moc include that follows is needed because the test class is declared in this source file.
CORVANE_TEST_MAIN_WITH(QGuiApplication, TestEpisodePage)

#include "tst_EpisodePage.moc"
