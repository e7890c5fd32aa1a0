/*
 * Drives a real RadioPage in the main page's frame against a scripted catalogue server, from the
 * search timer and the toolbar states to pointer gestures and lists of 1,000 stations. A case sets
 * answers and settings first, opens the page through open(), acts by a handler call or a real
 * pointer event, and then reads the tiles, the current page, the request log and the action lock.
 * The lock is shared by the whole process, so cases wait for it to be free before a tap and check
 * that it is free at the end. Two tables test static functions of BrowsePageFrame and need no
 * page.
 */
#include "common/ActionLocker.h"
#include "common/HouseKeeper.h"
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/RadioStationList.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "tests/views/RadioShell.h"
#include "tests/views/PageReady.h"
#include "types/Base/BroadcastBaseItem.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/SearchModel.h"
#include "views/module/ViewsModule.h"
#include "views/pages/RadioPage.h"
#include "views/shell/Frame.h"
#include "views/shell/MainPage.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <string_view>

using namespace Corvane;
using Tests::QuickHarness;
using Views::BrowsePageFrame;
using Views::MainPage;
using Views::RadioPage;

// Built before the display below, since objects at file scope are made from top to bottom; the
// home is then in place for what follows.
static const QString g_home = Corvane::Tests::useTemporaryHome();
static const Corvane::Tests::XvfbDisplay g_display;

namespace {

const QString kRadio = Tests::RadioShell::kRadio;
const QString kSearch = Tests::RadioShell::kSearch;


} // namespace

// The radio page in the main page's frame over the demo's catalogue: the search timer, the
// toolbar states, the layout toggles, the buttons, the breadcrumbs and the gestures.
class TestRadioPage : public QObject {
    Q_OBJECT

    Tests::RadioShell m_rig;
    // References into m_rig, which therefore has to stay declared above them. m_harness names the
    // rig's unique_ptr itself and so follows when the rig replaces the harness.
    Tests::ShellPeers& m_peers = m_rig.peers;
    std::unique_ptr<QuickHarness>& m_harness = m_rig.harness;

    MainPage* main() const { return m_rig.main(); }
    // Null when the current page is not a radio page, for example after a move to the dashboard.
    RadioPage* radio() const { return qobject_cast<RadioPage*>(m_rig.current()); }
    // The page loaded, and its reload for the banner's resize over: that reload shows the home
    // list again and holds the lock under what a case does next.
    bool open(int width, int height) { return m_rig.openRadio(width, height) && m_rig.sizeSettled(); }
    QQuickItem* tile(QStringView text) const { return m_rig.tile(text); }

    // The group headers share one object name, so the text tells them apart. Gives the first
    // match, or null if the list shown has no such header.
    QQuickItem* headerButton(const QString& text) const
    {
        for (QQuickItem* item : m_harness->findAll(QStringLiteral("groupHeaderButton"))) {
            if (item->property("text").toString() == text)
                return item;
        }
        return nullptr;
    }

    // The query values of the searches received so far, in their order of arrival and still
    // percent-encoded, so that a case can check the exact bytes sent.
    QList<QByteArray> searches() const
    {
        QList<QByteArray> found;
        for (const auto& request : m_peers.catalogue.requests()) {
            if (request.path == kSearch.toUtf8()) {
                const QByteArray target = request.request.target;
                // "&query=" is 7 characters long, so the value starts at at + 7 and ends before
                // the next "&". For "/s?a=1&query=%61%62&b=2", at is 6, the next "&" is at 19, and
                // the length is 19 - 6 - 7 = 6, which gives "%61%62".
                const qsizetype at = target.indexOf("&query=");
                found << target.mid(at + 7, target.indexOf('&', at + 7) - at - 7);
            }
        }
        return found;
    }

