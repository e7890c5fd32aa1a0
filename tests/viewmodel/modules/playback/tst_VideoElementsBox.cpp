/*
 * Checks where the one video surface is shown, in the footer, on the episode page or on the local
 * file's page, and how full window follows the window's mode. Scripted hosts stand in for the
 * three areas and write their calls into one shared log, so the order between areas can be
 * compared too. A test drives the box through manage() and the full window switches, then looks at
 * the log, the exists flags and the requests the scripted window received. init() builds all of
 * this anew each time.
 */
#include "tests/helpers/ScriptedVideoSurfaceHost.h"
#include "tests/helpers/ScriptedWindowState.h"
#include "tests/helpers/TestMain.h"
#include "viewmodel/modules/playback/VideoElementsBox.h"

#include <QTest>

using Corvane::Common::ActivePageName;
using Corvane::Common::MediaType;
using Corvane::Tests::ScriptedVideoSurfaceHost;
using Corvane::Tests::ScriptedWindowState;
using Corvane::ViewModel::Modules::Playback::VideoElementsBox;
using Location = VideoElementsBox::MediaPlayerLocation;

namespace {

// One call of ManageMediaPlayerElements: "<page> <playing|idle> <video|audio> <footer|nofooter>".
struct Call {
    ActivePageName page;
    bool playing;
    MediaType type;
    bool footerVisible;
};

// Expects four words with single spaces between them. "local idle video footer" becomes
// SINGLE_LOCAL, not playing, VIDEO, footer visible. A page other than episode or local is read as
// the dashboard.
Call parse(const QString& text)
{
    const QStringList words = text.split(u' ');
    const ActivePageName page = words[0] == u"episode" ? ActivePageName::EPISODE
        : words[0] == u"local"                         ? ActivePageName::SINGLE_LOCAL
                                                       : ActivePageName::DASHBOARD;
    return {page, words[1] == u"playing", words[2] == u"video" ? MediaType::VIDEO : MediaType::AUDIO,
            words[3] == u"footer"};
}

} // namespace

class TestVideoElementsBox : public QObject {
    Q_OBJECT

    QStringList m_log;
    ScriptedVideoSurfaceHost m_footer;
    ScriptedVideoSurfaceHost m_episode;
    ScriptedVideoSurfaceHost m_local;
    std::unique_ptr<ScriptedWindowState> m_window;
    // Declared after the hosts and the window it refers to, so it is destroyed before them.
    std::unique_ptr<VideoElementsBox> m_box;

    void manage(const QString& call)
    {
        const Call c = parse(call);
        m_box->ManageMediaPlayerElements(c.playing, c.type, c.footerVisible, c.page);
    }

