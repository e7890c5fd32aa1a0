/*
 * Runs page navigation against a local catalogue server and compares what goes out with what comes
 * back: the exact request targets, the kind of page returned, the back and home flags, and the
 * ordered log of calls to the page fakes. The helpers build JSON answers; a case primes one for a
 * path, awaits the navigation task and then inspects the state. Request log, settings and rig are
 * set up anew before each case, so logs compared as a whole contain just that case's work.
 */
#include "api/broadcast/BroadcastRequestParts.h"
#include "api/requests/Connector.h"
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/BrowseFixture.h"
#include "tests/helpers/NavigationTestRig.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/TemporaryHome.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastListView.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/StationFlagAddress.h"

#include <QSignalSpy>
#include <QTest>

using namespace Corvane;
using Api::Requests::Connector;
using Common::ActivePageName;
using Common::BroadcastType;
using Tests::NavigationTestRig;
using ViewModel::PageNavigationViewModel;

// Runs before main, ahead of the settings calls that init() makes for each case.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Starts each primed path and each expected request target below, so the session the fixture
// prepares has to match it.
const QByteArray kSession = "/3.0/sid-7";
// Expected byte for byte, order included, in the radio home request. The refresh request spells
// its filter out separately, because there the stream format leads and wma_minq is absent.
const QByteArray kRadioFilter = "mp3_minq=-1&aac_minq=-1&wma_minq=-1&perfect_cuts=0&recordability_min=unrestricted"
                                "&stream_format=mp3,aac&stream_grouping=1&orderby=rank&orderdirection=desc";

// An item of a list answer: its text and its target (null for none).
struct Entry {
    QString text;
    QString url;
};

// Adds the quotes but escapes nothing, so the text passed in must hold no quote, backslash or
// control character, or the answer stops being valid JSON.
QByteArray quoted(const QString& text) { return '"' + text.toUtf8() + '"'; }

// A browse list answer of the radio or the podcast tree, with labels and breadcrumbs.
QByteArray listAnswer(const char* viewType, bool backEnabled, const QStringList& crumbs, const QList<Entry>& items,
                      const QString& basePath)
{
    // The TYPES table gives each type name a number, and every object then names its type by that
    // number: 1 is the view itself, 2 a label, 3 a breadcrumb. The numbers written below have to
    // agree with this table.
    QByteArray body = R"({"TYPES":{")" + QByteArray(viewType)
        + R"(":1,"jData.broadcast.Label":2,"jData.broadcast.Breadcrumb":3},"TYPE":1,"basePath":)" + quoted(basePath)
        + R"(,"isBackEnabled":)" + (backEnabled ? "true" : "false") + R"(,"breadcrumbs":[)";
    // The comma goes in front of each element but the first, so an empty list gives a plain []
    // with no trailing comma.
    for (qsizetype i = 0; i < crumbs.size(); ++i)
        body += QByteArray(i ? "," : "") + R"({"TYPE":3,"text":)" + quoted(crumbs[i]) + "}";
    body += R"(],"data":[)";
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Item ids count from 1. The entry {"Rock", "r"} in first place becomes
        // {"TYPE":2,"itemID":1,"text":"Rock","navigationURL":"r"}.
        body += QByteArray(i ? "," : "") + R"({"TYPE":2,"itemID":)" + QByteArray::number(i + 1) + R"(,"text":)"
            + quoted(items[i].text);
        // Leaving the key out is what makes an item without a target; the radio pages drop such
        // items, the podcast pages keep them.
        if (!items[i].url.isNull())
            body += R"(,"navigationURL":)" + quoted(items[i].url);
        body += "}";
    }
    return body + "]}";
}

// The base path ends in Genre/ and so differs from the path a fresh radio page state holds. That
// difference lets a test see whether the state was updated from the answer.
QByteArray radioList(bool backEnabled, const QStringList& crumbs, const QList<Entry>& items)
{
    return listAnswer("jData.broadcast.radio.BrowseListView", backEnabled, crumbs, items,
                      QStringLiteral("/broadcast/radio/browse/HomeView/Genre/"));
}

// Same body as the radio list under another view type and base path. The type name is what decides
// which tree accepts the answer.
QByteArray podcastList(bool backEnabled, const QStringList& crumbs, const QList<Entry>& items)
{
    return listAnswer("jData.broadcast.podcast.BrowseListView", backEnabled, crumbs, items,
                      QStringLiteral("/broadcast/podcast/browse/HomeView/Category/"));
}

// A station page; a null flag leaves the stream out, so the page has no data record.
QByteArray stationAnswer(const QString& flag, bool backEnabled = true)
{
    // The answer carries no now-playing record, so a record found on the station later was added
    // by the navigation code. Back is enabled unless the caller says otherwise.
    QByteArray body = R"({"TYPES":{"jData.broadcast.radio.SingleStationEntity":1,"jData.broadcast.radio.Stream":2},)"
                      R"("TYPE":1,"isBackEnabled":)"
        + QByteArray(backEnabled ? "true" : "false");
    // Asks for null, not for emptiness, so an empty flag can still be sent inside a complete
    // stream.
    if (!flag.isNull())
        body += R"(,"data":{"TYPE":2,"itemID":5,"stream":{"streamUID":"alpha","flag":)" + quoted(flag) + "}}";
    return body + "}";
}

