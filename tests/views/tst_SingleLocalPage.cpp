/*
 * Opens recorded songs and a downloaded video from the recordings page and checks how the local
 * file page lays itself out, plays, seeks and gives up the video area again. A test fills the
 * temporary folders first, then opens the list page, then taps a row; the file reaches the shared
 * player through the page. The header unit tells which file is shown and the playing unit which
 * one is played, and many tests compare the two. The player and the video surface outlive each
 * test, so cleanup stops and disconnects them.
 */
#include "common/files/FolderWorker.h"
#include "common/settings/LocalSettings.h"
#include "platform/media/PlayerKeeper.h"
#include "platform/media/VideoSurface.h"
#include "tests/helpers/LocalFolderFiles.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "tests/views/PageReady.h"
#include "tests/views/PageSession.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/modules/playback/VideoElementsBox.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/ViewUnit.h"
#include "views/module/ViewsModule.h"
#include "views/pages/SingleLocalPage.h"
#include "views/pages/VideoGridContainer.h"
#include "views/shell/MainPage.h"
#include "viewmodel/recordingtab/RecordNavigationViewModel.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace Corvane;
using Platform::MediaPlayer;
using Tests::QuickHarness;
using Views::MainPage;
using Views::SingleLocalPage;
using State = Views::SingleLocalPage::PageContentStates;

// Comes first among the statics, so that the temporary home is set before the display below
// starts.
static const QString g_home = Corvane::Tests::useTemporaryHome();
// Before the application: the video item draws through OpenGL, which the offscreen platform
// lacks.
static const Corvane::Tests::XvfbDisplay g_display;

// The single local file page in the main page, over real files in temporary folders played by
// the shared player into a clocked silent output.
class TestSingleLocalPage : public QObject {
    Q_OBJECT

    Tests::PageSession m_session;
    // Holds the source song and movie, made once for the whole run and copied into fresh folders
    // by the tests. The directory is deleted together with the test object.
    QTemporaryDir m_sources;
    QString m_mp3;
    // Stays empty when ffmpeg is not installed or fails; useVideoOutput then returns false and the
    // video tests are skipped.
    QString m_movie;
    // Created in initTestCase and released in cleanupTestCase. The grid container and the player
    // are given a plain pointer to it, so both must let go before it is destroyed.
    std::unique_ptr<Platform::VideoSurface> m_surface;

    MainPage* page() const { return m_session.page(); }
    SingleLocalPage* localPage() const
    {
        // Null while another page is current, so the wait in openFile tests it before it uses the
        // page.
        return qobject_cast<SingleLocalPage*>(page()->FrameView()->CurrentPage());
    }
    ViewModel::Modules::Playback::PlaybackControllerModule* playback() const
    {
        return page()->ViewModelRoot()->PlaybackController();
    }
    // The file shown by the page. It can differ from the playing unit, as when a second file is
    // opened while the first one plays on.
    ViewModel::Playback::ViewUnit* header() const { return playback()->States()->HeaderUnit(); }
    ViewModel::Playback::ViewUnit* playing() const { return playback()->States()->PlayingUnit(); }
    // Looked up anew on each call through the playback module, so it needs an open page; cleanup
    // checks for that before it stops the player.
    MediaPlayer& player() const { return playback()->Player()->CurrentPlayer(); }
    QString folder(const char* name) const { return m_session.folder(name); }

