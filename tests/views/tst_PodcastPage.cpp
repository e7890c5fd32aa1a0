/*
 * Drives a real PodcastPage inside the main page's frame, against a scripted catalogue server, and
 * checks what the page shows, stores and sends. The cases share one rig, which is started once and
 * then prepared and ended around each case. A typical case stores its settings first, opens the
 * page, clears the request log, works a control and then looks at the setting, the logged requests
 * and the checked states. Results that come through the event loop are polled with the QTRY
 * macros; where nothing may happen, a fixed wait gives the unwanted event time to show up.
 */
#include "common/ActionLocker.h"
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "tests/views/PodcastShell.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/SearchModel.h"
#include "views/pages/PodcastPage.h"
#include "views/shell/Frame.h"
#include "views/shell/MainPage.h"
#include "views/skin/IconSet.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

using namespace Corvane;
using Common::ApplicationSettings;
using Tests::PodcastShell;
using Tests::QuickHarness;
using Views::BrowsePageFrame;
using Views::MainPage;
using Views::PodcastPage;

// Objects at file scope are built from top to bottom, so the temporary home is in place before the
// display below is made. Keep this order.
static const QString g_home = Corvane::Tests::useTemporaryHome();
static const Corvane::Tests::XvfbDisplay g_display;

namespace {

// Goes through the page's own key function, so a case compares which type's icon is shown and does
// not depend on an icon's name.
QString iconOf(const QString& mediaType)
{
    return Views::IconSet::packaged().value(PodcastPage::MediaTypeIconKey(mediaType));
}

// The two arrays and indexOf() share one order: all at 0, audio at 1, video at 2. A new type has
// to be added at the same position in all three.
const char* const kToggles[] = {"mediaTypeAllToggleButton", "mediaTypeAudioToggleButton",
                                "mediaTypeVideoToggleButton"};
const char* const kMenuItems[] = {"mediaTypeAllFlyoutItem", "mediaTypeAudioFlyoutItem", "mediaTypeVideoFlyoutItem"};

// Any text but "audio" and "video" gives 0, so a stored "other" is expected to show as the "all"
// entry.
int indexOf(const QString& mediaType)
{
    return mediaType == u"audio" ? 1 : mediaType == u"video" ? 2 : 0;
}

} // namespace

// The podcast page in the main page's frame over the demo's catalogue: the media-type filter
// on the toolbar and in the compact menu, the language button, pin, the gestures, the search
// and a failed load.
class TestPodcastPage : public QObject {
    Q_OBJECT

    PodcastShell m_rig;
    // These two are references into m_rig, so m_rig has to be declared before them. m_harness
    // refers to the rig's unique_ptr itself and not to the harness in it, so it stays right when
    // the rig makes a new harness.
    Tests::ShellPeers& m_peers = m_rig.peers;
    std::unique_ptr<QuickHarness>& m_harness = m_rig.harness;

    MainPage* main() const { return m_rig.main(); }
    // Null while another page, or none, is current. A case that navigates by itself has to test
    // for that before it uses the result.
    PodcastPage* podcasts() const { return qobject_cast<PodcastPage*>(m_rig.current()); }
    // Menu entries live outside the item tree while their menu is closed.
    QObject* control(const char* name) const
    {
        // findChild goes down the QObject parents at every depth, which is how it reaches the
        // entries of a closed menu. The result is null, with a warning that gives the name, if the
        // page has no such object.
        QObject* found = podcasts()->findChild<QObject*>(QString::fromLatin1(name));
        if (!found)
            qWarning() << "no control" << name;
        return found;
    }
    bool checked(const char* name) const { return control(name)->property("checked").toBool(); }

    // What the platform does on a click of a checkable entry: it flips, then reports.
    void click(const char* name)
    {
        // A failed QVERIFY in a helper leaves only the helper: the case is marked as failed but
        // goes on with its next line. The same holds for verifyShown().
        QObject* entry = control(name);
        QVERIFY(QMetaObject::invokeMethod(entry, "toggle"));
        QVERIFY(QMetaObject::invokeMethod(entry, "triggered"));
    }