// Says back is enabled. The page opened from an episode's podcast turns back off all the same,
// which shows that the flag is not taken from the answer there.
const QByteArray kPodcastAnswer = R"({"TYPES":{"jData.broadcast.podcast.SinglePodcastView":1},"TYPE":1,)"
                                  R"("isBackEnabled":true,"data":{"podcast":{"podcastUID":"pc-9"}}})";
// Carries no back flag at all, and its view type is distinct from the podcast view, so it also
// serves as the wrong answer where a podcast is expected.
const QByteArray kEpisodeAnswer = R"({"TYPES":{"jData.broadcast.podcast.SingleEpisodeView":1},"TYPE":1,)"
                                  R"("data":{"episode":{"episodeUID":"ep-1"}}})";

// Reduces a list to its texts in order, so one comparison covers filtering and sequence. The view
// and its data must be present, since both are dereferenced unchecked.
QStringList texts(const std::shared_ptr<Types::Base::BroadcastListView>& view)
{
    QStringList seen;
    for (const auto& item : *view->Data())
        seen << item->text;
    return seen;
}

using Answer = PageNavigationViewModel::Answer;

// Uses the plain base view: the button rules look at which of the two views is set and at its back
// flag, not at the concrete page type.
Answer singleViewAnswer(bool backEnabled)
{
    auto answer = std::make_shared<Types::Base::BroadcastAnswer>();
    answer->BroadcastSingleViewAnswer = std::make_shared<Types::Base::BroadcastSingleView>();
    answer->BroadcastSingleViewAnswer->isBackEnabled = backEnabled;
    return answer;
}

// Counterpart with the list view set and the single view left null, the form for which the device
// family matters.
Answer listViewAnswer(bool backEnabled)
{
    auto answer = std::make_shared<Types::Base::BroadcastAnswer>();
    answer->BroadcastListViewAnswer = std::make_shared<Types::Base::BroadcastListView>();
    answer->BroadcastListViewAnswer->isBackEnabled = backEnabled;
    return answer;
}

} // namespace

// The rig, the server and targets() come from the fixture. The view model is looked up in the
// current rig at each use, so no reference survives into the rig of the next case.
class TestPageNavigationViewModel : public Tests::BrowseFixture {
    Q_OBJECT

    PageNavigationViewModel& navigation() { return m_rig->pageNavigation(); }

private Q_SLOTS:
    // The server starts once for all cases; the fixture and init() reset the rest.
    void initTestCase() { QVERIFY(startCatalogue()); }

    void init()
    {
        // Comes first so that the settings written next are not undone by it, and the rig is built
        // only after they are in place.
        prepareCase();
        Common::ApplicationSettings::SetIsPodcastSecondaryLanguageInUse(QStringLiteral("0"));
        Common::LocalSettings::SetDeviceFamily(Common::DeviceFamily::DESKTOP);
        m_rig = std::make_unique<NavigationTestRig>(m_server);
        // Radio is the starting page of each case. Tests about other pages change it themselves,
        // and the deactivation test relies on it.
        m_rig->vm->ActivePage()->SetActivePage(ActivePageName::RADIO);
        // Last step, so that anything requested while the rig was being set up does not count as
        // the case's own traffic.
        m_server.clearRequests();
    }

    void cleanup() { endCase(); }