    // All three flags in one string, so that a failed comparison shows the whole placement. A bool
    // is printed as 1 or 0.
    QString exists() const
    {
        return QStringLiteral("footer=%1 episode=%2 local=%3")
            .arg(m_box->IsFooterMediaPlayerElementExist())
            .arg(m_box->IsEpisodeMediaPlayerElementExist())
            .arg(m_box->IsLocalMediaPlayerElementExist());
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and before each row of a data table, so no row
    // sees the elements of the one before.
    void init()
    {
        m_log.clear();
        int index = 0;
        for (ScriptedVideoSurfaceHost* host : {&m_footer, &m_episode, &m_local}) {
            *host = ScriptedVideoSurfaceHost();
            // The names are picked by position and have to stay in the order of the hosts in the
            // loop. They become the prefixes in the shared log.
            host->name = QStringList{QStringLiteral("footer"), QStringLiteral("episode"), QStringLiteral("local")}[index++];
            host->sharedLog = &m_log;
        }
        // The old box goes before its window is replaced, because it was built on a reference to
        // that window.
        m_box.reset();
        m_window = std::make_unique<ScriptedWindowState>();
        m_box = std::make_unique<VideoElementsBox>(*m_window);
        // Setting an area places nothing by itself: the expected logs below begin with the first
        // manage call.
        m_box->SetFooterVideoGridContainer(&m_footer);
        m_box->SetEpisoderVideoGridContainer(&m_episode);
        m_box->SetLocalVideoGridContainer(&m_local);
    }

    void placement_data()
    {
        // Each row gives the calls, the log they must leave and the flags at the end. The removal
        // has to come before the new placement, since the player's picture can be in one area at a
        // time.
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("exists");
        QTest::newRow("video with the footer shown goes to the footer only")
            << QStringList{QStringLiteral("episode playing video footer")}
            << QStringList{QStringLiteral("footer: PlaceSurface")} << QStringLiteral("footer=1 episode=0 local=0");
        QTest::newRow("hiding the footer moves the video to the page, removal first")
            << QStringList{QStringLiteral("episode playing video footer"), QStringLiteral("episode playing video nofooter")}
            << QStringList{QStringLiteral("footer: PlaceSurface"), QStringLiteral("footer: RemoveSurface"),
                           QStringLiteral("episode: PlaceSurface")}
            << QStringLiteral("footer=0 episode=1 local=0");
        QTest::newRow("showing the footer takes the video back, removal first")
            << QStringList{QStringLiteral("local playing video nofooter"), QStringLiteral("local playing video footer")}
            << QStringList{QStringLiteral("local: PlaceSurface"), QStringLiteral("local: RemoveSurface"),
                           QStringLiteral("footer: PlaceSurface")}
            << QStringLiteral("footer=1 episode=0 local=0");
        QTest::newRow("the same call again keeps exactly one element")
            << QStringList{QStringLiteral("episode playing video nofooter"), QStringLiteral("episode playing video nofooter"),
                           QStringLiteral("episode playing video nofooter")}
            << QStringList{QStringLiteral("episode: PlaceSurface")} << QStringLiteral("footer=0 episode=1 local=0");
        QTest::newRow("audio shows no element anywhere")
            << QStringList{QStringLiteral("episode playing video footer"), QStringLiteral("episode playing audio footer")}
            << QStringList{QStringLiteral("footer: PlaceSurface"), QStringLiteral("footer: RemoveSurface")}
            << QStringLiteral("footer=0 episode=0 local=0");
        QTest::newRow("nothing playing removes the page's element")
            << QStringList{QStringLiteral("local playing video nofooter"), QStringLiteral("local idle video nofooter")}
            << QStringList{QStringLiteral("local: PlaceSurface"), QStringLiteral("local: RemoveSurface")}
            << QStringLiteral("footer=0 episode=0 local=0");
        // The dashboard has no area of its own, so a call for it without the footer neither
        // removes nor places anything, and the episode's element stays.
        QTest::newRow("another page leaves the page places alone")
            << QStringList{QStringLiteral("episode playing video nofooter"), QStringLiteral("dashboard playing video nofooter")}
            << QStringList{QStringLiteral("episode: PlaceSurface")} << QStringLiteral("footer=0 episode=1 local=0");
        QTest::newRow("audio on the episode page with no footer places nothing")
            << QStringList{QStringLiteral("episode playing audio nofooter")} << QStringList{}
            << QStringLiteral("footer=0 episode=0 local=0");
    }
    void placement()
    {
        QFETCH(QStringList, calls);
        QFETCH(QStringList, log);
        QFETCH(QString, exists);
        for (const QString& call : calls)
            manage(call);
        QCOMPARE(m_log, log);
        // The fetched column hides the method of the same name, so this-> is needed to reach it.
        QCOMPARE(this->exists(), exists);
    }

    void placeWithoutAreaStaysEmpty()
    {
        m_box->SetFooterVideoGridContainer(nullptr);
        manage(QStringLiteral("episode playing video footer"));
        QVERIFY(!m_box->IsFooterMediaPlayerElementExist());
        QVERIFY(m_log.isEmpty());
    }

    // An area that could not take the surface is tried again at the next call.
    void refusedPlacementIsTriedAgain()
    {
        // The one scripted answer is a refusal. It is used up by the first call, and the host
        // accepts the second.
        m_footer.placeAnswers = {false};
        manage(QStringLiteral("episode playing video footer"));
        QVERIFY(!m_box->IsFooterMediaPlayerElementExist());
        manage(QStringLiteral("episode playing video footer"));
        QVERIFY(m_box->IsFooterMediaPlayerElementExist());
        // Two requests show that the refusal was not remembered as a placed element.
        QCOMPARE(m_footer.calls, (QStringList{QStringLiteral("PlaceSurface"), QStringLiteral("PlaceSurface")}));
    }

    // The episode page left and opened again: its new area gets the element at the next call.
    void newAreaGetsANewElement()
    {
        manage(QStringLiteral("episode playing video nofooter"));
        ScriptedVideoSurfaceHost reopened;
        // A new area makes the box forget its element, which is why the flag is off before any
        // further call.
        m_box->SetEpisoderVideoGridContainer(&reopened);
        QVERIFY(!m_box->IsEpisodeMediaPlayerElementExist());
        manage(QStringLiteral("episode playing video nofooter"));
        QCOMPARE(reopened.calls, QStringList{QStringLiteral("PlaceSurface")});
        // The old area is not asked to remove anything: its only call is still the first
        // placement.
        QCOMPARE(m_episode.calls, QStringList{QStringLiteral("PlaceSurface")});
        QVERIFY(m_box->IsEpisodeMediaPlayerElementExist());
    }

    void fullWindowWithoutElementChangesNothing()
    {
        m_box->SwitchTheFullWindowForEpisode(true);
        m_box->SwitchTheFullWindowForLocal(true);
        m_box->SwitchTheFullWindowForFooter(true);
        // None of the three areas holds an element, so the switches must reach neither the window
        // nor the hosts.
        QVERIFY(m_window->fullScreenRequests.isEmpty());
        QVERIFY(m_log.isEmpty());
    }

    void fullWindowIsTheWindowsModeAndTheControls()
    {
        manage(QStringLiteral("episode playing video footer"));
        m_log.clear();
        m_box->SwitchTheFullWindowForFooter(true);
        QVERIFY(m_window->IsFullScreen());
        QVERIFY(m_box->IsFullWindow(Location::FOOTER));
        // Already in full window: the controls are set again, the window is not asked again.
        m_box->SwitchTheFullWindowForFooter(true);
        m_box->SwitchTheFullWindowForFooter(false);
        QVERIFY(!m_window->IsFullScreen());
        QVERIFY(!m_box->IsFullWindow(Location::FOOTER));
        // Three switches but only two requests, since the repeated true finds the window already
        // in full screen.
        QCOMPARE(m_window->fullScreenRequests, (QList<bool>{true, false}));
        QCOMPARE(m_log, (QStringList{QStringLiteral("footer: SetFullWindow true"), QStringLiteral("footer: SetFullWindow true"),
                                     QStringLiteral("footer: SetFullWindow false")}));
    }

    // Leaving full screen through the window (a size change) turns the page area's controls off.
    void windowLeavingFullScreenTurnsTheControlsOff()
    {
        manage(QStringLiteral("episode playing video nofooter"));
        m_box->SwitchTheFullWindowForEpisode(true);
        QVERIFY(m_box->IsFullWindow(Location::EPISODE));
        m_log.clear();
        // The window changes here without the box being asked, and the box has to learn of it
        // through the size handler it registered.
        m_window->setFullScreen(false);
        QCOMPARE(m_log, QStringList{QStringLiteral("episode: SetFullWindow false")});
        QVERIFY(!m_box->IsFullWindow(Location::EPISODE));
    }

    void removalInFullWindowLeavesFullScreen_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("ends");
        // The two rows cover both ways a page loses its video: playback stops, or the playing
        // medium is no longer video.
        QTest::newRow("the episode's video stops") << "episode" << "episode idle video nofooter";
        QTest::newRow("the local file's video gives way to audio") << "local" << "local playing audio nofooter";
    }
    // A video that leaves its area while in full window takes the window out of full screen.
    void removalInFullWindowLeavesFullScreen()
    {
        QFETCH(QString, page);
        QFETCH(QString, ends);
        const Location location = page == u"episode" ? Location::EPISODE : Location::SINGLE_LOCAL;
        manage(page + QStringLiteral(" playing video nofooter"));
        if (location == Location::EPISODE)
            m_box->SwitchTheFullWindowForEpisode(true);
        else
            m_box->SwitchTheFullWindowForLocal(true);
        QVERIFY(m_window->IsFullScreen());
        manage(ends);
        QVERIFY(!m_window->IsFullScreen());
        QVERIFY(!m_box->IsFullWindow(location));
        // The request for false comes from the removal itself; the test never switches full window
        // off.
        QCOMPARE(m_window->fullScreenRequests, (QList<bool>{true, false}));
        // Only the presence of the removal is checked, because the log also holds the
        // SetFullWindow calls made on the way.
        QVERIFY(m_log.contains(page + QStringLiteral(": RemoveSurface")));
    }