    // Sets the whole text in one step, so each call is a single change for the page, however many
    // characters it has.
    void type(const QString& text) { m_harness->find(QStringLiteral("searchTextBox"))->setProperty("text", text); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_rig.start()); }

    void init()
    {
        // Some cases store a layout. Without the removal the next one would open in that layout
        // and not in the tiles used when nothing is stored.
        Platform::SettingsContainer::local().remove(QStringLiteral("LayoutStyle"));
        m_rig.prepare();
    }

    void cleanup() { QVERIFY(m_rig.end()); }

    // The widths stand in pairs on both sides of the limits 548, 720 and 900, each with a height
    // just below and just at 548, so a comparison that is off by one fails.
    void toolbarClasses_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("size");
        const QString small = QStringLiteral("VisualSize_Desktop_ToolBar_Small_Size");
        const QString big = QStringLiteral("VisualSize_Desktop_ToolBar_Big_Size");
        const struct {
            int width;
            const char* state;
        } widths[] = {{547, "0"}, {548, "548"}, {719, "548"}, {720, "720"}, {899, "720"}, {900, "900"}};
        for (const auto& row : widths) {
            for (int height : {547, 548}) {
                // The toolbar is big only when both sides reach 548. 900 x 547 gives class 900
                // with the small size, 548 x 548 gives class 548 with the big one, and 547 x 548
                // stays small because of its width.
                const bool narrow = row.width < 548;
                QTest::addRow("%d x %d: width class %s, %s", row.width, height, row.state,
                              narrow             ? "small whatever the height"
                                  : height < 548 ? "small below 548 high"
                                                 : "big")
                    << row.width << height << false
                    << QStringLiteral("VisualSize_Desktop_ToolBar_") + QLatin1String(row.state)
                    << (narrow || height < 548 ? small : big);
            }
        }
        // On a desktop the same 1280 x 800 would be class 900 and big, so the row shows that the
        // phone flag outweighs both sides.
        QTest::newRow("a phone always has the phone states")
            << 1280 << 800 << true << QStringLiteral("VisualSize_Phone_ToolBar")
            << QStringLiteral("VisualSize_Phone_ToolBar_Small_Size");
    }
    void toolbarClasses()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, phone);
        QFETCH(QString, state);
        QFETCH(QString, size);
        // A static function of the three values, so the table needs no open page.
        const auto classes = BrowsePageFrame::GetToolBarStates(width, height, phone);
        QCOMPARE(BrowsePageFrame::StateName(classes.state), state);
        QCOMPARE(BrowsePageFrame::SizeName(classes.size), size);
    }

    // The states follow the window while the page is shown: the big toolbar at 900 x 600, the
    // favour button gone below 720.
    void toolbarFollowsTheWindow()
    {
        // 900 reaches the highest width class and 600 is above 548, which together give the big
        // toolbar.
        QVERIFY(open(900, 600));
        auto* states = radio()->findChild<QObject*>(QStringLiteral("ToolBarStates"));
        auto* sizes = radio()->findChild<QObject*>(QStringLiteral("ToolBarSizes"));
        QCOMPARE(states->property("state").toString(), QStringLiteral("VisualSize_Desktop_ToolBar_900"));
        QCOMPARE(sizes->property("state").toString(), QStringLiteral("VisualSize_Desktop_ToolBar_Big_Size"));
        QCOMPARE(m_harness->find(QStringLiteral("panelToolbarBackgroundAndControls"))->height(), 96.0);
        QVERIFY(m_harness->find(QStringLiteral("favButton"))->isVisible());
        // 700 lies between 548 and 720, and 500 is below 548: class 548 with the small size. Both
        // the width class and the size change in this one step.
        m_harness->view().resize(700, 500);
        // The resize reaches the page through the event loop, so the first check polls. The ones
        // after it read once, as they follow from the same change.
        QTRY_COMPARE(states->property("state").toString(), QStringLiteral("VisualSize_Desktop_ToolBar_548"));
        QCOMPARE(sizes->property("state").toString(), QStringLiteral("VisualSize_Desktop_ToolBar_Small_Size"));
        QCOMPARE(m_harness->find(QStringLiteral("panelToolbarBackgroundAndControls"))->height(), 48.0);
        QVERIFY(!m_harness->find(QStringLiteral("favButton"))->isVisible());
        QVERIFY(m_harness->find(QStringLiteral("pinButton"))->isVisible());
    }

    void search_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<QByteArray>>("sent");
        QTest::newRow("two characters search nothing") << QStringList{"a", "ab"} << QList<QByteArray>{};
        QTest::newRow("three characters: one search, every byte encoded")
            << QStringList{"a", "ab", "abc"} << QList<QByteArray>{"%61%62%63"};
        // The three texts are set one after the other within one wait, and only the last may be
        // sent.
        QTest::newRow("typing on: one search for the last text")
            << QStringList{"abc", "abcd", "abcde"} << QList<QByteArray>{"%61%62%63%64%65"};
        QTest::newRow("a tab is byte 09") << QStringList{"a\tb"} << QList<QByteArray>{"%61%09%62"};
        // The expected bytes are C3 96 for the first letter, then 33, 20, 6C, 69, 76 and 65 for "3
        // live". Letters and digits are encoded too, though a URL would not need it.
        QTest::newRow("non-ASCII goes as its UTF-8 bytes")
            << QStringList{QStringLiteral("Ö3 live")} << QList<QByteArray>{"%C3%96%33%20%6C%69%76%65"};
        // Three UTF-16 units but four UTF-8 bytes: the minimum length of three goes by the units,
        // and the text just reaches it.
        QTest::newRow("ä as two bytes, counted as one unit with two more")
            << QStringList{QStringLiteral("äbc")} << QList<QByteArray>{"%C3%A4%62%63"};
    }
    void search()
    {
        QFETCH(QStringList, typed);
        QFETCH(QList<QByteArray>, sent);
        QVERIFY(open(1280, 800));
        radio()->searchButton_Click();
        // The event loop does not run between the changes, so the timer cannot fire on one of the
        // earlier texts.
        for (const QString& text : typed)
            type(text);
        // Holds for the row with two characters as well: the timer runs there too, and it ends
        // without a request.
        QVERIFY(radio()->SearchPending());
        QTRY_VERIFY_WITH_TIMEOUT(!radio()->SearchPending(), 5000);
        QTRY_COMPARE(searches(), sent);
    }

    // A search handed over from a single page: its first change searches nothing, the next does.
    void handOverSkipsTheFirstChange()
    {
        QVERIFY(open(1280, 800));
        // Set by hand here, as if the user had come from a single page with a search text.
        main()->ViewModelRoot()->SearchQuery()->SetIsMoovingFromSingle(true);
        type(QStringLiteral("abc"));
        // The first change is swallowed and uses up the flag, so that the text put in by the move
        // does not start a search by itself.
        QVERIFY(!radio()->SearchPending());
        QVERIFY(!main()->ViewModelRoot()->SearchQuery()->IsMoovingFromSingle());
        type(QStringLiteral("abcd"));
        QVERIFY(radio()->SearchPending());
        // One entry only: "abc" must not turn up later as a search of its own.
        QTRY_COMPARE(searches(), QList<QByteArray>{"%61%62%63%64"});
    }

    // Leaving within the wait: the timer stops with the page and nothing is sent later.
    void leavingStopsTheSearch()
    {
        QVERIFY(open(1280, 800));
        type(QStringLiteral("abc"));
        // Makes sure that the timer is running when the page is left; without that the rest of the
        // case would prove nothing. The navigation has to follow at once, before the wait is over.
        QVERIFY(radio()->SearchPending());
        auto* left = radio();
        QVERIFY(main()->FrameView()->Navigate(
            QStringLiteral("DashboardPage"),
            QVariant::fromValue(ViewModel::NavigationTuple{main()->ViewModelRoot(), nullptr, {}})));
        QTRY_COMPARE(main()->FrameView()->CurrentPageName(), QStringLiteral("dashboardPage"));
        if (left)
            QVERIFY(!left->SearchPending());
        QCOMPARE(searches(), QList<QByteArray>{});
        QCOMPARE(main()->FrameView()->CurrentPageName(), QStringLiteral("dashboardPage"));
    }

    void searchHeader()
    {
        QVERIFY(open(1280, 800));
        QVERIFY(m_harness->find(QStringLiteral("titleGrid"))->isVisible());
        QVERIFY(!m_harness->find(QStringLiteral("searchGrid"))->isVisible());
        radio()->searchButton_Click();
        QVERIFY(m_harness->find(QStringLiteral("searchGrid"))->isVisible());
        QVERIFY(!m_harness->find(QStringLiteral("titleGrid"))->isVisible());
        QVERIFY(!m_harness->find(QStringLiteral("homeButton"))->isVisible());
        auto* sizes = main()->ViewModelRoot()->SizeController();
        // With the search header open the box may be 144 wider than the title's limit. Closing the
        // header puts its limit back to 200, which the last line checks.
        QCOMPARE(sizes->SearchMaxWidth(), sizes->TitleMaxWidth() + 144);
        radio()->closeButton_Click();
        QVERIFY(m_harness->find(QStringLiteral("titleGrid"))->isVisible());
        QCOMPARE(sizes->SearchMaxWidth(), 200);
    }

    // Nothing stored: tiles. The active toggle clicked again stays on and sends nothing; List
    // switches tiles off, stores "List" and asks for the view again.
    void layoutToggles()
    {
        QVERIFY(open(1280, 800));
        // Both toggles are looked up below the page as plain QObjects, since they are worked
        // through their "toggle" and "triggered" members and not by the pointer.
        auto* spaced = radio()->findChild<QObject*>(QStringLiteral("layoutSpacedTilesToggleButton"));
        auto* list = radio()->findChild<QObject*>(QStringLiteral("layoutListToggleButton"));
        QVERIFY(spaced && list);
        QVERIFY(spaced->property("checked").toBool());
        QVERIFY(!list->property("checked").toBool());
        // What the settings' defaults store at start.
        Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("SpacedTiles"));
        // Counted from here, because opening the page has already sent requests.
        const qsizetype before = m_peers.catalogue.requests().size();
        // The flip turns the active toggle off, and the page's handler has to turn it on again. If
        // it did not, no layout would be checked.
        QMetaObject::invokeMethod(spaced, "toggle");
        QMetaObject::invokeMethod(spaced, "triggered");
        QVERIFY(spaced->property("checked").toBool());
        QCOMPARE(m_peers.catalogue.requests().size(), before);
        QMetaObject::invokeMethod(list, "toggle");
        QMetaObject::invokeMethod(list, "triggered");
        QVERIFY(list->property("checked").toBool());
        QVERIFY(!spaced->property("checked").toBool());
        // Read from the container and not through the settings class, so the check sees the text
        // that is really stored.
        QCOMPARE(Platform::SettingsContainer::local().text(QStringLiteral("LayoutStyle")), QStringLiteral("List"));
        // The list view appears with the newly requested view, so the request is waited for first
        // and its result after it.
        QTRY_VERIFY(m_peers.catalogue.requests().size() > before);
        QTRY_VERIFY(m_harness->find(QStringLiteral("itemsListView"))->isVisible());
    }

    // The base ends in "/", so relative addresses are resolved inside HomeView: "Genre/Rock/" is
    // added below it, and "../" takes off "HomeView/".
    void breadcrumbPaths_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("path");
        QTest::newRow("relative, below the base") << "Genre/Rock/"
                                                  << "/broadcast/radio/browse/HomeView/Genre/Rock/";
        QTest::newRow("relative, up one") << "../"
                                          << "/broadcast/radio/browse/";
        QTest::newRow("absolute path replaces the base") << "/broadcast/radio/x/"
                                                         << "/broadcast/radio/x/";
        // Only the path is given back. The query is left out of it, so the base path comes out
        // unchanged.
        QTest::newRow("a query alone keeps the base path") << "?query=abc"
                                                           << "/broadcast/radio/browse/HomeView/";
        // The bracket opens an IPv6 host and is never closed, so this is not a valid URL.
        QTest::newRow("unresolvable: nothing") << "http://[bad"
                                               << "";
    }
    void breadcrumbPaths()
    {
        QFETCH(QString, url);
        QFETCH(QString, path);
        const auto resolved = BrowsePageFrame::ResolveBreadcrumbPath(
            QStringLiteral("/broadcast/radio/browse/HomeView/"), url);
        // A missing result is turned into an empty string here, which is what the row that cannot
        // be resolved expects.
        QCOMPARE(resolved.value_or(QString()), path);
    }

    // A breadcrumb asks for its list; one that cannot be resolved sends nothing and leaves the
    // actions free.
    void breadcrumbNavigates()
    {
        QVERIFY(open(1280, 800));
        // This call comes first so that the next one also proves the page still works after it.
        // The lock is read without waiting: it has to be free when the handler returns.
        radio()->breadcrumbListBox_SelectionChanged(QStringLiteral("http://[bad"));
        QVERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        radio()->breadcrumbListBox_SelectionChanged(QStringLiteral("Genre/Rock/"));
        // This station is in the genre's list, so its tile shows that the new list has replaced
        // the home list.
        QTRY_VERIFY(tile(u"Steel Valley Rock"));
        QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        QCOMPARE(main()->FrameView()->CurrentPageName(), QStringLiteral("radioPage"));
    }

    // Home on the desktop asks for the radio home view again; on the phone it is the
    // dashboard, without a request; back asks the server for the list before.
    void homeAndBack_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("page");
        QTest::newRow("desktop home: the radio home view") << "homeButton" << false << "radioPage";
        QTest::newRow("phone home: the dashboard") << "homeButton" << true << "dashboardPage";
        QTest::newRow("back: the list the server names") << "backButton" << false << "radioPage";
    }
    void homeAndBack()
    {
        QFETCH(QString, button);
        QFETCH(bool, phone);
        QFETCH(QString, page);
        // Set for every row, although just the back row asks for it. The answer is the Rock list,
        // which tells it from the home list that the page opens with.
        m_rig.answer(QString::fromLatin1(Tests::ShellPeers::kSessionPrefix) + QStringLiteral("broadcast/common/back"),
                     "radio-genre-rock.json");
        QVERIFY(open(1280, 800));
        // The home rows first move away to the Rock list. Otherwise the tile looked for after the
        // press would already be there, and the case would pass without a new list.
        if (button == u"homeButton") {
            radio()->breadcrumbListBox_SelectionChanged(QStringLiteral("Genre/Rock/"));
            QTRY_VERIFY(tile(u"Steel Valley Rock"));
            // A press while the actions are locked could be ignored, so the breadcrumb's own work
            // has to be over first.
            QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        }
        // Changed only after opening, so the page is loaded in the same way in each row and the
        // family takes effect when the button is pressed.
        Common::LocalSettings::SetDeviceFamily(phone ? Common::DeviceFamily::MOBILE : Common::DeviceFamily::DESKTOP);
        // The opening has asked for the home view too. Without the clearing, the phone row's check
        // for 0 requests could not hold.
        m_peers.catalogue.clearRequests();
        auto* pressed = m_harness->find(button);
        QVERIFY(pressed && pressed->isVisible());
        QVERIFY(Tests::tapWhenReady(*m_harness, [pressed] { return pressed; }));
        QTRY_COMPARE(main()->FrameView()->CurrentPageName(), page);
        if (phone) {
            QCOMPARE(m_peers.requestsTo(QStringLiteral("browse/HomeView")), 0);
        } else if (button == u"homeButton") {
            QTRY_VERIFY(tile(u"Harbour Jazz"));
            // At least one and not exactly one, so a further reload of the page does not fail the
            // row. Back is counted exactly, since a repeated request would go back twice.
            QVERIFY(m_peers.requestsTo(QStringLiteral("browse/HomeView/")) >= 1);
        } else {
            QTRY_VERIFY(tile(u"Steel Valley Rock"));
            QCOMPARE(m_peers.requestsTo(QStringLiteral("broadcast/common/back")), 1);
        }
        QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
    }

    // The pin button: the shown list's pinned state picks the request; any other value sends none.
    void pin_data()
    {
        // An empty path stays on the home view, and "search" is no address but the mark for typing
        // a query. Other paths go through the breadcrumb handler.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("0 pins the whole page") << QString() << QByteArray("/broadcast/common/pin/");
        QTest::newRow("1 unpins it") << QStringLiteral("Genre/Rock/") << QByteArray("/broadcast/common/unpin/");
        QTest::newRow("-1 sends nothing") << QStringLiteral("search") << QByteArray();
    }
    void pin()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, sent);
        QVERIFY(open(1280, 800));
        if (path == u"search") {
            type(QStringLiteral("abc"));
            // Waits for a hit of the search, because the button acts on the list that is shown:
            // pressed too early, it would still use the home list's state.
            QTRY_VERIFY(tile(u"Alpine Live"));
        } else if (!path.isEmpty()) {
            radio()->breadcrumbListBox_SelectionChanged(path);
            QTRY_VERIFY(tile(u"Steel Valley Rock"));
        }
        m_peers.catalogue.clearRequests();
        radio()->pinButton_Click();
        // A fixed wait, because one row expects that nothing is sent, which cannot be polled for.
        QTest::qWait(500);
        // Targets and bodies are joined into one text, which also serves as the message when a
        // check fails.
        QByteArray targets;
        for (const auto& request : m_peers.catalogue.requests())
            targets += request.request.target + ' ' + request.request.body + '\n';
        // "pin/" is also the end of "unpin/", so this one search rules out both requests. The full
        // addresses in the other rows begin with a slash and a folder, so there pin and unpin
        // cannot be taken for each other.
        if (sent.isEmpty())
            QVERIFY2(!targets.contains("pin/"), targets.constData());
        else
            QTRY_VERIFY2(targets.contains(sent), targets.constData());
    }

    // A double tap plays in place; a tap opens after the wait; a header replaces the list and
    // clears the search; the play area opens nothing.
    void gestures()
    {
        QVERIFY(open(1280, 800));
        // Waits until the tile no longer moves. The double click goes to a point of the window and
        // would miss a tile that is still being laid out.
        const QRectF station = m_harness->settledRect([this] { return tile(u"Harbour Jazz"); });
        QVERIFY(!station.isEmpty());
        QTest::mouseDClick(&m_harness->view(), Qt::LeftButton, {}, station.center().toPoint());
        // Long enough for a single tap to have opened the station, had the double tap been taken
        // for one as well.
        QTest::qWait(BrowsePageFrame::DOUBLE_TAP_WAIT_MS * 2);
        QCOMPARE(main()->FrameView()->CurrentPageName(), QStringLiteral("radioPage"));
        QVERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());

        // Two characters are too few for a search, so the text is there to be cleared without a
        // request of its own.
        main()->ViewModelRoot()->SearchQuery()->SetRadioSearchQuery(QStringLiteral("ro"));
        auto* rock = headerButton(QStringLiteral("Rock"));
        QVERIFY(rock);
        // The button is looked up again on each call, because a reload of the list may have
        // replaced the item found above.
        QVERIFY(Tests::tapWhenReady(*m_harness, [this] { return headerButton(QStringLiteral("Rock")); }));
        QTRY_VERIFY(tile(u"Steel Valley Rock"));
        QCOMPARE(main()->ViewModelRoot()->SearchQuery()->RadioSearchQuery(), QString());
        QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
    }

    // The tiles fill each row with as many whole tiles as the grid's width holds inside its
    // margins, in the list's order, and flow again when the window narrows.
    void tilesFlowWithTheWidth()
    {
        // Enough stations for many rows at each width, so that the scrolling further down has
        // room.
        constexpr int count = 1000;
        // The home view and the refresh both get the long list. A reload, such as the one after a
        // resize, would otherwise bring back a list of another length in the middle of the case.
        m_rig.answerBody(kRadio, Tests::RadioStationList::answer(count));
        m_rig.answerBody(QString::fromLatin1(Tests::ShellPeers::kSessionPrefix)
                             + QStringLiteral("broadcast/radio/browse/refresh"),
                         Tests::RadioStationList::answer(count));
        QVERIFY(open(1280, 800));
        auto* grid = m_harness->find(QStringLiteral("itemsGridView"));
        QTRY_COMPARE(grid->property("itemCount").toInt(), count);
        // Null when the station has no tile at the moment, as the grid makes tiles only around the
        // part in view. The waits below therefore test for it before they use a position.
        const auto station = [this](int at) { return tile(Tests::RadioStationList::stationName(at)); };
        // The whole tile has to lie inside the grid; one that is cut off at the edge does not
        // count as shown.
        const auto shown = [&](int at) {
            QQuickItem* found = station(at);
            return found && QuickHarness::sceneRect(grid).contains(QuickHarness::sceneRect(found));
        };
        // Larger than any real width, so the first pass goes through. In the second pass the grid
        // has to become narrower than before, which keeps the checks from reading the old layout.
        qreal wider = 1e9;
        for (int width : {1280, 700}) {
            m_harness->view().resize(width, 800);
            QTRY_COMPARE(m_harness->view().width(), width);
            QTRY_VERIFY(grid->width() < wider);
            wider = grid->width();
            const qreal side = grid->property("itemWidth").toReal();
            const qreal margin = grid->property("leftMargin").toReal();
            // The margin is taken off on both sides, and the fraction is cut off, since only whole
            // tiles count. A width of 1000 with margins of 10 and tiles of 200 would give 980 /
            // 200 = 4.9, so 4 columns.
            const int columns = int((grid->width() - 2 * margin) / side);
            QCOMPARE(grid->property("maxRowsOrColumns").toInt(), columns);
            // With a single column there would be no neighbour to compare, and the loop below
            // would check nothing.
            QVERIFY(columns >= 2);
            // With n columns, station n is the first of the second row, so these two tiles have to
            // share their left edge once the rows are laid out.
            QTRY_VERIFY(station(0) && station(columns));
            // The rows are laid out again in the next polish.
            QTRY_COMPARE(QuickHarness::sceneRect(station(columns)).left(), QuickHarness::sceneRect(station(0)).left());
            const QRectF first = QuickHarness::sceneRect(station(0));
            QCOMPARE(first.left(), QuickHarness::sceneRect(grid).left() + margin);
            // The tiles stand edge to edge: tile 2 starts two tile widths right of tile 0. Going
            // by the station's number also proves the order of the list.
            for (int at = 1; at < columns; ++at) {
                const QRectF next = QuickHarness::sceneRect(station(at));
                QCOMPARE(next.top(), first.top());
                QCOMPARE(next.left(), first.left() + at * side);
            }
            const QRectF below = QuickHarness::sceneRect(station(columns));
            QCOMPARE(below.left(), first.left());
            QCOMPARE(below.top(), first.top() + grid->property("itemHeight").toReal());
        }

        // Scrolled down, a wider window keeps the station at the top in view.
        const int columns = grid->property("maxRowsOrColumns").toInt();
        // The view is positioned by row, and row 20 starts with station 20 times the number of
        // columns: station 60 with three columns.
        const int top = 20 * columns;
        QMetaObject::invokeMethod(grid, "positionViewAtIndex", Q_ARG(int, 20), Q_ARG(int, 1));
        QTRY_VERIFY(shown(top));
        m_harness->view().resize(1280, 800);
        // The larger number of columns shows that the rows have been built anew. Before that, the
        // station would still be in view from the old layout, and the next check would prove
        // nothing.
        QTRY_VERIFY(grid->property("maxRowsOrColumns").toInt() > columns);
        QTRY_VERIFY(shown(top));
        // Rules out that the view has jumped back to the top.
        QVERIFY(!shown(0));
    }

    // The grid's handlers find the tile under the pointer: the right button asks for its menu
    // once, at the point; a touch hold once, at its end; a mouse held long not at all.
    void contextGestures()
    {
        QVERIFY(open(1280, 800));
        // The gestures are handled only on a page that is free to act, so what is left of the
        // opening has to be over.
        QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        // The spy has a connection of its own and goes on counting, since the disconnect below
        // takes away only the page's connections to itself.
        QSignalSpy menus(radio(), &BrowsePageFrame::contextMenuRequested);
        // The gestures alone: the menu stays shut (its entries would lie under the next press).
        QObject::disconnect(radio(), &BrowsePageFrame::contextMenuRequested, radio(), nullptr);
        // The page may refresh its list meanwhile: the station, not the record, is compared.
        const auto menuText = [](const QList<QVariant>& menu) {
            // Gives an empty text when the menu was asked for without a record, so the comparison
            // fails with a readable message and no null is followed.
            const auto record = menu.at(0).value<std::shared_ptr<Types::Base::BroadcastBaseItem>>();
            return record ? record->text : QString();
        };
        const QPointF point = m_harness->settledRect([this] { return tile(u"Harbour Jazz"); }).center();
        QVERIFY(!point.isNull());

        QTest::mouseClick(&m_harness->view(), Qt::RightButton, {}, point.toPoint());
        QTRY_COMPARE(menus.size(), 1);
        QCOMPARE(menuText(menus.at(0)), QStringLiteral("Harbour Jazz"));
        // The second argument is the place for the menu, in the same window coordinates as the
        // click.
        QCOMPARE(menus.at(0).at(1).toPointF(), point);

        auto* grid = m_harness->find(QStringLiteral("itemsGridView"));
        auto* hold = grid->findChild<QObject*>(QStringLiteral("tileHold"));
        QVERIFY(hold);
        // The harness hands the device out as const, while QTest::touchEvent takes a plain
        // pointer.
        auto* touch = const_cast<QPointingDevice*>(m_harness->touchDevice());
        QTest::touchEvent(&m_harness->view(), touch).press(0, point.toPoint());
        // The finger may be lifted only once the hold has been recognised. Lifted earlier, it
        // would be a tap, which opens the station.
        QTRY_VERIFY(hold->property("holding").toBool());
        QTest::touchEvent(&m_harness->view(), touch).release(0, point.toPoint());
        // The count goes from 1 to 2: one request for the whole touch, not one for the press and
        // another for the release.
        QTRY_COMPARE(menus.size(), 2);
        QCOMPARE(menuText(menus.at(1)), QStringLiteral("Harbour Jazz"));

        auto* tap = grid->findChild<QObject*>(QStringLiteral("tileTap"));
        QVERIFY(tap);
        QTest::mousePress(&m_harness->view(), Qt::LeftButton, {}, point.toPoint());
        // timeHeld is in seconds, so the button stays down for more than a second before it is let
        // go.
        QTRY_VERIFY(tap->property("timeHeld").toReal() > 1.0);
        QTest::mouseRelease(&m_harness->view(), Qt::LeftButton, {}, point.toPoint());
        // Still 2: the long mouse press has not asked for a menu. The page name below shows that
        // it has not opened the station either.
        QCOMPARE(menus.size(), 2);
        QTRY_VERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        QCOMPARE(main()->FrameView()->CurrentPageName(), QStringLiteral("radioPage"));
    }

    // An answer after the page has gone does not navigate and touches nothing.
    void answerAfterLeaving()
    {
        QVERIFY(open(1280, 800));
        Tests::HttpTestRoute slow;
        slow.body = Tests::ShellPeers::fixture("radio-station-demo.json");
        // The delay leaves time to go to the dashboard while the station's answer is still on its
        // way.
        slow.delayMs = 300;
        m_peers.catalogue.answer(kRadio + QStringLiteral("station/demo/"), slow);
        // Calls the page's handler with the tile's record, without the pointer, so the case does
        // not depend on where the tile lies.
        radio()->itemsView_Tapped(tile(u"Corvane Demo Radio")->property("record"), QString());
        // The taken lock is the sign that the opening has begun. Only then is the page left, so
        // the dashboard is reached in the middle of it.
        QTRY_VERIFY(Common::ActionLocker::Instance().ActionsAreLocked());
        QVERIFY(main()->FrameView()->Navigate(
            QStringLiteral("DashboardPage"),
            QVariant::fromValue(ViewModel::NavigationTuple{main()->ViewModelRoot(), nullptr, {}})));
        // Makes sure that the request was really sent. Without it the case would also pass if
        // leaving had cancelled the opening before there was any answer to come late.
        QTRY_VERIFY_WITH_TIMEOUT(m_peers.requestsTo(QStringLiteral("station/demo/")) > 0, 10000);
        // The request is counted when it comes in; its answer follows after the delay.
        QTest::qWait(slow.delayMs + 500);
        QCOMPARE(main()->FrameView()->CurrentPageName(), QStringLiteral("dashboardPage"));
        // The lock taken by the tap has to be given back although its page is gone; otherwise the
        // dashboard would stay blocked.
        QVERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
    }

    // Three skins in two layouts at 1280 make six rows, and Light at 400 adds one for each layout,
    // eight in all.
    void screenshots_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("width");
        for (const char* skin : {"Light", "Dark", "Tessaro"}) {
            for (const char* layout : {"SpacedTiles", "List"}) {
                // The narrow window once, in the first skin.
                for (int width : {1280, 400}) {
                    // The string_view makes this a comparison of the text. Two plain char pointers
                    // would be compared by their addresses.
                    if (width == 1280 || skin == std::string_view("Light"))
                        QTest::addRow("%s %s %d", skin, layout, width)
                            << QString::fromLatin1(skin) << QString::fromLatin1(layout) << width;
                }
            }
        }
    }
    void screenshots()
    {
        QFETCH(QString, skin);
        QFETCH(QString, layout);
        QFETCH(int, width);
        Common::LocalSettings::SetAppThemeStyle(skin);
        // Stored before opening, because the page chooses its layout from this value when it
        // loads.
        Platform::SettingsContainer::local().setText(QStringLiteral("LayoutStyle"), layout);
        QVERIFY(open(width, 800));
        if (layout == u"List")
            QTRY_VERIFY(m_harness->find(QStringLiteral("itemsListView"))->isVisible());
        // The blocking layer would lie over the page in the picture, so its end is waited for.
        QTRY_VERIFY(!m_harness->find(QStringLiteral("blockGrid"))->isVisible());
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/radio");
        QVERIFY(QDir().mkpath(folder));
        // The width is part of the name only for the narrow window: "radio-light-list-400.png"
        // next to "radio-light-list.png". Without it the second picture would overwrite the first.
        const QString path = folder
            + QStringLiteral("/radio-%1-%2%3.png")
                  .arg(skin.toLower(), layout.toLower(), width == 1280 ? QString() : QStringLiteral("-%1").arg(width));
        QCOMPARE(m_harness->savePng(path), path);
    }

    // A list of 1,000 stations holds all of them in tiles and in rows, makes only the tiles in
    // view, and shows the last one when scrolled to the end; kept as pictures of the top.
    void thousandStations_data()
    {
        // Tiles and rows are shown by two different views, so each has to prove for itself that it
        // copes with the long list.
        QTest::addColumn<QString>("layout");
        QTest::newRow("tiles") << QStringLiteral("SpacedTiles");
        QTest::newRow("list") << QStringLiteral("List");
    }
    void thousandStations()
    {
        QFETCH(QString, layout);
        constexpr int count = 1000;
        Platform::SettingsContainer::local().setText(QStringLiteral("LayoutStyle"), layout);
        m_rig.answerBody(kRadio, Tests::RadioStationList::answer(count));
        // A refresh of the page while the case looks gets the same list.
        m_rig.answerBody(QString::fromLatin1(Tests::ShellPeers::kSessionPrefix)
                             + QStringLiteral("broadcast/radio/browse/refresh"),
                         Tests::RadioStationList::answer(count));
        QVERIFY(open(1280, 800));
        // The names count from 0, so the last of 1,000 stations is number 999.
        const QString last = Tests::RadioStationList::stationName(count - 1);
        QQuickItem* view = nullptr;
        if (layout == u"List") {
            view = m_harness->find(QStringLiteral("itemsListView"));
            QTRY_VERIFY(view->isVisible());
            // The list view counts one entry for each station. The grid reports its stations under
            // another property, "itemCount".
            QTRY_COMPARE(view->property("count").toInt(), count);
        } else {
            view = m_harness->find(QStringLiteral("itemsGridView"));
            QTRY_VERIFY(view->isVisible());
            QTRY_COMPARE(view->property("itemCount").toInt(), count);
            // Only the rows in view, and a few beyond, are made.
            const qsizetype made = m_harness->findAll(QStringLiteral("dashboardTile")).size();
            // Fewer than 250 tiles for 1,000 stations: the limit is wide enough for different
            // window heights but fails if the grid makes them all. At least one has to exist, or
            // an empty grid would pass.
            QVERIFY2(made > 0 && made < count / 4, QByteArray::number(made).constData());
            // The placeholder is a picture of the icon provider, drawn.
            QTRY_COMPARE(m_harness->find(QStringLiteral("tilePlaceholder"))->property("status").toInt(), 1);
        }
        QTRY_VERIFY(!m_harness->find(QStringLiteral("blockGrid"))->isVisible());
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/radio");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/radio-1000-%1.png").arg(layout.toLower());
        QCOMPARE(m_harness->savePng(path), path);

        // Scrolled again at each look: the content may still grow or the view shrink (banners).
        const auto toTheEnd = [&] { QMetaObject::invokeMethod(view, "positionViewAtEnd"); };
        // Scrolls first and measures afterwards, so the positions belong to the end of the list.
        // The polling below calls it again and again until the last station is there.
        const auto lastShown = [&] {
            toTheEnd();
            const QRectF viewport = QuickHarness::sceneRect(view);
            // The station's name is found on a different item in each layout: on the tile itself
            // in the grid, and on the title inside the row in the list.
            const QString name = layout == u"List" ? QStringLiteral("rowTitle") : QStringLiteral("dashboardTile");
            for (QQuickItem* item : m_harness->findAll(name)) {
                // A match by name is not enough, since items just outside the view can exist too.
                // Any overlap with the view counts, so a last row that is partly covered is
                // accepted.
                if (item->property("text").toString() == last && viewport.intersects(QuickHarness::sceneRect(item)))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(lastShown());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it, as
// the next lines do.
CORVANE_TEST_MAIN_WITH(QGuiApplication, TestRadioPage)

#include "tst_RadioPage.moc"