    // The rows add up to this rule: back follows the view's flag and is off without a view. Home
    // is on, except for a list without back on a desktop. So listViewAnswer(false) gives off and
    // off on a desktop, but off and on on a phone.
    void buttons_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("home");
        QTest::newRow("a single view gives its back flag and home on")
            << singleViewAnswer(true) << false << true << true;
        QTest::newRow("a single view without back still has home") << singleViewAnswer(false) << false << false << true;
        QTest::newRow("a list without back on a desktop turns home off too")
            << listViewAnswer(false) << false << false << false;
        QTest::newRow("a list without back on a phone keeps home on") << listViewAnswer(false) << true << false << true;
        QTest::newRow("a list with back has home on") << listViewAnswer(true) << false << true << true;
        QTest::newRow("an answer with neither view: back off, home on")
            << std::make_shared<Types::Base::BroadcastAnswer>() << false << false << true;
        QTest::newRow("no answer: back off, home on") << Answer{} << true << false << true;
    }

    // Back is announced before home, each on every set.
    void buttons()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, phone);
        QFETCH(bool, back);
        QFETCH(bool, home);
        // Set before the buttons are computed, because the same answer gives another home state on
        // another device family.
        Common::LocalSettings::SetDeviceFamily(phone ? Common::DeviceFamily::MOBILE : Common::DeviceFamily::DESKTOP);
        // Both signals write into one list, so the comparison below checks their order as well as
        // their number.
        QStringList notices;
        connect(&navigation(), &PageNavigationViewModel::isBackButtonEnabledChanged, this, [&] { notices << "back"; });
        connect(&navigation(), &PageNavigationViewModel::isHomeButtonEnabledChanged, this, [&] { notices << "home"; });
        navigation().SetNavigationButtonsState(answer);
        QCOMPARE(navigation().IsBackButtonEnabled(), back);
        QCOMPARE(navigation().IsHomeButtonEnabled(), home);
        QCOMPARE(notices, (QStringList{"back", "home"}));
        // The form with two flags sets them as given, without the rules for answers: back on with
        // home off is a state no row above produces.
        navigation().SetNavigationButtonsState(true, false);
        // A set that changes nothing still notifies. After the row for a list with back, back is
        // already true when true arrives again, and a second "back" is expected nonetheless.
        QCOMPARE(notices, (QStringList{"back", "home", "back", "home"}));
        QVERIFY(navigation().IsBackButtonEnabled());
        QVERIFY(!navigation().IsHomeButtonEnabled());
    }

    void radioHome_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QByteArray>("tiles");
        // For tiles the query gains the mode and six columns between leftSideMode and landscape.
        // For the list layout the part is empty, and the two neighbours follow each other
        // directly.
        QTest::newRow("the tile layouts send the column count")
            << QStringLiteral("SpacedTiles") << QByteArray("&tilemode=normal&tilecountdivider=6");
        QTest::newRow("the list layout sends -1") << QStringLiteral("List") << QByteArray();
    }

    // Only the items with a target stay, in order; the page state takes the base path and the
    // last breadcrumb; the page is built, then its live statuses are applied.
    void radioHome()
    {
        QFETCH(QString, layout);
        QFETCH(QByteArray, tiles);
        // Changed after the rig was built, so the request has to read the layout when it is sent.
        Common::ApplicationSettings::SetLayoutStyle(layout);
        // Switched on first, since a fresh value could be off already and the check for off would
        // then prove nothing.
        navigation().SetIsHomeButtonEnabled(true);
        // The answer is primed for the path alone. The query is checked separately through
        // targets(), so a wrong parameter shows as a mismatch there and not as a missing answer.
        m_server.answer(QString::fromLatin1(kSession + "/broadcast/radio/browse/HomeView/"),
                        Tests::jsonAnswer(radioList(
                            true, {"Home", "Rock"},
                            {{"Rock", "broadcast/radio/browse/Rock"}, {"Dead end", QString()}, {"Jazz", "j"}})));
        // The argument is a marker: the expected target does not contain it, so it must have no
        // influence on the request.
        const auto result = Tests::awaitTask(navigation().RadioHomeButtonExecute(QStringLiteral("ignored")));
        QCOMPARE(targets(),
                 (QList<QByteArray>{kSession + "/broadcast/radio/browse/HomeView/?" + kRadioFilter
                                    + "&country=DE&latitude=52.52&longitude=13.40&includeSublists=false"
                                      "&resource=radio&originResource=radio&leftSideMode=none"
                                    + tiles + "&landscape=true"}));
        QVERIFY(result);
        QCOMPARE(result->pageKind, QStringLiteral("Radio"));
        QCOMPARE(result->viewModel, m_rig->vm.get());
        QVERIFY(result->answer->IsListViewPresent<Types::Radio::BroadcastRadioListView>());
        // "Dead end" has no target and is gone, while the remaining two keep their order.
        QCOMPARE(texts(result->answer->BroadcastListViewAnswer), (QStringList{"Rock", "Jazz"}));
        // Off although the answer says back is enabled, a case in which the usual rule for lists
        // would have turned home on.
        QVERIFY(!navigation().IsHomeButtonEnabled());
        auto* state = m_rig->radio().BroadcastPageState();
        QCOMPARE(state->BaseRadioPath(), QStringLiteral("/broadcast/radio/browse/HomeView/Genre/"));
        // The breadcrumbs were Home and Rock, and the last one is kept.
        QCOMPARE(state->LatestBroadcastBreadcrumb()->text, QStringLiteral("Rock"));
        // Compares pointers: the list handed to the page is the very object in the result, already
        // filtered, not a second copy.
        QCOMPARE(m_rig->radio().constructed, {result->answer->BroadcastListViewAnswer});
        // The order is part of the check, since statuses can only be put on a page that has been
        // built.
        QCOMPARE(m_rig->calls(),
                 (QStringList{"radio#1 ConstructPageDueLayout", "status#1 UpdatePageContentFromHistoryList 3"}));
    }

    // An answer that is not a radio list changes no page state, yet home goes off.
    void radioHomeWithAnotherAnswer()
    {
        navigation().SetIsHomeButtonEnabled(true);
        m_server.answer(QString::fromLatin1(kSession + "/broadcast/radio/browse/HomeView/"),
                        Tests::jsonAnswer(stationAnswer(QStringLiteral("f.png"))));
        // A station is a valid answer but not a radio list, so the task ends with an empty result
        // instead of a Play page, unlike the back button.
        QVERIFY(!Tests::awaitTask(navigation().RadioHomeButtonExecute(QString())));
        QVERIFY(!navigation().IsHomeButtonEnabled());
        QVERIFY(m_rig->calls().isEmpty());
        // Still the path without Genre/, so nothing of the answer reached the page state.
        QCOMPARE(m_rig->radio().BroadcastPageState()->BaseRadioPath(),
                 QStringLiteral("/broadcast/radio/browse/HomeView/"));
    }

    // The podcast home always asks for -1 columns, keeps every item, falls back to the
    // breadcrumb "Podcast" and applies no statuses.
    void podcastHome()
    {
        // The empty breadcrumb list forces the fallback name, and the item without a target shows
        // that podcasts are not filtered.
        m_server.answer(QString::fromLatin1(kSession + "/broadcast/podcast/browse/HomeView/"),
                        Tests::jsonAnswer(podcastList(false, {}, {{"News", "n"}, {"No link", QString()}})));
        const auto result = Tests::awaitTask(navigation().PodcastHomeButtonExecute(QString()));
        // -1 columns: no tile parameters, though the layout is tiled.
        QCOMPARE(targets(),
                 (QList<QByteArray>{kSession
                                    + "/broadcast/podcast/browse/HomeView/?mediaType=&country=DE"
                                      "&latitude=52.52&longitude=13.40&primaryLanguage="
                                      "&includeSublists=false&resource=podcast"}));
        QVERIFY(result);
        QCOMPARE(result->pageKind, QStringLiteral("Podcast"));
        QCOMPARE(texts(result->answer->BroadcastListViewAnswer), (QStringList{"News", "No link"}));
        auto* state = m_rig->podcast().BroadcastPageState();
        QCOMPARE(state->BasePodcastPath(), QStringLiteral("/broadcast/podcast/browse/HomeView/Category/"));
        QCOMPARE(state->LatestBroadcastBreadcrumb()->text, QStringLiteral("Podcast"));
        // Compared as a complete log: a status update after the build would add a second entry and
        // fail.
        QCOMPARE(m_rig->calls(), QStringList{"podcast#1 ConstructPageDueLayout"});
    }

    // A value of 0 favours or pins, 1 undoes it, and the other values tried, -1 and 2, send
    // nothing. An empty target therefore means that no request may go out. Arming follows another
    // rule: pinning arms in each row, favouring only for podcasts, whether or not something was
    // sent.
    void pinAndFavour_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("itemId");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("armed");
        // The type travels through the table as a number and is cast back in the test body.
        const int radio = int(BroadcastType::RADIO);
        const int podcast = int(BroadcastType::PODCAST);
        // The + binds tighter than <<, so prefix and path are joined into one value before the
        // column receives it.
        QTest::newRow("favouring a station sends the empty state and does not arm")
            << "favour" << radio << 0 << 42 << kSession + "/broadcast/common/favor?resource=radio"
            << QByteArray(R"({"resource":"radio","items":"42"})") << false;
        QTest::newRow("unfavouring a station sends the state active")
            << "favour" << radio << 1 << 42 << kSession + "/broadcast/common/unfavor?resource=radio"
            << QByteArray(R"({"resource":"radio","items":"42","targetList":"active"})") << false;
        QTest::newRow("favouring a podcast arms the reload")
            << "favour" << podcast << 0 << 7 << kSession + "/broadcast/common/favor?resource=podcast"
            << QByteArray(R"({"resource":"podcast","items":"7"})") << true;
        QTest::newRow("a fresh item (-1) sends nothing")
            << "favour" << podcast << -1 << 7 << QByteArray() << QByteArray() << true;
        QTest::newRow("a station's fresh item neither sends nor arms")
            << "favour" << radio << -1 << 7 << QByteArray() << QByteArray() << false;
        QTest::newRow("pinning an item arms the reload")
            << "pin" << radio << 0 << 42 << kSession + "/broadcast/common/pin/42?includeSublists=false&resource=radio"
            << QByteArray() << true;
        // The id -1 leaves the last path segment empty: pin/42?... becomes pin/?..., which stands
        // for the page as a whole.
        QTest::newRow("item -1 pins the whole page")
            << "pin" << radio << 0 << -1 << kSession + "/broadcast/common/pin/?includeSublists=false&resource=radio"
            << QByteArray() << true;
        QTest::newRow("unpinning an item")
            << "pin" << podcast << 1 << 5
            << kSession + "/broadcast/common/unpin/5?includeSublists=false&resource=podcast" << QByteArray() << true;
        QTest::newRow("item -1 unpins the whole page")
            << "pin" << radio << 1 << -1 << kSession + "/broadcast/common/unpin/?includeSublists=false&resource=radio"
            << QByteArray() << true;
        // The other tests use this combination to arm the reload without causing a request.
        QTest::newRow("isPinned 2 sends nothing but arms")
            << "pin" << radio << 2 << 42 << QByteArray() << QByteArray() << true;
    }

    void pinAndFavour()
    {
        QFETCH(QString, operation);
        QFETCH(int, type);
        QFETCH(int, value);
        QFETCH(int, itemId);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(bool, armed);
        const auto broadcastType = BroadcastType(type);
        // Derived from the type, so the two arguments passed on cannot contradict each other.
        const QString resource = broadcastType == BroadcastType::RADIO ? QStringLiteral("radio")
                                                                       : QStringLiteral("podcast");
        if (operation == QLatin1String("favour"))
            Tests::awaitTask(navigation().FavorUnfavorExecute(broadcastType, resource, value, itemId, true));
        else
            Tests::awaitTask(navigation().PinUnpinExecute(broadcastType, resource, value, itemId, false));
        // Compares the complete request log, so a row without a target also fails on an unexpected
        // request.
        QCOMPARE(targets(), target.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{target});
        // Looked at only where the row names a body. The pin rows have none, and reading request 0
        // would fail where nothing was sent.
        if (!body.isEmpty())
            QCOMPARE(m_server.requests().at(0).request.body, body);
        // The rig is new for each row, so an armed state can only come from the single call above.
        QCOMPARE(navigation().IsRefreshNeeded(), armed);
    }

    // The forms taking a frame get no resource from the caller; they derive it from the name of
    // the page shown. The row for singleRadioPage shows that a detail page counts towards its
    // tree.
    void frameForms_data()
    {
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QByteArray>("favourTarget");
        QTest::addColumn<QByteArray>("pinTarget");
        QTest::newRow("the single station page is of the radio tree")
            << "singleRadioPage" << kSession + "/broadcast/common/favor?resource=radio"
            << kSession + "/broadcast/common/pin/3?includeSublists=false&resource=radio";
        QTest::newRow("the podcast page")
            << "podcastPage" << kSession + "/broadcast/common/favor?resource=podcast"
            << kSession + "/broadcast/common/pin/3?includeSublists=false&resource=podcast";
    }

    void frameForms()
    {
        QFETCH(QString, pageName);
        QFETCH(QByteArray, favourTarget);
        QFETCH(QByteArray, pinTarget);
        // Must be set before the calls, as it is the only hint to the tree. Both calls then use
        // item 3 with value 0, giving one favour and one pin request in that order.
        m_rig->frame.currentPageName = pageName;
        Tests::awaitTask(navigation().FavorUnfavorExecute(m_rig->frame, 0, 3, false));
        Tests::awaitTask(navigation().PinUnpinExecute(m_rig->frame, 0, 3, false));
        QCOMPARE(targets(), (QList<QByteArray>{favourTarget, pinTarget}));
    }

    // A reload needs three things together: an armed view model, an event whose resource is known,
    // and an active page belonging to that resource. Rows that miss one of them expect an empty
    // log.
    void xmppRefresh_data()
    {
        QTest::addColumn<bool>("armed");
        QTest::addColumn<QStringList>("resources");
        QTest::addColumn<ActivePageName>("page");
        QTest::addColumn<QStringList>("calls");
        const QStringList none;
        QTest::newRow("not armed: nothing reloads") << false << QStringList{"radio"} << ActivePageName::RADIO << none;
        // Two events for the same resource are not merged: the page reloads twice within the one
        // call.
        QTest::newRow("armed: the radio page reloads once per event")
            << true << QStringList{"radio", "radio"} << ActivePageName::RADIO
            << QStringList{"radio#1 RefreshPage", "radio#1 RefreshPage"};
        QTest::newRow("the single station page reloads the radio list")
            << true << QStringList{"radio"} << ActivePageName::SINGLE_RADIO << QStringList{"radio#1 RefreshPage"};
        QTest::newRow("on the record page the ongoing list, then the statuses")
            << true << QStringList{"radio"} << ActivePageName::RECORD
            << QStringList{"record#1 UpdateOngoing", "status#1 UpdatePageContentFromHistoryList 7"};
        QTest::newRow("a radio event on the dashboard does nothing")
            << true << QStringList{"radio"} << ActivePageName::DASHBOARD << none;
        QTest::newRow("podcast on the episode page")
            << true << QStringList{"podcast"} << ActivePageName::EPISODE << QStringList{"podcast#1 RefreshPage"};
        // Three events give one reload: the empty name and the capitalised "Dashboard" do not
        // match, so names are compared with case.
        QTest::newRow("dashboard on the dashboard; empty and unknown resources skipped")
            << true << QStringList{"", "dashboard", "Dashboard"} << ActivePageName::DASHBOARD
            << QStringList{"dashboard#1 RefreshPage"};
        QTest::newRow("an empty list disarms too") << true << QStringList{} << ActivePageName::RADIO << none;
    }

    // Whatever a call reloaded, it disarms: the next list reloads nothing.
    void xmppRefresh()
    {
        QFETCH(bool, armed);
        QFETCH(QStringList, resources);
        QFETCH(ActivePageName, page);
        QFETCH(QStringList, calls);
        m_rig->vm->ActivePage()->SetActivePage(page);
        // Value 2 arms without sending a request or touching a page, so the call log is still
        // empty when the events arrive.
        if (armed)
            Tests::awaitTask(navigation().PinUnpinExecute(BroadcastType::RADIO, QStringLiteral("radio"), 2, 1, false));
        // One event for each name, in row order and with only the resource filled in.
        PageNavigationViewModel::RefreshEvents events;
        for (const QString& resource : resources) {
            auto event = std::make_shared<Types::Xmpp::XmppRefreshEvent>();
            event->resource = resource;
            events << event;
        }
        Tests::awaitTask(navigation().RefreshFromXmppEvent(events));
        QCOMPARE(m_rig->calls(), calls);
        // Holds for every row, including those that were never armed and those whose events
        // matched nothing.
        QVERIFY(!navigation().IsRefreshNeeded());
        // The same events again: the log must stay as it was, since the first call used up the
        // arming.
        Tests::awaitTask(navigation().RefreshFromXmppEvent(events));
        QCOMPARE(m_rig->calls(), calls);
    }

    void refreshAsksWithTheColumnCount()
    {
        // The list has back off. On the desktop set in init() that turns home off as well, which
        // the two checks at the end expect.
        m_server.answer(QString::fromLatin1(kSession + "/broadcast/radio/browse/refresh"),
                        Tests::jsonAnswer(radioList(false, {}, {{"Rock", "r"}})));
        const Answer answer = Tests::awaitTask(
            navigation().RefreshExecute(BroadcastType::RADIO, QStringLiteral("radio")));
        // Compared byte for byte, including the ampersand straight after the question mark. The
        // six columns come from the layout setting and not from the caller.
        QCOMPARE(targets(),
                 (QList<QByteArray>{kSession
                                    + "/broadcast/radio/browse/refresh?&stream_format=mp3,aac&mp3_minq=-1&aac_minq=-1"
                                      "&perfect_cuts=0&recordability_min=unrestricted&stream_grouping=1&orderby=rank"
                                      "&orderdirection=desc&country=DE&latitude=52.52&longitude=13.40&tilemode=normal"
                                      "&tilecountdivider=6&landscape=true&resource=radio&includeSublists=false"}));
        QVERIFY(answer && answer->BroadcastListViewAnswer);
        QVERIFY(!navigation().IsBackButtonEnabled());
        QVERIFY(!navigation().IsHomeButtonEnabled());
    }

    // Whether a station touches the buttons depends on where it goes: into the radio page it sets
    // them, into the footer it does not. An empty page kind stands for no result.
    void spawn_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("pageKind");
        QTest::addColumn<bool>("buttonsSet");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("a station into the footer leaves the buttons")
            << "radio"
            << "footer" << stationAnswer(QStringLiteral("f.png")) << "Play" << false << QStringList{};
        QTest::newRow("the footer's station into the radio page sets them")
            << "footer"
            << "radio" << stationAnswer(QStringLiteral("f.png")) << "Play" << true << QStringList{};
        QTest::newRow("an episode opens the episode page, buttons untouched")
            << "episode"
            << "footer" << kEpisodeAnswer << "Episode" << false << QStringList{};
        // Here the filter, the build and the status update run as for the home button. Back is
        // enabled in the answer, so home comes on too.
        QTest::newRow("a radio list is built into the radio page")
            << "footer"
            << "radio" << radioList(true, {"A"}, {{"x", "x"}, {"y", QString()}}) << "Radio" << true
            << QStringList{"radio#1 ConstructPageDueLayout", "status#1 UpdatePageContentFromHistoryList 3"};
        QTest::newRow("a station without its data yields nothing")
            << "footer"
            << "radio" << stationAnswer(QString()) << "" << false << QStringList{};
    }

    void spawn()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QByteArray, answer);
        QFETCH(QString, pageKind);
        QFETCH(bool, buttonsSet);
        QFETCH(QStringList, calls);
        m_server.answer(QString::fromLatin1(kSession + "/broadcast/common/spawnView"), Tests::jsonAnswer(answer));
        // Both flags start off. Each row that sets the buttons ends with home on, so the home flag
        // alone tells whether they were set.
        navigation().SetNavigationButtonsState(false, false);
        const auto result = Tests::awaitTask(navigation().SpawnViewExecute(from, to));
        // The destination appears twice and the origin once: from radio to footer gives
        // resource=footer, spawnOriginResource=radio and originResource=footer.
        QCOMPARE(targets(),
                 (QList<QByteArray>{kSession + "/broadcast/common/spawnView?resource=" + to.toUtf8()
                                    + "&spawnOriginResource=" + from.toUtf8() + "&originResource=" + to.toUtf8()}));
        // A missing result is mapped to an empty string, so it can be compared with the row and is
        // not dereferenced.
        QCOMPARE(result ? result->pageKind : QString(), pageKind);
        QCOMPARE(navigation().IsHomeButtonEnabled(), buttonsSet);
        QCOMPARE(m_rig->calls(), calls);
        // The page kind has just been checked, and it is what justifies the static cast, which
        // verifies nothing itself.
        if (pageKind == QLatin1String("Play")) {
            const auto station = std::static_pointer_cast<Types::Radio::BroadcastRadioSingleStationEntity>(
                result->answer->BroadcastSingleViewAnswer);
            // The JSON held no such record, so the navigation must have added one before returning
            // the station.
            QVERIFY(station->data->CurrentlyPlaying());
        }
        if (pageKind == QLatin1String("Radio"))
            QCOMPARE(texts(result->answer->BroadcastListViewAnswer), QStringList{"x"});
    }

    void spawnEpisodesPodcast_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a podcast opens with back off and home on") << kPodcastAnswer << true;
        QTest::newRow("an episode view is not the podcast: nothing, buttons stay") << kEpisodeAnswer << false;
    }

    void spawnEpisodesPodcast()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, opens);
        m_server.answer(QString::fromLatin1(kSession + "/broadcast/podcast/browse/HomeView/OnePodcast/pc-9"),
                        Tests::jsonAnswer(answer));
        // The opposite of what a podcast sets. Success must flip both flags to off and on, and a
        // rejected answer must leave on and off, so the two outcomes cannot be confused.
        navigation().SetNavigationButtonsState(true, false);
        const auto result = Tests::awaitTask(navigation().SpawnViewEpisodeExecute(QStringLiteral("pc-9")));
        QCOMPARE(targets(),
                 (QList<QByteArray>{kSession
                                    + "/broadcast/podcast/browse/HomeView/OnePodcast/pc-9"
                                      "?mediaType=&primaryLanguage=&includeSublists=false"}));
        // An episode view is refused here, though the same answer opens a page through the general
        // spawn request.
        QCOMPARE(bool(result), opens);
        QCOMPARE(navigation().IsBackButtonEnabled(), !opens);
        QCOMPARE(navigation().IsHomeButtonEnabled(), opens);
        if (opens)
            QCOMPARE(result->pageKind, QStringLiteral("Episode"));
    }

    void radioBackStation_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("expected");
        // The %1 keeps a place for the server's port, which the test body fills in.
        const QString host = QStringLiteral("api.test.com:%1");
        QTest::newRow("a relative flag is put on the first server")
            << "flags/de.png" << QStringLiteral("https://") + host + QStringLiteral("/flags/de.png");
        QTest::newRow("an absolute flag stays") << "http://flags.example.org/de.png"
                                                << "http://flags.example.org/de.png";
        QTest::newRow("an empty flag stays empty") << ""
                                                   << "";
    }

    // A station answer opens the station page: an empty now-playing record if it had none,
    // the flag on the first server, the buttons from the answer, the station in the header.
    void radioBackStation()
    {
        QFETCH(QString, flag);
        QFETCH(QString, expected);
        // Only the relative row has the placeholder. Calling arg() on a string without one would
        // log a warning for each of the other rows.
        if (expected.contains(QLatin1String("%1")))
            expected = expected.arg(m_server.port());
        m_server.answer(QString::fromLatin1(kSession + "/broadcast/common/back"),
                        Tests::jsonAnswer(stationAnswer(flag)));
        const auto result = Tests::awaitTask(navigation().RadioBackButtonExecute(QString()));
        QCOMPARE(targets(),
                 QList<QByteArray>{kSession + "/broadcast/common/back?includeSublists=false&resource=radio"});
        QVERIFY(result);
        QCOMPARE(result->pageKind, QStringLiteral("Play"));
        const auto station = std::static_pointer_cast<Types::Radio::BroadcastRadioSingleStationEntity>(
            result->answer->BroadcastSingleViewAnswer);
        QCOMPARE(station->data->stream->flag, expected);
        // Present although the answer had none, so the page can rely on the record being there.
        QVERIFY(station->data->CurrentlyPlaying());
        QVERIFY(navigation().IsBackButtonEnabled());
        // Back is on by the answer's own flag, and home is on because this is a single view.
        QVERIFY(navigation().IsHomeButtonEnabled());
        // The name at the end is the stream's streamUID from the answer, which ties the header
        // entry to this station.
        QCOMPARE(m_rig->calls(), QStringList{"SetUnitData 1 alpha"});
        // The same object as in the result, so later changes to the station reach the header and
        // the page alike.
        QCOMPARE(m_rig->units.stations, {station});
    }

    void radioBackStationWithoutData()
    {
        // Has to exist before the request, because the message is written while the answer is
        // handled.
        Tests::DiagnosticCapture capture;
        m_server.answer(QString::fromLatin1(kSession + "/broadcast/common/back"),
                        Tests::jsonAnswer(stationAnswer(QString())));
        // Without its data record the station cannot be shown, so the result is empty, the header
        // is left alone and a diagnostic is the only trace.
        QVERIFY(!Tests::awaitTask(navigation().RadioBackButtonExecute(QString())));
        QVERIFY(m_rig->calls().isEmpty());
        QVERIFY(capture.shortTexts().contains(QStringLiteral("Station view without its data skipped")));
    }

    void radioBackList()
    {
        // The empty breadcrumb list leads to the fallback "Radio", and the item without a target
        // is there to be filtered out.
        m_server.answer(QString::fromLatin1(kSession + "/broadcast/common/back"),
                        Tests::jsonAnswer(radioList(true, {}, {{"a", "a"}, {"b", QString()}})));
        const auto result = Tests::awaitTask(navigation().RadioBackButtonExecute(QString()));
        QVERIFY(result);
        QCOMPARE(result->pageKind, QStringLiteral("Radio"));
        QCOMPARE(texts(result->answer->BroadcastListViewAnswer), QStringList{"a"});
        QCOMPARE(m_rig->radio().BroadcastPageState()->LatestBroadcastBreadcrumb()->text, QStringLiteral("Radio"));
        // Unlike the home button, back takes its state from the answer, whose flag is on here.
        QVERIFY(navigation().IsBackButtonEnabled());
        QCOMPARE(m_rig->calls(),
                 (QStringList{"radio#1 ConstructPageDueLayout", "status#1 UpdatePageContentFromHistoryList 3"}));
    }

    // The three answers go three ways: into the episode page state without a build, into a rebuild
    // of the podcast page, or nowhere because the type belongs to the other tree.
    void podcastBack_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("pageKind");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("a podcast goes into the episode page state") << kPodcastAnswer << "Episode" << QStringList{};
        QTest::newRow("a podcast list is rebuilt in place, every item kept")
            << podcastList(false, {}, {{"a", "a"}, {"b", QString()}}) << "Podcast"
            << QStringList{"podcast#1 ConstructPageDueLayout"};
        QTest::newRow("a radio list is not of the podcast tree") << radioList(true, {}, {}) << "" << QStringList{};
    }

    void podcastBack()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, pageKind);
        QFETCH(QStringList, calls);
        // The radio and the podcast back button share this path; only the query tells them apart.
        m_server.answer(QString::fromLatin1(kSession + "/broadcast/common/back"), Tests::jsonAnswer(answer));
        const auto result = Tests::awaitTask(navigation().PodcastBackButtonExecute(QString()));
        QCOMPARE(targets(),
                 (QList<QByteArray>{kSession
                                    + "/broadcast/common/back?includeSublists=false"
                                      "&primaryLanguage=en&mediaType=&resource=podcast"}));
        QCOMPARE(result ? result->pageKind : QString(), pageKind);
        QCOMPARE(m_rig->calls(), calls);
        if (pageKind == QLatin1String("Episode")) {
            // The page state holds the same view object the result carries, not a copy.
            QCOMPARE(m_rig->episode().EpisodePageState()->SinglePodcastData(),
                     result->answer->BroadcastSingleViewAnswer);
        }
        if (pageKind == QLatin1String("Podcast")) {
            // "b" has no target and stays, in contrast to the radio list.
            QCOMPARE(texts(result->answer->BroadcastListViewAnswer), (QStringList{"a", "b"}));
            QCOMPARE(m_rig->podcast().BroadcastPageState()->LatestBroadcastBreadcrumb()->text,
                     QStringLiteral("Podcast"));
        }
    }

    // Covers three groups: relative flags that get the first server in front, flags already
    // complete that stay, and cases without a usable server, where the flag stays as it was.
    void flagAddress_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<bool>("noList");
        QTest::addColumn<QString>("expected");
        // Two names, so that using any server but the first would show in the result.
        const QStringList s{"s1.example.com", "s2.example.com"};
        QTest::newRow("relative") << "flags/de.png" << s << false << "https://s1.example.com/flags/de.png";
        // The path's own slash is not doubled: "/flags/de.png" and "flags/de.png" end in the same
        // address.
        QTest::newRow("relative with a leading slash gets one slash")
            << "/flags/de.png" << s << false << "https://s1.example.com/flags/de.png";
        QTest::newRow("absolute http stays")
            << "http://cdn.example.org/de.png" << s << false << "http://cdn.example.org/de.png";
        QTest::newRow("absolute https stays")
            << "https://cdn.example.org/de.png" << s << false << "https://cdn.example.org/de.png";
        // Starts with a slash like the row before last but two, yet names its own host, so the
        // leading slash alone must not mark a flag as relative.
        QTest::newRow("scheme-relative stays")
            << "//cdn.example.org/de.png" << s << false << "//cdn.example.org/de.png";
        QTest::newRow("empty stays") << "" << s << false << "";
        QTest::newRow("an empty server list keeps the flag")
            << "flags/de.png" << QStringList{} << false << "flags/de.png";
        // The list is not empty, but its first name is, and joining it would give an address
        // without a host.
        QTest::newRow("a server list of one empty name keeps the flag")
            << "flags/de.png" << QStringList{""} << false << "flags/de.png";
        QTest::newRow("no server list keeps the flag") << "flags/de.png" << QStringList{} << true << "flags/de.png";
    }

    void flagAddress()
    {
        QFETCH(QString, flag);
        QFETCH(QStringList, servers);
        QFETCH(bool, noList);
        QFETCH(QString, expected);
        Types::Session::DiscoveredServersModel model;
        // A missing list and an empty one are different states of the model, and a string list
        // column can express only the latter, hence the separate flag.
        if (noList)
            model.server.reset();
        else
            model.server = servers;
        QCOMPARE(ViewModel::StationFlagAddress::Absolute(flag, &model), expected);
        // Repeated for each row: without a model there is no server to use, so even a relative
        // flag comes back unchanged.
        QCOMPARE(ViewModel::StationFlagAddress::Absolute(flag, nullptr), flag);
    }

    // An instance replaced while it waits for the server stops there: no buttons, no page
    // state, no page built; its XMPP reload does nothing.
    void deactivatedInstanceStops()
    {
        // A finished home navigation would turn this off, so finding it on at the end shows that
        // the task stopped before that step.
        navigation().SetIsHomeButtonEnabled(true);
        m_server.answer(QString::fromLatin1(kSession + "/broadcast/radio/browse/HomeView/"),
                        Tests::jsonAnswer(radioList(true, {"Home"}, {{"a", "a"}})));
        // Started but not awaited: the task is held while the instance is deactivated, and only
        // then is the event loop allowed to deliver the answer.
        auto pending = navigation().RadioHomeButtonExecute(QString());
        navigation().deactivate();
        // The task is moved into the wait, which ends with an empty result instead of hanging.
        QVERIFY(!Tests::awaitTask(std::move(pending)));
        // The request had gone out already; deactivation stops the handling of the answer, not the
        // sending.
        QCOMPARE(targets().size(), 1);
        QVERIFY(navigation().IsHomeButtonEnabled());
        QVERIFY(m_rig->calls().isEmpty());

        // Arms the reload first. With the radio page active, a radio event would then reload it,
        // so the empty log is due to the deactivation alone.
        Tests::awaitTask(navigation().PinUnpinExecute(BroadcastType::RADIO, QStringLiteral("radio"), 2, 1, false));
        auto event = std::make_shared<Types::Xmpp::XmppRefreshEvent>();
        event->resource = QStringLiteral("radio");
        Tests::awaitTask(navigation().RefreshFromXmppEvent({event}));
        QVERIFY(m_rig->calls().isEmpty());
    }

    // The breadcrumb fallback of a missing or empty list; the last of three otherwise.
    void latestBreadcrumb()
    {
        // No list and an empty list are handled alike: both give a breadcrumb whose text is the
        // fallback passed in.
        QCOMPARE(PageNavigationViewModel::GetLatestBreadcrumb(std::nullopt, QStringLiteral("Radio"))->text,
                 QStringLiteral("Radio"));
        QCOMPARE(PageNavigationViewModel::GetLatestBreadcrumb(
                     QList<std::shared_ptr<Types::Base::BroadcastBreadcrumb>>{}, QStringLiteral("Podcast"))
                     ->text,
                 QStringLiteral("Podcast"));
        QList<std::shared_ptr<Types::Base::BroadcastBreadcrumb>> three;
        for (const char* text : {"a", "b", "c"}) {
            // Appended before its text is set, so last() refers to the new breadcrumb.
            three << std::make_shared<Types::Base::BroadcastBreadcrumb>();
            three.last()->text = QString::fromLatin1(text);
        }
        // Compares pointers, so the last breadcrumb itself must come back and the fallback must
        // play no part.
        QCOMPARE(PageNavigationViewModel::GetLatestBreadcrumb(three, QStringLiteral("Radio")), three.last());
    }
};

CORVANE_TEST_MAIN(TestPageNavigationViewModel)
#include "tst_PageNavigationViewModel.moc"