    // A removal out of full window leaves the window's mode alone.
    void removalOutOfFullWindowKeepsTheWindow()
    {
        manage(QStringLiteral("episode playing video nofooter"));
        manage(QStringLiteral("episode idle video nofooter"));
        // The window was never in full screen, so removing the element must not send it a needless
        // request.
        QVERIFY(m_window->fullScreenRequests.isEmpty());
    }

    void sizeChangeLooksAtTheEpisodeBeforeTheLocalFile()
    {
        manage(QStringLiteral("episode playing video nofooter"));
        // A call for one page leaves the other page's element in place, and so both can exist at
        // once.
        manage(QStringLiteral("local playing video nofooter"));
        QCOMPARE(exists(), QStringLiteral("footer=0 episode=1 local=1"));
        m_log.clear();
        m_window->resize(800, 600);
        // The window is not in full screen, so the controls are set to false, and only for the
        // first area found. The local area gets its turn once the episode's element is gone.
        QCOMPARE(m_log, QStringList{QStringLiteral("episode: SetFullWindow false")});
        manage(QStringLiteral("episode idle video nofooter"));
        m_log.clear();
        m_window->resize(640, 480);
        QCOMPARE(m_log, QStringList{QStringLiteral("local: SetFullWindow false")});
    }

    void sizeChangesLeaveTheFooterAlone()
    {
        // The element is in the footer only, so a size change finds no page area to set.
        manage(QStringLiteral("dashboard playing video footer"));
        m_log.clear();
        m_window->resize(800, 600);
        QVERIFY(m_log.isEmpty());
    }

    void deactivatedBoxNoLongerListensToTheWindow()
    {
        m_box->deactivate();
        // After deactivate() the window holds no handler of the box, so a later size change cannot
        // call into it.
        QVERIFY(!m_window->hasSizeHandlers());
    }
};

CORVANE_TEST_MAIN(TestVideoElementsBox)
#include "tst_VideoElementsBox.moc"