    // Each of the toolbar and the menu shows exactly the type.
    void verifyShown(const QString& mediaType)
    {
        // With "audio" the index is 1, so entry 1 has to be checked and entries 0 and 2 unchecked,
        // on both surfaces. A second entry left checked fails here just as a missing one does.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(checked(kToggles[i]), i == indexOf(mediaType));
            QCOMPARE(checked(kMenuItems[i]), i == indexOf(mediaType));
        }
        QCOMPARE(podcasts()->MediaTypeButtonIcon(), iconOf(mediaType));
    }

    // Holds back the answer to the next refresh, so that a case can look at the page between the
    // click and the arrival of the list. It has to be called before the click that sends the
    // refresh.
    void slowRefresh(int delayMs)
    {
        Tests::HttpTestRoute slow;
        slow.body = Tests::ShellPeers::fixture("podcast-home.json");
        slow.delayMs = delayMs;
        m_peers.catalogue.answer(PodcastShell::kRefresh, slow);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_rig.start()); }

    // Qt Test runs this before every data row, not just once per function, so each row of a table
    // starts from a prepared rig.
    void init()
    {
        m_rig.prepare();
    }

    // Runs after a failed case too. A false result from end() fails the case that has just run.
    void cleanup() { QVERIFY(m_rig.end()); }

    // The two surfaces differ on purpose in one point: choosing the stored type again sends
    // nothing from the toolbar, but stores and refreshes from the menu.
    void mediaTypeTable_data()
    {
        QTest::addColumn<QString>("surface");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<bool>("refreshes");
        QTest::addColumn<QString>("storedAfter");
        const QString toolbar = QStringLiteral("toolbar");
        const QString menu = QStringLiteral("menu");
        QTest::newRow("toolbar: the stored type clicked again is re-checked and sends nothing")
            << toolbar << "all" << "all" << false << "all";
        QTest::newRow("toolbar: the stored audio clicked again sends nothing") << toolbar << "audio" << "audio" << false
                                                                                 << "audio";
        QTest::newRow("toolbar: another type is stored and refreshed") << toolbar << "all" << "audio" << true << "audio";
        QTest::newRow("toolbar: audio to video") << toolbar << "audio" << "video" << true << "video";
        // "other" is first shown as "all", so the click on video has to uncheck entry 0 although
        // the stored text never named it.
        QTest::newRow("toolbar: from a stored other value only the new type stays checked") << toolbar << "other" << "video" << true << "video";
        QTest::newRow("menu: the stored type is stored again and refreshed") << menu << "audio" << "audio" << true
                                                                               << "audio";
        QTest::newRow("menu: another type is stored and refreshed") << menu << "all" << "video" << true << "video";
        QTest::newRow("menu: all over a stored other value") << menu << "other" << "all" << true << "all";
    }
    void mediaTypeTable()
    {
        QFETCH(QString, surface);
        QFETCH(QString, stored);
        QFETCH(QString, clicked);
        QFETCH(bool, refreshes);
        QFETCH(QString, storedAfter);
        // Stored before the page is opened, because the page takes the type from the settings when
        // it loads; verifyShown() below checks just that.
        ApplicationSettings::SetPodcastMediaType(stored);
        QVERIFY(m_rig.openPodcasts(1280, 800));
        verifyShown(stored);
        // Opening the page has sent requests of its own. Without the clearing they could be
        // counted as results of the click.
        m_peers.catalogue.clearRequests();
        const int i = indexOf(clicked);
        // In the row with "all" stored and "all" clicked, the flip turns the checked toggle off.
        // The last verifyShown() passes only if the page has turned it on again.
        click(surface == u"toolbar" ? kToggles[i] : kMenuItems[i]);
        QCOMPARE(ApplicationSettings::PodcastMediaType(), storedAfter);
        // Exactly one refresh is expected, so a click that is handled twice fails as well.
        if (refreshes) {
            QTRY_COMPARE(m_rig.requestsTo(PodcastShell::kRefresh), 1);
            // The refresh carries the new type.
            QVERIFY2(m_rig.lastTargetTo(PodcastShell::kRefresh).contains("mediaType=" + storedAfter.toUtf8()),
                     m_rig.lastTargetTo(PodcastShell::kRefresh).constData());
            // The surface that was not clicked follows only after the list has come. Both are
            // waited for here, since verifyShown() looks just once.
            QTRY_VERIFY(checked(kToggles[indexOf(storedAfter)]) && checked(kMenuItems[indexOf(storedAfter)]));
        } else {
            // That no request comes cannot be polled for: a QTRY check for 0 would pass at once.
            // The wait gives a wrongly sent refresh time to arrive.
            QTest::qWait(300);
            QCOMPARE(m_rig.requestsTo(PodcastShell::kRefresh), 0);
        }
        verifyShown(storedAfter);
        QVERIFY(podcasts()->IsReadyFoItemSelection());
    }

    // On the toolbar the old type is unchecked at once, the compact button follows only when
    // the list has come.
    void toolbarChoiceFollowsTheList()
    {
        QVERIFY(m_rig.openPodcasts(1280, 800));
        // The checks right after the click rely on this delay: they have to run in the 600 ms
        // before the answer. With a quick answer the state in between could not be seen.
        slowRefresh(600);
        click("mediaTypeAudioToggleButton");
        QVERIFY(!checked("mediaTypeAllToggleButton"));
        QCOMPARE(podcasts()->MediaTypeButtonIcon(), iconOf(QStringLiteral("all")));
        QVERIFY(checked("mediaTypeAllFlyoutItem"));
        // The icon is the sign that the list has come. After it, both surfaces are expected to
        // agree.
        QTRY_COMPARE(podcasts()->MediaTypeButtonIcon(), iconOf(QStringLiteral("audio")));
        verifyShown(QStringLiteral("audio"));
    }

    // In the compact menu the icon changes before the request, the toolbar after the list.
    void menuChoiceChangesTheIconFirst()
    {
        QVERIFY(m_rig.openPodcasts(1280, 800));
        slowRefresh(600);
        click("mediaTypeVideoFlyoutItem");
        // Checked without waiting, because the icon has to change within the click itself, while
        // the answer is still held back.
        QCOMPARE(podcasts()->MediaTypeButtonIcon(), iconOf(QStringLiteral("video")));
        QVERIFY(checked("mediaTypeAllToggleButton"));
        QVERIFY(!checked("mediaTypeVideoToggleButton"));
        QTRY_VERIFY(checked("mediaTypeVideoToggleButton"));
        verifyShown(QStringLiteral("video"));
    }

    // A stored value the page does not know shows as "all" and stays stored.
    void storedOtherShowsAll()
    {
        // Written straight into the settings, since no entry on the page could store this text.
        // Reading it back at the end shows that loading the page does not overwrite it with "all".
        ApplicationSettings::SetPodcastMediaType(QStringLiteral("radio"));
        QVERIFY(m_rig.openPodcasts(1280, 800));
        verifyShown(QStringLiteral("all"));
        QCOMPARE(ApplicationSettings::PodcastMediaType(), QStringLiteral("radio"));
    }

    // A page that has not loaded changes nothing on a click.
    void clicksBeforeTheLoadDoNothing()
    {
        // Built without the rig's frame and never navigated to, so it has no loaded view behind
        // it.
        PodcastPage page;
        QObject toggle;
        toggle.setProperty("tag", QStringLiteral("video"));
        toggle.setProperty("checkable", true);
        toggle.setProperty("checked", true);
        // One object is registered in all three roles. The page therefore knows the sender, and
        // the missing load is the only reason left for the handlers to do nothing.
        page.addMediaTypeToggle(&toggle);
        page.addMediaTypeMenuItem(&toggle);
        page.addLayoutToggle(&toggle);
        QVERIFY(!page.IsReadyFoItemSelection());
        page.AppBarToggleButtonMediaType_Click(&toggle);
        page.mediaTypeToggleMenuItem_Click(&toggle);
        // The layout handler is tried with a layout's tag, one that differs from the "SpacedTiles"
        // expected below, so that a wrongly stored value would be seen.
        toggle.setProperty("tag", QStringLiteral("List"));
        page.AppBarToggleButton_Click(&toggle);
        QCOMPARE(ApplicationSettings::PodcastMediaType(), QStringLiteral("all"));
        QCOMPARE(ApplicationSettings::LayoutStyle(), QStringLiteral("SpacedTiles"));
        QCOMPARE(page.MediaTypeButtonIcon(), QString());
    }

    // Only the page's own entries count: another object is no toggle and no menu entry.
    void foreignSendersDoNothing()
    {
        QVERIFY(m_rig.openPodcasts(1280, 800));
        QObject stranger;
        stranger.setProperty("tag", QStringLiteral("video"));
        podcasts()->AppBarToggleButtonMediaType_Click(&stranger);
        podcasts()->mediaTypeToggleMenuItem_Click(&stranger);
        // This entry belongs to the page but to its menu, not to its toolbar. The toolbar handler
        // has to refuse it although its tag is a valid type.
        podcasts()->AppBarToggleButtonMediaType_Click(control("mediaTypeVideoFlyoutItem"));
        QCOMPARE(ApplicationSettings::PodcastMediaType(), QStringLiteral("all"));
        verifyShown(QStringLiteral("all"));
    }

    void compactButtonOpensItsMenu()
    {
        QVERIFY(m_rig.openPodcasts(1280, 800));
        auto* button = qobject_cast<QQuickItem*>(control("mediaTypeButton"));
        QVERIFY(button->isVisible());
        // A real click at the button's place, unlike click(), so it also shows that the button can
        // be reached by the pointer.
        QVERIFY(m_harness->clickSettled([button] { return button; }));
        QTRY_VERIFY(control("mediaTypeMenu")->property("opened").toBool());
    }

    void languageButtonOpensTheSettings()
    {
        QVERIFY(m_rig.openPodcasts(1280, 800));
        // This entry has no checked state to flip first, so the signal alone is enough, unlike in
        // click().
        QVERIFY(QMetaObject::invokeMethod(control("languageLimitationsButton"), "triggered"));
        QTRY_COMPARE(main()->FrameView()->CurrentPageName(), QStringLiteral("settingsPage"));
    }

    // The whole page (no item in the address) with the resource "podcast".
    void pin()
    {
        QVERIFY(m_rig.openPodcasts(1280, 800));
        m_peers.catalogue.clearRequests();
        podcasts()->pinButton_Click();
        QByteArray target;
        // The target is assigned inside the polled condition, so the text that ended the wait is
        // the one the next checks look at. An item in the address would stand between "/pin/" and
        // "?", which the second check rules out.
        QTRY_VERIFY((target = m_rig.lastTargetTo(PodcastShell::kPrefix + QStringLiteral("broadcast/common/pin/")))
                        .size()
                    > 0);
        QVERIFY2(target.contains("resource=podcast"), target.constData());
        QVERIFY2(target.contains("/pin/?"), target.constData());
    }

    // A tap opens the podcast on the episode page; a category replaces the list.
    void tapOpensTheEpisodePage()
    {
        QVERIFY(m_rig.openPodcasts(1280, 800));
        QVERIFY(m_rig.tapTile(u"Field Notes"));
        QTRY_COMPARE_WITH_TIMEOUT(main()->FrameView()->CurrentPageName(), QStringLiteral("episodePage"), 30000);
        // The lock may be let go a little after the page has changed, so it is polled and not read
        // once.
        QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
    }

    // A double tap plays in place: the page stays and the lock is free again.
    void doubleTapStays()
    {
        QVERIFY(m_rig.openPodcasts(1280, 800));
        const QRectF tile = m_harness->settledRect([this] { return m_rig.tile(u"Field Notes"); });
        QVERIFY(!tile.isEmpty());
        QTest::mouseDClick(&m_harness->view(), Qt::LeftButton, {}, tile.center().toPoint());
        // Twice the time a tap waits for a second one: if the double tap were also taken as a
        // single tap, the episode page would have opened by then.
        QTest::qWait(BrowsePageFrame::DOUBLE_TAP_WAIT_MS * 2);
        QCOMPARE(main()->FrameView()->CurrentPageName(), QStringLiteral("podcastPage"));
        QVERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
    }

    // The hits replace the list; the page stays.
    void searchStaysOnThePage()
    {
        QVERIFY(m_rig.openPodcasts(1280, 800));
        m_harness->find(QStringLiteral("searchTextBox"))->setProperty("text", QStringLiteral("work"));
        QTRY_VERIFY_WITH_TIMEOUT(m_rig.requestsTo(PodcastShell::kSearch) == 1, 5000);
        // Both halves are needed: the hit alone could stand beside the old tiles, and the missing
        // old tile alone could be a list that is still empty.
        QTRY_VERIFY(!m_rig.tile(u"Field Notes") && m_rig.tile(u"The Workbench"));
        QCOMPARE(main()->FrameView()->CurrentPageName(), QStringLiteral("podcastPage"));
    }

    // A home view answered 500 leaves the page ready: the filter and home still work.
    void failedLoadLeavesThePageUsable()
    {
        Tests::HttpTestRoute failed;
        failed.status = 500;
        // Has to be set before the page is opened, because the home view is asked for during the
        // load.
        m_peers.catalogue.answer(PodcastShell::kHome, failed);
        QVERIFY(m_rig.openMain(1280, 800));
        // Goes to the page directly, as the load is meant to fail here. podcasts() stays null
        // until the frame has made the page current, hence the test for it in the wait below.
        main()->FrameView()->Navigate(
            QStringLiteral("PodcastPage"),
            QVariant::fromValue(ViewModel::NavigationTuple{main()->ViewModelRoot(), nullptr, {}}));
        QTRY_VERIFY_WITH_TIMEOUT(podcasts() && podcasts()->IsReadyFoItemSelection(), 10000);
        QVERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        // The good answer replaces the 500 before home is pressed; the tile can then only come
        // from a second, successful load.
        m_rig.answer(PodcastShell::kHome, "podcast-home.json");
        podcasts()->homeButton_Click();
        QTRY_VERIFY(m_rig.tile(u"Field Notes"));
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("skin");
        for (const char* skin : {"Light", "Dark"})
            QTest::addRow("%s", skin) << QString::fromLatin1(skin);
    }
    // The podcast tiles with the compact media-type menu open.
    void screenshots()
    {
        QFETCH(QString, skin);
        // Skin and media type are set before the page opens, so the picture shows them from the
        // first frame on.
        Common::LocalSettings::SetAppThemeStyle(skin);
        ApplicationSettings::SetPodcastMediaType(QStringLiteral("audio"));
        QVERIFY(m_rig.openPodcasts(1280, 800));
        podcasts()->mediaTypeButton_Click(control("mediaTypeButton"));
        QTRY_VERIFY(control("mediaTypeMenu")->property("opened").toBool());
        // Waits until the blocking layer is gone; otherwise it would cover the page in the
        // picture.
        QTRY_VERIFY(!m_harness->find(QStringLiteral("blockGrid"))->isVisible());
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/podcasts");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/podcasts-%1-mediatype.png").arg(skin.toLower());
        // savePng() gives the path back when it has written the file, so comparing the two is the
        // check. The Light row ends in "podcasts-light-mediatype.png", next to the test program.
        QCOMPARE(m_harness->savePng(path), path);
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestPodcastPage)

#include "tst_PodcastPage.moc"