    // Three songs.
    void fillSongs()
    {
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("Artist - Song %1.mp3").arg(i);
            // Each copy gets its own title, so that the header texts of the three songs can be
            // told apart.
            QVERIFY(Tests::LocalFolderFiles::tagged(m_mp3, folder("cut"), name,
                                                    {"Artist", QStringLiteral("Song %1").arg(i), "Demo Radio", {}}));
        }
    }

    // What the header shows for row i of the recordings list.
    QString listed(int i) const
    {
        auto* record = dynamic_cast<ViewModel::RecordingTab::RecordNavigationViewModel*>(
            page()->ViewModelRoot()->NavigationController()->RecordNavigation());
        const auto& items = record->RecordedViewer()->MixedFilesList()->ItemList();
        return i < items.size() ? items.at(i)->file->displayName : QString();
    }

    // Fill the folders before calling this, as the tests here do. It returns true once the page in
    // the frame reports a double-tap timeout of 300, which is taken as the sign that loading is
    // over, and false after 15 seconds without it.
    bool openRecordings(int width = 1000, int height = 700)
    {
        if (!m_session.open(width, height))
            return false;
        page()->recordingButton_Click();
        return QTest::qWaitFor(
            [this] {
                auto* current = page()->FrameView()->CurrentPage();
                return current && current->TimeoutForDoubleTapped() == 300;
            },
            15000);
    }

    QQuickItem* row(const char* list, int index) const { return m_session.row(QString::fromLatin1(list), index); }

    // The row's file on its own page, loaded to the end.
    bool openFile(const char* list, int index)
    {
        // The row is looked up again through the lambda, because it may not exist yet when the
        // list page has just opened.
        if (!Tests::tapWhenReady(*m_session.harness, [&] { return row(list, index); }))
            return false;
        return QTest::qWaitFor(
            [this] { return localPage() && localPage()->TimeoutForDoubleTapped() == 300 && localPage()->File(); },
            15000);
    }

    void click(const char* name)
    {
        QVERIFY(m_session.harness->clickSettled(QString::fromLatin1(name)));
    }

    // The shared player draws video through the app's output, wired as the app does: the
    // player has the sink while a page's video item is placed.
    bool useVideoOutput()
    {
        // The checks run from left to right and stop at the first failure: a movie exists, the
        // surface opens, OpenGL is available. Callers treat false as a reason to skip and not as a
        // failure.
        if (m_movie.isEmpty() || !m_surface->open() || !QuickHarness::openGlMissing().isEmpty())
            return false;
        // Connects the surface to the shared player. cleanup undoes this after each test, so a
        // video test has to call it again.
        m_surface->useWith(&Platform::PlayerKeeper::Instance().Player());
        return true;
    }

    // The video area shows the movie's colour bars: across its middle row, at least three
    // distinct colours that are not black.
    bool videoAreaShowsFrames(QQuickItem* area, QString* seen) const
    {
        const QRectF rect = QuickHarness::sceneRect(area);
        const QImage picture = m_session.harness->view().grabWindow();
        // The grabbed picture is in device pixels while the item's rectangle is in window units. A
        // picture 2000 wide of a window 1000 wide gives a scale of 2, and each sample point is
        // multiplied by it.
        const qreal scale = picture.width() / qMax<qreal>(1, m_session.harness->view().width());
        QSet<QRgb> colours;
        seen->clear();
        for (int i = 0; i < 7; ++i) {
            // Samples the centres of seven equal strips: an area 700 wide is read at 50, 150 and
            // so on up to 650, which keeps clear of the edges.
            const QPointF at(rect.left() + rect.width() * (2 * i + 1) / 14, rect.center().y());
            const QColor colour = picture.pixelColor((at * scale).toPoint());
            *seen += colour.name() + u' ';
            // A sample counts only if one of its channels is above 100, which leaves out black and
            // very dark areas. The text in seen lists all seven samples, so a failure shows what
            // was really on the screen.
            if (qMax(colour.red(), qMax(colour.green(), colour.blue())) > 100)
                colours.insert(colour.rgb() & 0xF0F0F0);
        }
        return colours.size() >= 3;
    }

    bool positionAdvances() const
    {
        // The first wait gets past the start of playback and the second asks for progress beyond a
        // position already reached. A player that jumps once and then stands still fails the
        // second wait.
        if (!QTest::qWaitFor([this] { return player().position() > std::chrono::milliseconds(300); }, 10000))
            return false;
        const auto first = player().position();
        return QTest::qWaitFor([&] { return player().position() > first; }, 10000);
    }

    // Creates a 12 second clip of colour bars at 320 x 240 and 25 frames a second, which is 300
    // frames, with a 440 Hz tone as its sound. The path is returned only on success; a start
    // failure, a timeout after 60 seconds or a non-zero exit code gives an empty string.
    static QString makeMovie(const QString& dir)
    {
        const QString path = QDir(dir).filePath(QStringLiteral("Video episode.mp4"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                      QStringLiteral("-i"), QStringLiteral("smptebars=size=320x240:rate=25"), QStringLiteral("-f"),
                      QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440"),
                      QStringLiteral("-t"), QStringLiteral("12"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                      QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:a"),
                      QStringLiteral("aac"), path});
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
            return {};
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips the test functions of the class as well, so a machine
        // without an X server reports a reason and not a row of failures.
        if (!g_display.running())
            QSKIP(qPrintable(QStringLiteral("no X server: ") + g_display.error()));
        // Qt Quick fixes its graphics API when the first window sets up its scene graph, so this
        // has to come before the session starts.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        // The fake sink throws the sound away, but with sync on it does so at the pace of the
        // clock. The position therefore moves in real time without a sound device, which the
        // position checks depend on.
        QVERIFY(Platform::PlayerKeeper::Instance().setSettings({QByteArrayLiteral("fakesink sync=true")}));
        QVERIFY(m_session.start());
        QVERIFY(m_sources.isValid());
        // Eight seconds leave room for the seeks to 5 and 6 seconds with playback still running
        // afterwards.
        m_mp3 = Tests::AudioFixtures::makeMp3(m_sources.path(), Tests::Mp3Spec{.seconds = 8.0});
        QVERIFY(!m_mp3.isEmpty());
        if (!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            m_movie = makeMovie(m_sources.path());
        // The app's video output, made before the window as the app does.
        m_surface = std::make_unique<Platform::VideoSurface>();
        Views::VideoGridContainer::SetVideoSurface(m_surface.get());
    }
    void cleanupTestCase()
    {
        // The order matters: the container forgets the surface, the player stops, the surface and
        // the player are disconnected from each other, and only then is the surface destroyed.
        // Destroying it earlier would leave a dangling pointer behind.
        Views::VideoGridContainer::SetVideoSurface(nullptr);
        Platform::PlayerKeeper::Instance().Player().stop();
        m_surface->useWith(nullptr);
        Platform::PlayerKeeper::Instance().Player().setVideoSink(nullptr);
        m_surface.reset();
    }

    void init()
    {
        m_session.prepare();
        // New folders for each test, so the lists hold just the files that the test copies and row
        // numbers start from a known state.
        QVERIFY(m_session.useNewRecordingFolders());
    }

    void cleanup()
    {
        // A test may have failed before the window or the page existed, so each step is checked
        // before the player is reached through it.
        if (m_session.harness && page() && playback() && playback()->Player())
            player().stop();
        // Done whether or not the test used video, since the player is shared and would otherwise
        // keep its video output into the next test.
        m_surface->useWith(nullptr);
        Platform::PlayerKeeper::Instance().Player().setVideoSink(nullptr);
        QVERIFY(m_session.end());
    }

    // The content state and the cover and slider sizes from the usable width and height.
    void layout_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<State>("state");
        QTest::addColumn<int>("cover");
        QTest::addColumn<int>("slider");
        QTest::newRow("1000 x 600 is small portrait") << 1000.0 << 600.0 << false
                                                      << State::Content_Portrait_Small_Desktop_State << 313 << 313;
        QTest::newRow("1000 x 800 is big portrait") << 1000.0 << 800.0 << false
                                                    << State::Content_Portrait_Big_Desktop_State << 463 << 463;
        QTest::newRow("a narrow big portrait takes the width")
            << 300.0 << 900.0 << false << State::Content_Portrait_Big_Desktop_State << 300 << 300;
        QTest::newRow("1000 x 500 is big landscape") << 1000.0 << 500.0 << false
                                                     << State::Content_Landscape_Big_Desktop_State << 360 << 560;
        QTest::newRow("1000 x 300 is small landscape, the height decides")
            << 1000.0 << 300.0 << false << State::Content_Landscape_Small_Desktop_State << 260 << 560;
        QTest::newRow("500 x 400 is puny") << 500.0 << 400.0 << false << State::Content_Puny_Desktop_State << 90
                                           << 460;
        QTest::newRow("phone portrait takes the width") << 400.0 << 700.0 << true
                                                        << State::Content_Portrait_Phone_State << 400 << 384;
        QTest::newRow("phone portrait takes the height left") << 400.0 << 500.0 << true
                                                              << State::Content_Portrait_Phone_State << 362 << 384;
        QTest::newRow("phone landscape takes the smaller of room and height")
            << 800.0 << 400.0 << true << State::Content_Landscape_Phone_State << 400 << 364;
        QTest::newRow("phone landscape with room to spare takes the room")
            << 700.0 << 400.0 << true << State::Content_Landscape_Phone_State << 324 << 340;
    }
    void layout()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(bool, phone);
        QFETCH(State, state);
        QFETCH(int, cover);
        QFETCH(int, slider);
        // The state is checked first because the sizes below are worked out from the expected
        // state; a wrong state thus shows up as its own failure. No window is needed for these two
        // static calls.
        QCOMPARE(Views::SingleRadioPage::GetPageContentStates(w, h, phone), state);
        const auto layout = SingleLocalPage::CalculateParametersForSingleViewPage(state, w, h, 7);
        QCOMPARE(layout.coverWidth, cover);
        QCOMPARE(layout.coverHeight, cover);
        QCOMPARE(layout.sliderWidth, slider);
    }

    // The page in the window: usable 992 x (700 - 8 - 48 - toolbar) gives its own state.
    void pageAppliesItsLayout()
    {
        fillSongs();
        // The height adds up to 712. The parts are kept apart so that each share of the window's
        // height can be changed by itself.
        QVERIFY(openRecordings(1000, 608 + 48 + 8 + 48));
        QVERIFY(openFile("recordedFilesListBox", 0));
        auto* cover = m_session.harness->find(QStringLiteral("songImageContainer"));
        // The item's width is a real number and the page's value a whole one, so it is rounded
        // first. It is polled because the layout may settle after the page has loaded.
        QTRY_COMPARE(qRound(cover->width()), localPage()->CoverWidth());
        // Without this check a page that never worked out its layout could pass with zero for both
        // sizes.
        QVERIFY(localPage()->CoverWidth() > 0);
        QCOMPARE(localPage()->CoverWidth(), localPage()->CoverHeight());
        QCOMPARE(qRound(m_session.harness->find(QStringLiteral("sliderContainer"))->width()),
                 localPage()->SliderWidth());
    }

    // Nothing plays: the file shows in the header and plays, its position moving on.
    void arrivingStartsTheFile()
    {
        fillSongs();
        QVERIFY(openRecordings());
        // The middle one of three songs is opened because it has a neighbour on each side, so both
        // buttons must be enabled at the end.
        QVERIFY(openFile("recordedFilesListBox", 1));
        QTRY_COMPARE(header()->UnitDetail1(), listed(1));
        QTRY_COMPARE(playing()->ItemUid(), header()->ItemUid());
        QVERIFY(positionAdvances());
        QTRY_VERIFY(m_session.harness->find(QStringLiteral("positionSlider"))->property("value").toDouble() > 0);
        QVERIFY(header()->IsNextEnabled());
        QVERIFY(header()->IsPreviousEnabled());
    }

    // Another file plays: arriving shows the new one and starts nothing.
    void arrivingWhileAnotherPlaysStartsNothing()
    {
        fillSongs();
        QVERIFY(openRecordings());
        QVERIFY(openFile("recordedFilesListBox", 0));
        QTRY_VERIFY(player().state() == MediaPlayer::State::Playing);
        // Remembers what plays before the second file is opened. Later the playing unit must still
        // have this id while the header has another.
        const QString first = playing()->ItemUid();
        click("backButton");
        QTRY_COMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("RecordPage"));
        // The list page has to be ready again before the next row is tapped; its name alone
        // appears in the frame earlier than that may be true.
        QTRY_VERIFY(page()->FrameView()->CurrentPage()->TimeoutForDoubleTapped() == 300);
        QVERIFY(openFile("recordedFilesListBox", 2));
        QTRY_COMPARE(header()->UnitDetail1(), listed(2));
        QCOMPARE(playing()->ItemUid(), first);
        QVERIFY(header()->ItemUid() != first);
        // The same id alone would also hold for a paused file, so the player's state is checked as
        // well.
        QCOMPARE(player().state(), MediaPlayer::State::Playing);
    }

    // Walks from row 0 to row 2 and back to row 1. At the first row previous is disabled and at
    // the last one next is, so the list does not wrap round. The header is awaited after each
    // click, so that the next click starts from the new file.
    void nextAndPrevious()
    {
        fillSongs();
        QVERIFY(openRecordings());
        QVERIFY(openFile("recordedFilesListBox", 0));
        QTRY_VERIFY(player().state() == MediaPlayer::State::Playing);
        QVERIFY(!header()->IsPreviousEnabled());
        click("nextButton");
        QTRY_COMPARE(header()->UnitDetail1(), listed(1));
        QTRY_COMPARE(playing()->ItemUid(), header()->ItemUid());
        QVERIFY(positionAdvances());
        click("nextButton");
        QTRY_COMPARE(header()->UnitDetail1(), listed(2));
        QTRY_VERIFY(!header()->IsNextEnabled());
        click("previousButton");
        QTRY_COMPARE(header()->UnitDetail1(), listed(1));
        QTRY_COMPARE(playing()->ItemUid(), header()->ItemUid());
    }

    void sliderDrag_data()
    {
        QTest::addColumn<bool>("pausedBefore");
        QTest::newRow("a playing file plays on after the drag") << false;
        QTest::newRow("a paused file stays paused after the drag") << true;
    }
    // The drag pauses and seeks on every move; the release resumes only what played.
    void sliderDrag()
    {
        QFETCH(bool, pausedBefore);
        fillSongs();
        QVERIFY(openRecordings());
        QVERIFY(openFile("recordedFilesListBox", 0));
        QTRY_VERIFY(player().state() == MediaPlayer::State::Playing);
        if (pausedBefore) {
            player().pause();
            QTRY_COMPARE(player().state(), MediaPlayer::State::Paused);
        }
        // A drag is three calls in a fixed order: started, value changed, completed. Whether the
        // file was playing has to be noted at the start, because the drag itself pauses it.
        localPage()->positionSlider_ManipulationStarted();
        QTRY_COMPARE(player().state(), MediaPlayer::State::Paused);
        localPage()->positionSlider_ValueChanged(5.0);
        // The slider counts in seconds and the player in milliseconds, so 5.0 must arrive as about
        // 5000. The tolerance of 300 allows for a seek that does not land exactly.
        QTRY_VERIFY(qAbs(player().position().count() - 5000) < 300);
        localPage()->positionSlider_ManipulationCompleted();
        if (pausedBefore) {
            // Nothing announces that playback will not resume, so the test watches for a whole
            // second and fails if playing starts within it.
            QVERIFY(!QTest::qWaitFor([this] { return player().state() == MediaPlayer::State::Playing; }, 1000));
        } else {
            QTRY_COMPARE(player().state(), MediaPlayer::State::Playing);
        }
    }

    // The position moving on seeks nothing; a tap seeks without pausing.
    void sliderValueAndTap()
    {
        fillSongs();
        QVERIFY(openRecordings());
        QVERIFY(openFile("recordedFilesListBox", 0));
        QVERIFY(positionAdvances());
        const auto before = player().position();
        // Outside a drag this is what the slider reports when playback itself moves it. With a
        // position of 400 ms before the call, the limit is 2400 ms, which a seek to 6.5 seconds
        // would clearly pass.
        localPage()->positionSlider_ValueChanged(6.5);
        QVERIFY(player().position() < before + std::chrono::milliseconds(2000));
        localPage()->positionSlider_Tapped(6.0);
        // Accepts a landing up to 200 ms before the tapped 6 seconds. There is no upper limit
        // because the file plays on.
        QTRY_VERIFY(player().position() >= std::chrono::milliseconds(5800));
        QCOMPARE(player().state(), MediaPlayer::State::Playing);
    }

    void homeAndBack_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("opened");
        // On a desktop both buttons lead back to the list page. Only on a phone does home go to
        // the dashboard, so that row is the one that tells the buttons apart.
        QTest::newRow("back on a desktop") << "backButton" << false << "RecordPage";
        QTest::newRow("home on a desktop") << "homeButton" << false << "RecordPage";
        QTest::newRow("back on a phone") << "backButton" << true << "RecordPage";
        QTest::newRow("home on a phone") << "homeButton" << true << "DashboardPage";
    }
    void homeAndBack()
    {
        QFETCH(QString, button);
        QFETCH(bool, phone);
        QFETCH(QString, opened);
        fillSongs();
        QVERIFY(openRecordings());
        QVERIFY(openFile("recordedFilesListBox", 0));
        // Switched after the file is open, so the way there is the same in all rows and only the
        // button's handler sees the phone.
        if (phone)
            Common::LocalSettings::SetDeviceFamily(Common::DeviceFamily::MOBILE);
        click(button.toLatin1().constData());
        QTRY_COMPARE(page()->FrameView()->CurrentRegisteredName(), opened);
    }

    // The full window does nothing while no video is in the page.
    void fullWindowWithoutVideo()
    {
        fillSongs();
        QVERIFY(openRecordings());
        QVERIFY(openFile("recordedFilesListBox", 0));
        QTRY_VERIFY(player().state() == MediaPlayer::State::Playing);
        // Makes sure the box exists before the check below uses it. Without a box the test would
        // crash and not fail.
        QVERIFY(playback()->VideoBox());
        localPage()->fullWindow_Click();
        QVERIFY(!playback()->VideoBox()->IsFullWindow(
            ViewModel::Modules::Playback::VideoElementsBox::MediaPlayerLocation::SINGLE_LOCAL));
    }

    // A downloaded video gets the page's video area before it opens, with the full-window
    // button, and its frames draw there while it plays; leaving the page takes the video item
    // off the player's output.
    void videoTakesThePageArea()
    {
        if (!useVideoOutput())
            QSKIP("no video here: ffmpeg or the GL video output is missing");
        // Copied before the recordings page opens, so that the episode is there when its list is
        // filled.
        QVERIFY(Tests::LocalFolderFiles::copy(m_movie, folder("podcasts"), "Video episode.mp4"));
        QVERIFY(openRecordings());
        QVERIFY(openFile("downloadedEpisodesListBox", 0));
        QTRY_COMPARE(header()->MediaContentType(), Common::MediaType::VIDEO);
        auto* container = qobject_cast<Views::VideoGridContainer*>(
            m_session.harness->find(QStringLiteral("videoContainer")));
        QVERIFY(container);
        QTRY_VERIFY(container->HasSurface());
        // The first child of the container must be the very item the surface draws into. value(0)
        // gives null for an empty list, so a container without children cannot cause an access
        // beyond the end.
        QCOMPARE(m_surface->videoItem(), container->childItems().value(0));
        QTRY_VERIFY(m_session.harness->find(QStringLiteral("fullWindow"))->isVisible());
        QString seen;
        // Frames may take a while to appear, so the window is grabbed again and again for up to 15
        // seconds. On failure the message lists the colours of the last attempt.
        QTRY_VERIFY2_WITH_TIMEOUT(videoAreaShowsFrames(container, &seen), qPrintable(seen), 15000);
        QTRY_COMPARE(player().state(), MediaPlayer::State::Playing);
        QVERIFY(positionAdvances());

        click("backButton");
        QTRY_COMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("RecordPage"));
        // The video item belongs to the page that is going away, so the surface has to drop it;
        // frames would otherwise be sent to an item that no longer exists.
        QTRY_COMPARE(m_surface->videoItem(), nullptr);
        QTRY_VERIFY(!playing()->UnitStatus()->IsPlayingInProgress());
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<bool>("video");
        for (const char* skin : {"Light", "Dark"}) {
            QTest::addRow("%s audio", skin) << QString::fromLatin1(skin) << false;
            QTest::addRow("%s video", skin) << QString::fromLatin1(skin) << true;
        }
    }
    // The page playing a song and a video, kept as pictures ("pages" beside the program).
    void screenshots()
    {
        QFETCH(QString, skin);
        QFETCH(bool, video);
        // Checked before the theme and the folders are touched, so that a skipped row leaves
        // nothing to undo. Audio rows do not need the video output and run without it.
        if (video && !useVideoOutput())
            QSKIP("no video here: ffmpeg or the GL video output is missing");
        Common::LocalSettings::SetAppThemeStyle(skin);
        if (video)
            QVERIFY(Tests::LocalFolderFiles::copy(m_movie, folder("podcasts"), "Video episode.mp4"));
        else
            fillSongs();
        // The files must be in their folder and the skin stored by now, since the window and the
        // list are built from both.
        QVERIFY(openRecordings(1000, 700));
        QVERIFY(openFile(video ? "downloadedEpisodesListBox" : "recordedFilesListBox", 0));
        if (!video)
            QVERIFY(positionAdvances());
        if (video) {
            auto* container = qobject_cast<Views::VideoGridContainer*>(
                m_session.harness->find(QStringLiteral("videoContainer")));
            // The picture is taken only after real frames have been seen and the position moves,
            // since it would otherwise show an empty video area.
            QTRY_VERIFY(container->HasSurface());
            QString seen;
            QTRY_VERIFY2_WITH_TIMEOUT(videoAreaShowsFrames(container, &seen), qPrintable(seen), 15000);
            QVERIFY(positionAdvances());
        }
        // The name joins skin and kind, as in "local-light-audio" or "local-dark-video", so the
        // four rows do not overwrite each other's pictures.
        const QString name = QStringLiteral("local-") + skin.toLower()
            + (video ? QStringLiteral("-video") : QStringLiteral("-audio"));
        QVERIFY(!m_session.savePicture(name).isEmpty());
    }
};

// Runs the class under a QGuiApplication, which its windows need. The statics above are ready by
// then, so the application finds the virtual display.
CORVANE_TEST_MAIN_WITH(QGuiApplication, TestSingleLocalPage)

#include "tst_SingleLocalPage.moc"
