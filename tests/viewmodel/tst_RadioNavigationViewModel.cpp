/*
 * Drives the real radio page against a local test server and checks three things: the exact
 * request targets, the resulting page state, and the recorded calls to its neighbours. Small
 * helpers build JSON answers and in-memory lists, and turn the grouped model into short strings
 * that can be compared. A case usually registers its answers first, then awaits a page task, then
 * reads targets(), state() and m_rig->calls(). init() builds a new rig for each data row, so state
 * from one row does not serve as input for the next.
 */
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/BrowseCase.h"
#include "tests/helpers/BrowseFixture.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/TemporaryHome.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "viewmodel/BrowseLinkResolver.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/RadioNavigationViewModel.h"
#include "viewmodel/SearchQueryEncoder.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Corvane;
using Common::ActivePageName;
using Common::HeaderGroupType;
using ViewModel::RadioNavigationViewModel;

// Runs during static initialisation, before main() and before the constants below, because objects
// in one translation unit are initialised in the order of their definition. Keep it ahead of
// anything that could look up the home directory.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Expected request targets are bytes and begin with this prefix, while the paths registered on the
// server are strings that repeat it in full. A changed session value has to be changed in all
// three constants.
const QByteArray kSession = "/3.0/sid-7";
const QString kHomePath = QStringLiteral("/3.0/sid-7/broadcast/radio/browse/HomeView/");
const QString kSearchPath = QStringLiteral("/3.0/sid-7/broadcast/radio/browse/HomeView/SearchView/");
// Targets are compared byte for byte, so the order of the parameters matters as much as their
// values. The text has no leading separator: whatever precedes it must end in ? or &. kGeo brings
// its own &.
const QByteArray kRadioFilter = "mp3_minq=-1&aac_minq=-1&wma_minq=-1&perfect_cuts=0&recordability_min=unrestricted"
                                "&stream_format=mp3,aac&stream_grouping=1&orderby=rank&orderdirection=desc";
const QByteArray kGeo = "&country=DE&latitude=52.52&longitude=13.40";

// A radio list answer: "S:name" a station, "L:name" a label, "-" after it for no link.
QByteArray radioList(const QStringList& entries, const QString& basePath = QStringLiteral("/broadcast/radio/x/"))
{
    // TYPES maps type names to numbers, and each TYPE field refers to one of them: 1 for the view
    // itself, 2 for a station, 3 for a label. The numbers used in the loop must match this table.
    QByteArray body = R"({"TYPES":{"jData.broadcast.radio.BrowseListView":1,"jData.broadcast.radio.StreamListItem":2,)"
                      R"("jData.broadcast.Label":3},"TYPE":1,"isBackEnabled":true,"basePath":)"
        + Tests::jsonText(basePath) + R"(,"data":[)";
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QString entry = entries[i];
        // The dash is a marker and not part of the name, so it is cut off before the name is
        // taken. "L:dead-" becomes a label called "dead" without a link; a name that really ends
        // in a dash cannot be expressed.
        const bool linked = !entry.endsWith(u'-');
        if (!linked)
            entry.chop(1);
        const bool station = entry.startsWith(QLatin1String("S:"));
        // Two characters are dropped whatever the prefix is, and anything that does not start with
        // "S:" becomes a label. An entry written without a prefix would lose the start of its
        // name.
        const QString name = entry.mid(2);
        // The separator is wrapped in a QByteArray because two plain character literals cannot be
        // joined with +. IDs count from 1, so {"S:one", "L:dead-"} gives item 1 of TYPE 2 and item
        // 2 of TYPE 3.
        body += QByteArray(i ? "," : "") + R"({"TYPE":)" + (station ? "2" : "3") + R"(,"itemID":)"
            + QByteArray::number(i + 1) + R"(,"text":)" + Tests::jsonText(name);
        // An item without a link lacks the key altogether instead of carrying an empty value. With
        // a link, "one" points to "one/", a relative address that resolves below the base path of
        // the answer.
        if (linked)
            body += R"(,"navigationURL":)" + Tests::jsonText(name + u'/');
        if (station)
            body += R"(,"stream":{"streamUID":)" + Tests::jsonText(name) + "}";
        body += "}";
    }
    return body + "]}";
}

// Without data the answer still declares the station type, so it is recognised as a station page
// that is incomplete. That differs from "{}", which has no type at all.
QByteArray stationAnswer(bool withData)
{
    QByteArray body = R"({"TYPES":{"jData.broadcast.radio.SingleStationEntity":1},"TYPE":1,"isBackEnabled":true)";
    if (withData)
        body += R"(,"data":{"itemID":5,"stream":{"streamUID":"alpha","flag":"f.png"}})";
    return body + "}";
}

// "title[items]headerType" per group, e.g. "A[]3" or "[1 2]4".
QStringList describe(const ViewModel::GroupsModel& groups)
{
    // A model without a source and a source without groups both give an empty list here. Cases
    // that depend on the difference also check HasSource().
    QStringList seen;
    if (!groups.Source())
        return seen;
    for (const auto& group : *groups.Source()) {
        QStringList items;
        for (const auto& item : group->Items)
            items << item->text;
        seen << group->Title + u'[' + items.join(u' ') + u']'
                + QString::number(int(group->HeaderItem->headerGroupType));
    }
    return seen;
}

// A list view of stations ("S…") and labels (anything else), built in memory.
std::shared_ptr<Types::Base::BroadcastListView> memoryList(const QStringList& entries)
{
    // The items get no navigationURL, yet groupLayout() expects to find them in the groups.
    // Dropping unlinked items is therefore done before ConstructPageDueLayout() and not by it.
    auto view = std::make_shared<Types::Radio::BroadcastRadioListView>();
    QList<std::shared_ptr<Types::Base::BroadcastBaseItem>> items;
    for (const QString& entry : entries) {
        std::shared_ptr<Types::Base::BroadcastBaseItem> item;
        if (entry.startsWith(u'S'))
            item = std::make_shared<Types::Radio::BroadcastRadioListItem>();
        else
            item = std::make_shared<Types::Base::BroadcastLabelItem>();
        item->text = entry;
        items << item;
    }
    view->setData(items);
    return view;
}

} // namespace

// The fixture base supplies the server, the rig and targets(), the list of request targets sent so
// far. Each slot ending in _data feeds rows to the slot of the same name, and init() and cleanup()
// run around every row.
class TestRadioNavigationViewModel : public Tests::BrowseFixture {
    Q_OBJECT

    RadioNavigationViewModel& radio() const
    {
        // The cast is unchecked and relies on makeRig() having installed a real
        // RadioNavigationViewModel. Both accessors look the object up again on each call, so they
        // follow the rig when a case such as dividers() makes another one.
        return static_cast<RadioNavigationViewModel&>(*m_rig->vm->NavigationController()->RadioNavigation());
    }
    ViewModel::PageStateModel& state() const { return *radio().BroadcastPageState(); }

    void makeRig()
    {
        useRealPage<RadioNavigationViewModel>(QStringLiteral("radioPage"),
                                              &Tests::RecordingNavigationViewModels::makeRadio, ActivePageName::RADIO);
    }

    // Gives the full target expected for a load or an item tap. The path must end in ? or &, and
    // tiles must be empty or start with &. A path of "/x/?" with no tiles gives the session,
    // "/x/?", the filter, the position, the fixed parameters, and landscape last.
    static QByteArray browseTarget(const QByteArray& path, const QByteArray& tiles)
    {
        return kSession + path + kRadioFilter + kGeo
            + "&includeSublists=false&resource=radio&originResource=radio&leftSideMode=none" + tiles
            + "&landscape=true";
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startCatalogue()); }

    void init()
    {
        prepareCase();
        // dividers() switches the family to MOBILE, so it is set again for each row. The desktop
        // setting is also what the six columns expected in homeLoad() and itemLinks() go with. It
        // comes before makeRig(), so the page is built under it.
        Common::LocalSettings::SetDeviceFamily(Common::DeviceFamily::DESKTOP);
        makeRig();
    }

    void cleanup() { endCase(); }

    void homeLoad_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QByteArray>("tiles");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("tiles: the column count, the groups bound, the flat list empty")
            << QStringLiteral("SpacedTiles") << QByteArray("&tilemode=normal&tilecountdivider=6")
            << QStringList{"Top[]3", "[Alpha FM Beta FM]4", "More[]1", "[Gamma FM]4", "Jazz[]2"};
        // A divider of -1 does not appear in the request: both tile parameters are left out, which
        // is why the expected bytes are empty.
        QTest::newRow("List: -1, the flat list bound, no groups")
            << QStringLiteral("List") << QByteArray() << QStringList{};
    }

    // The home view keeps items without a link; the page is built before the statuses.
    void homeLoad()
    {
        QFETCH(QString, layout);
        QFETCH(QByteArray, tiles);
        QFETCH(QStringList, groups);
        // The layout has to be set before the load, because it decides both the tile parameters in
        // the request and whether the answer ends up in the groups or in the flat list.
        Common::ApplicationSettings::SetLayoutStyle(layout);
        m_server.answerWithFixture(kHomePath, QStringLiteral("browse-radio-mixed.json"));
        QStringList seenAtUpdate;
        // The hook notes what the page holds at the moment the statuses are updated. Were the
        // update to run before the list is stored, seenAtUpdate would stay empty and the
        // comparison below would fail, although the final state would look right.
        m_rig->status().onUpdate = [&] { seenAtUpdate = Tests::itemTexts(state().InternalListViewData()); };
        Tests::awaitTask(radio().LoadRadioPage());
        QCOMPARE(targets(), QList<QByteArray>{browseTarget("/broadcast/radio/browse/HomeView/?", tiles)});
        const QStringList all{"Top", "Alpha FM", "Beta FM", "More", "Gamma FM", "Jazz"};
        QCOMPARE(Tests::itemTexts(state().InternalListViewData()), all);
        QCOMPARE(seenAtUpdate, all);
        // The request went to HomeView/, but the base path is now HomeView/Genre/. It is taken
        // from the answer, and later relative links resolve against it.
        QCOMPARE(state().BaseRadioPath(), QStringLiteral("/broadcast/radio/browse/HomeView/Genre/"));
        QCOMPARE(state().LatestBroadcastBreadcrumb()->text, QStringLiteral("Genres"));
        QCOMPARE(describe(*state().ServerItemsCollectionViewSource()), groups);
        // An empty describe() result would also fit a bound source with no groups, so the List row
        // needs this check to show that nothing is bound.
        QCOMPARE(state().ServerItemsCollectionViewSource()->HasSource(), layout != QLatin1String("List"));
        QCOMPARE(state().HasListViewAnswer(), layout == QLatin1String("List"));
        QVERIFY(m_rig->pageNavigation().IsBackButtonEnabled());
        QCOMPARE(radio().LatestPath(), QStringLiteral(""));
        QCOMPARE(m_rig->calls(), QStringList{"status#1 UpdatePageContentFromHistoryList 3"});
    }

    void groupLayout_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("groups");
        // The digits after the brackets are header types: 3 is a line below, 1 lines on both
        // sides, 2 a line above, 4 an empty space and 0 nothing. In this row A is first and gets
        // 3, S1 and S2 share one untitled group with 4, B stands between two blocks and gets 1,
        // and S3 gets 4.
        QTest::newRow("a station block between headers gets an empty space, the next header both lines")
            << QStringList{"A", "S1", "S2", "B", "S3"} << QStringList{"A[]3", "[S1 S2]4", "B[]1", "[S3]4"};
        // A last header gets 0 when another header precedes it, but 2 when stations precede it, as
        // the next row shows. A header that is both first and last counts as first and gets 3.
        QTest::newRow("headers alone: a line below each but the last, which has none")
            << QStringList{"A", "B", "C"} << QStringList{"A[]3", "B[]3", "C[]0"};
        QTest::newRow("a last header after stations gets a line above")
            << QStringList{"S1", "A"} << QStringList{"[S1]4", "A[]2"};
        QTest::newRow("stations alone form one untitled group") << QStringList{"S1", "S2"} << QStringList{"[S1 S2]4"};
        QTest::newRow("a single header gets a line below") << QStringList{"A"} << QStringList{"A[]3"};
        QTest::newRow("an empty list gives no groups") << QStringList{} << QStringList{};
    }

    void groupLayout()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, groups);
        radio().ConstructPageDueLayout(memoryList(entries));
        // Holds for the empty list too: the page then binds a source with no groups, which
        // describe() alone could not tell from having no source.
        QVERIFY(state().ServerItemsCollectionViewSource()->HasSource());
        QCOMPARE(describe(*state().ServerItemsCollectionViewSource()), groups);
        QVERIFY(!state().HasListViewAnswer());
    }

    void itemLinks_data()
    {
        // latestPath is the readable form that the page remembers, wirePath the escaped form that
        // is sent. wirePath ends in ? when there is no query and in & after one, so that the
        // filter can follow directly.
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("latestPath");
        QTest::addColumn<QByteArray>("wirePath");
        const QString base = QStringLiteral("/broadcast/radio/browse/HomeView/");
        QTest::newRow("a relative link lies below the base path")
            << base << "Genre/Rock/"
            << "/broadcast/radio/browse/HomeView/Genre/Rock/"
            << QByteArray("/broadcast/radio/browse/HomeView/Genre/Rock/?");
        QTest::newRow("an absolute link stays")
            << base << "/broadcast/radio/browse/Other/"
            << "/broadcast/radio/browse/Other/" << QByteArray("/broadcast/radio/browse/Other/?");
        // The ".." step removes "Genre/" from the base before "Top/" is added, so the request must
        // not contain the two dots.
        QTest::newRow("a link up the tree")
            << QStringLiteral("/broadcast/radio/browse/HomeView/Genre/") << "../Top/"
            << "/broadcast/radio/browse/HomeView/Top/" << QByteArray("/broadcast/radio/browse/HomeView/Top/?");
        // The link is already escaped. Escaping it again would turn %20 into %2520 and ask for a
        // different path.
        QTest::newRow("the path keeps its percent-escapes")
            << base << "Genre/Rock%20Pop/"
            << "/broadcast/radio/browse/HomeView/Genre/Rock%20Pop/"
            << QByteArray("/broadcast/radio/browse/HomeView/Genre/Rock%20Pop/?");
        // "old" belongs to the earlier ?query= and is dropped. The umlaut goes out as its two
        // UTF-8 bytes C3 96 and the blank as %20, while letters and digits stay readable, unlike
        // in SearchQueryEncoder, which escapes those as well.
        QTest::newRow("the query after the last ?query= is kept unchanged, blanks and umlaut too")
            << base << QStringLiteral("Search/?query=old?query=Ö3 live")
            << QStringLiteral("/broadcast/radio/browse/HomeView/Search/?query=Ö3 live")
            << QByteArray("/broadcast/radio/browse/HomeView/Search/?query=%C3%963%20live&");
        // The tab is byte 9, so a number written without padding would give %9 and swallow the
        // following "b" as its second digit.
        QTest::newRow("a tab in the query goes out as exactly %09")
            << base << QStringLiteral("Search/?query=a\tb")
            << QStringLiteral("/broadcast/radio/browse/HomeView/Search/?query=a\tb")
            << QByteArray("/broadcast/radio/browse/HomeView/Search/?query=a%09b&");
        QTest::newRow("another query is dropped")
            << base << "Genre/?page=2"
            << "/broadcast/radio/browse/HomeView/Genre/" << QByteArray("/broadcast/radio/browse/HomeView/Genre/?");
    }

    // The request goes to the resolved path with the query part; the list answered is built.
    void itemLinks()
    {
        QFETCH(QString, basePath);
        QFETCH(QString, link);
        QFETCH(QString, latestPath);
        QFETCH(QByteArray, wirePath);
        // No list is loaded first, so the base path is set by hand; it is the one input besides
        // the link that decides the target.
        state().SetBaseRadioPath(basePath);
        auto item = std::make_shared<Types::Base::BroadcastLabelItem>();
        item->navigationURL = link;
        const auto result = Tests::awaitTask(radio().RadioItemNavigation(item, QStringLiteral("radio")));
        // The path is remembered although this navigation yields no page, so a non-null result is
        // not a condition for LatestPath() to change.
        QCOMPARE(radio().LatestPath(), latestPath);
        QCOMPARE(targets(), QList<QByteArray>{browseTarget(wirePath, "&tilemode=normal&tilecountdivider=6")});
        QVERIFY(!result); // the fallback "{}" is no radio list
    }

    void queryPart_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("queryPart");
        QTest::newRow("no query") << "a/b/"
                                  << "";
        QTest::newRow("one query") << "a/?query=x y"
                                   << "?query=x y";
        // Works on the link text alone and sends no request. The cut is made at the last ?query=,
        // so "x" disappears and the part starts again with its own ?query=.
        QTest::newRow("the last of several") << "a/?query=x?query=y"
                                             << "?query=y";
        QTest::newRow("?query without = keeps the whole link as the text") << "a?queryx"
                                                                           << "?query=a?queryx";
    }

    void queryPart()
    {
        QFETCH(QString, link);
        QFETCH(QString, queryPart);
        QCOMPARE(ViewModel::BrowseLinkResolver::QueryPart(link), queryPart);
    }

    void searchEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("letters are encoded too") << "abc"
                                                 << "%61%62%63";
        QTest::newRow("a newline keeps its leading zero") << "\n"
                                                          << "%0A";
        QTest::newRow("a tab is %09") << "\t"
                                      << "%09";
        // The text is converted to UTF-8 first: the umlaut becomes C3 and 96, and the digit 3 is
        // byte 33. That makes three escapes for two characters.
        QTest::newRow("each UTF-8 byte of an umlaut") << QStringLiteral("Ö3") << "%C3%96%33";
        QTest::newRow("a blank") << " "
                                 << "%20";
        QTest::newRow("empty stays empty") << ""
                                           << "";
    }

    // Every byte as two upper-case digits; the request carries the encoded text unchanged.
    void searchEncoding()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(ViewModel::SearchQueryEncoder::Encode(text), encoded);
        QCOMPARE(RadioNavigationViewModel::encodeSearchQuery(text), encoded);
        // For an empty text the two encoder checks above are the whole case; no search is started.
        if (text.isEmpty())
            return;
        // The caller encodes, and the page must not do so again. A second pass over %61 would give
        // %25%36%31, and the target below would no longer match.
        Tests::awaitTask(radio().SearchOnRadioPage(ViewModel::SearchQueryEncoder::Encode(text)));
        // Built here and not with browseTarget(), because a search puts the query after the
        // position and ends at originResource, without leftSideMode, tile parameters or landscape.
        QCOMPARE(targets(),
                 QList<QByteArray>{kSession + "/broadcast/radio/browse/HomeView/SearchView/?" + kRadioFilter + kGeo
                                   + "&query=" + encoded.toLatin1()
                                   + "&includeSublists=false&resource=radio&originResource=radio"});
    }

    void dividers_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("load");
        QTest::addColumn<int>("search");
        // Load and search work out their column counts separately and do not agree, so both are
        // pinned. With the List layout the load uses -1 and the search 0; with three columns they
        // use 3 and 4.
        QTest::newRow("List: the load -1, the search 0") << false << "List" << -1 << 0;
        QTest::newRow("three columns: the load 3, the search 4") << true << "SmallTiles" << 3 << 4;
    }

    void dividers()
    {
        QFETCH(bool, phone);
        QFETCH(QString, layout);
        QFETCH(int, load);
        QFETCH(int, search);
        Common::LocalSettings::SetDeviceFamily(phone ? Common::DeviceFamily::MOBILE : Common::DeviceFamily::DESKTOP);
        Common::ApplicationSettings::SetLayoutStyle(layout);
        // init() has already made a rig under the desktop setting, so another one is made after
        // the device family and the layout have changed.
        makeRig();
        Tests::awaitTask(radio().LoadRadioPage());
        // A negative count stands for leaving both parameters out. A count of 3 gives
        // "&tilemode=normal&tilecountdivider=3".
        const QByteArray tiles = load < 0 ? QByteArray()
                                          : "&tilemode=normal&tilecountdivider=" + QByteArray::number(load);
        QCOMPARE(targets(), QList<QByteArray>{browseTarget("/broadcast/radio/browse/HomeView/?", tiles)});
        QCOMPARE(radio().SearchTileCountDivider(), search);
    }

    void latestRequestWins_data()
    {
        QTest::addColumn<int>("olderDelayMs");
        QTest::addColumn<int>("newerDelayMs");
        QTest::newRow("the older answer arriving last is dropped") << 400 << 0;
        QTest::newRow("the older answer arriving first is dropped as well") << 0 << 400;
    }

    // Two searches in flight: the page shows the one typed last, whatever order the answers
    // come in; the older search yields none.
    void latestRequestWins()
    {
        QFETCH(int, olderDelayMs);
        QFETCH(int, newerDelayMs);
        auto older = Tests::jsonAnswer(radioList({"S:abc"}));
        older.delayMs = olderDelayMs;
        auto newer = Tests::jsonAnswer(radioList({"S:abcd"}));
        newer.delayMs = newerDelayMs;
        // The closing & is needed to tell the two searches apart. The encoded "abc" is %61%62%63,
        // which is also the start of the encoded "abcd", so without the & this text would occur in
        // both requests.
        const QByteArray abc = "query=" + ViewModel::SearchQueryEncoder::Encode(QStringLiteral("abc")).toLatin1() + '&';
        const QByteArray abcd = "query=" + ViewModel::SearchQueryEncoder::Encode(QStringLiteral("abcd")).toLatin1()
            + '&';
        m_server.answerForQuery(kSearchPath, abc, older);
        m_server.answerForQuery(kSearchPath, abcd, newer);
        // Both searches are started before either is awaited; awaiting the first one here would
        // leave nothing for the second to overtake.
        auto first = radio().SearchOnRadioPage(ViewModel::SearchQueryEncoder::Encode(QStringLiteral("abc")));
        auto second = radio().SearchOnRadioPage(ViewModel::SearchQueryEncoder::Encode(QStringLiteral("abcd")));
        const auto newest = Tests::awaitTask(std::move(second));
        // The older search is awaited too, before the page is examined. In the row with the 400 ms
        // delay its answer comes last, and an early look at the list would miss it overwriting the
        // newer result.
        const auto stale = Tests::awaitTask(std::move(first));
        QVERIFY(newest);
        QVERIFY(!stale);
        QCOMPARE(Tests::itemTexts(state().InternalListViewData()), QStringList{"abcd"});
        QCOMPARE(describe(*state().ServerItemsCollectionViewSource()), QStringList{"[abcd]4"});
        // A single status update shows that the dropped answer did not reach the statuses either.
        QCOMPARE(m_rig->calls(), QStringList{"status#1 UpdatePageContentFromHistoryList 3"});
    }

    // The search drops items without a link and applies the statuses to the new list, built
    // before; a later answer that is no radio list leaves the page as it was.
    void searchOrderAndFilter()
    {
        // Loading the home view first gives the page six items and another base path, so the
        // checks below show that the search replaced them and did not merely fill an empty page.
        m_server.answerWithFixture(kHomePath, QStringLiteral("browse-radio-mixed.json"));
        Tests::awaitTask(radio().LoadRadioPage());
        m_server.answer(kSearchPath, Tests::jsonAnswer(radioList({"S:found", "L:unlinked-", "L:linked"})));
        QStringList seenAtUpdate;
        // Set after the home load, so the hook records the update made by the search. It reads the
        // groups, which proves that they were rebuilt before the statuses were applied.
        m_rig->status().onUpdate = [&] { seenAtUpdate = describe(*state().ServerItemsCollectionViewSource()); };
        const auto result = Tests::awaitTask(radio().SearchOnRadioPage(QStringLiteral("%66")));
        QVERIFY(result);
        QCOMPARE(result->pageKind, QStringLiteral("Radio"));
        QCOMPARE(result->viewModel, m_rig->vm.get());
        QCOMPARE(Tests::itemTexts(state().InternalListViewData()), (QStringList{"found", "linked"}));
        QCOMPARE(seenAtUpdate, (QStringList{"[found]4", "linked[]2"}));
        QCOMPARE(state().BaseRadioPath(), QStringLiteral("/broadcast/radio/x/"));
        // radioList() sends no breadcrumb, and the latest entry then reads "Radio" in place of
        // "Genres" from the home load.
        QCOMPARE(state().LatestBroadcastBreadcrumb()->text, QStringLiteral("Radio"));

        // A complete station page is a valid answer but no radio list, so the search gives no
        // result and the earlier two items stay.
        m_server.answer(kSearchPath, Tests::jsonAnswer(stationAnswer(true)));
        QVERIFY(!Tests::awaitTask(radio().SearchOnRadioPage(QStringLiteral("%66"))));
        QCOMPARE(Tests::itemTexts(state().InternalListViewData()), (QStringList{"found", "linked"}));
    }

    void refresh_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<bool>("logged");
        // "alpha" is the streamUID from stationAnswer(). The calls are compared in order, so
        // updating the statuses before the header unit is filled would fail this row.
        QTest::newRow("a station goes into the header unit, then the statuses")
            << stationAnswer(true) << QStringList{"SetUnitData 1 alpha", "status#1 UpdatePageContentFromHistoryList 3"}
            << QStringList{} << false;
        QTest::newRow("a station without its data is skipped and logged")
            << stationAnswer(false) << QStringList{} << QStringList{} << true;
        QTest::newRow("a radio list keeps only the items with a link")
            << radioList({"S:one", "L:dead-", "S:two"}) << QStringList{"status#1 UpdatePageContentFromHistoryList 3"}
            << QStringList{"one", "two"} << false;
        QTest::newRow("anything else changes nothing") << QByteArray("{}") << QStringList{} << QStringList{} << false;
    }

    void refresh()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, list);
        QFETCH(bool, logged);
        // Must exist before the refresh starts, as it has to be listening when the message is
        // written.
        Tests::DiagnosticCapture capture;
        m_server.answer(QString::fromLatin1(kSession + "/broadcast/radio/browse/refresh"), Tests::jsonAnswer(answer));
        Tests::awaitTask(radio().RefreshPage());
        QCOMPARE(targets().size(), 1);
        // The beginning is enough here, since the query of a refresh is not what this case checks.
        QVERIFY(targets().at(0).startsWith(kSession + "/broadcast/radio/browse/refresh"));
        QCOMPARE(m_rig->calls(), calls);
        QCOMPARE(Tests::itemTexts(state().InternalListViewData()), list);
        // Compares in both directions: the message must appear for the station without data and
        // must be absent in the other rows.
        QCOMPARE(capture.shortTexts().contains(QStringLiteral("Station view without its data skipped")), logged);
    }

    void stationTap_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<bool>("buttonsSet");
        QTest::newRow("from the page the buttons follow the answer") << "radio" << true;
        QTest::newRow("from the footer the buttons stay") << "footer" << false;
    }

    // A station gives the single station page with the tapped item in the answer.
    void stationTap()
    {
        QFETCH(QString, resource);
        QFETCH(bool, buttonsSet);
        // Both buttons start disabled while the answer says isBackEnabled is true. An enabled back
        // button afterwards can thus come from the answer alone, and a disabled one shows that the
        // footer tap left it as it was.
        m_rig->pageNavigation().SetNavigationButtonsState(false, false);
        // No base path is set in this case, so a new page has to resolve the link below HomeView/.
        // The answer is registered with a closing slash and the link has none; the two must still
        // meet.
        m_server.answer(kHomePath + QStringLiteral("station/alpha/"), Tests::jsonAnswer(stationAnswer(true)));
        auto item = std::make_shared<Types::Radio::BroadcastRadioListItem>();
        item->navigationURL = QStringLiteral("station/alpha");
        const auto result = Tests::awaitTask(radio().RadioItemNavigation(item, resource));
        QVERIFY(result);
        QCOMPARE(result->pageKind, QStringLiteral("Play"));
        // Compares the addresses of the shared pointers, so the answer must hold the very item
        // that was tapped and not an equal copy. The cast is there to give both sides the same
        // type.
        QCOMPARE(result->answer->BroadcastItem, std::static_pointer_cast<Types::Base::BroadcastBaseItem>(item));
        QCOMPARE(m_rig->pageNavigation().IsBackButtonEnabled(), buttonsSet);
        // The & on each side makes the match cover the complete value and keeps originResource
        // from satisfying it.
        QCOMPARE(m_server.requests().at(0).request.target.contains("&resource=" + resource.toLatin1() + '&'), true);
    }

    // A tap on a label opens its list in place, only the linked items; a station page without
    // its data opens nothing and is logged; an item without a link sends nothing.
    void listTapAndIncompleteStation()
    {
        m_server.answer(kHomePath + QStringLiteral("Genre/"),
                        Tests::jsonAnswer(radioList({"S:one", "L:dead-"}, QStringLiteral("/broadcast/radio/g/"))));
        auto label = std::make_shared<Types::Base::BroadcastLabelItem>();
        label->navigationURL = QStringLiteral("Genre/");
        const auto result = Tests::awaitTask(radio().RadioItemNavigation(label, QStringLiteral("radio")));
        QVERIFY(result);
        QCOMPARE(result->pageKind, QStringLiteral("Radio"));
        QCOMPARE(Tests::itemTexts(state().InternalListViewData()), QStringList{"one"});
        QCOMPARE(state().BaseRadioPath(), QStringLiteral("/broadcast/radio/g/"));

        Tests::DiagnosticCapture capture;
        // Lies below /broadcast/radio/g/, the base path that the previous answer brought, so this
        // step also shows that a second tap resolves against the new list. The tapped item is a
        // label, yet the answer is handled as a station: the answer decides, not the item.
        m_server.answer(QStringLiteral("/3.0/sid-7/broadcast/radio/g/st/"), Tests::jsonAnswer(stationAnswer(false)));
        label->navigationURL = QStringLiteral("st/");
        QVERIFY(!Tests::awaitTask(radio().RadioItemNavigation(label, QStringLiteral("radio"))));
        QVERIFY(capture.shortTexts().contains(QStringLiteral("Station view without its data skipped")));

        // The two taps above have sent requests, so the record is emptied before checking that an
        // item without a link and a null item send none.
        m_server.clearRequests();
        label->navigationURL = QString();
        QVERIFY(!Tests::awaitTask(radio().RadioItemNavigation(label, QStringLiteral("radio"))));
        QVERIFY(!Tests::awaitTask(radio().RadioItemNavigation(nullptr, QStringLiteral("radio"))));
        QVERIFY(targets().isEmpty());
    }

    void itemFromUid()
    {
        // An empty identifier must end before any request is sent; the check comes first, while
        // the record of targets is still empty.
        QVERIFY(!Tests::awaitTask(radio().GetRadioItemFromUid(QString(), QStringLiteral("radio"))));
        QVERIFY(targets().isEmpty());
        Tests::awaitTask(radio().GetRadioItemFromUid(QStringLiteral("alpha"), QStringLiteral("footer")));
        QCOMPARE(targets().size(), 1);
        QVERIFY(targets().at(0).contains("alpha"));
    }

    // After deactivation an answer still on its way changes nothing.
    void deactivatedDropsPendingAnswers()
    {
        auto slow = Tests::jsonAnswer(radioList({"S:late"}));
        // The delay leaves time to deactivate the page while the answer is still on its way.
        slow.delayMs = 200;
        m_server.answer(kHomePath, slow);
        auto load = radio().LoadRadioPage();
        radio().deactivate();
        // The task still has to finish after deactivation. Waiting for it also lets the late
        // answer arrive, so the empty list below is a real result and not one read too early.
        Tests::awaitTask(std::move(load));
        QCOMPARE(Tests::itemTexts(state().InternalListViewData()), QStringList{});
        QVERIFY(m_rig->calls().isEmpty());
    }

    // The list style re-announces the flat list alone; the tile style re-sets the groups and
    // empties the flat list; NullableSource empties both.
    void templatesAndNullableSource()
    {
        Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("List"));
        QSignalSpy listNotices(&state(), &ViewModel::PageStateModel::listViewAnswerChanged);
        QSignalSpy resets(state().ServerItemsCollectionViewSource(), &QAbstractItemModel::modelReset);
        radio().ReactivateTemplateSelectors();
        // The notice is sent although no list is set, and the groups are not reset.
        QCOMPARE(listNotices.count(), 1);
        QCOMPARE(resets.count(), 0);
        QVERIFY(!state().HasListViewAnswer());

        Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("SmallTiles"));
        radio().ConstructPageDueLayout(memoryList({"S1"}));
        // Set after the groups are built, because building them in a tile layout leaves the flat
        // list empty. Without this line there would be nothing for the next call to clear.
        state().SetListViewAnswer(memoryList({"x"}));
        // Building the groups may already have reset the model, so the count restarts here and
        // covers ReactivateTemplateSelectors() alone.
        resets.clear();
        radio().ReactivateTemplateSelectors();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(describe(*state().ServerItemsCollectionViewSource()), QStringList{"[S1]4"});
        QVERIFY(!state().HasListViewAnswer());

        radio().NullableSource();
        QVERIFY(!state().ServerItemsCollectionViewSource()->HasSource());
        QVERIFY(!state().HasListViewAnswer());
    }

    void footerMarginIsTheDashboards()
    {
        radio().SetCoexistenceWithFooter(true);
        // The margins run left, top, right, bottom, so 86 is the space at the lower edge. It goes
        // to the dashboard's page state, while the radio page's own margin stays zero.
        QCOMPARE(m_rig->dashboard().BroadcastPageState()->ListMargin(), QMarginsF(0, 0, 0, 86));
        QCOMPARE(state().ListMargin(), QMarginsF());
        radio().SetCoexistenceWithFooter(false);
        QCOMPARE(m_rig->dashboard().BroadcastPageState()->ListMargin(), QMarginsF());
    }

    // The grouped source, its item sub-models and the flat list stay consistent models through
    // loads, refreshes and layout switches.
    void modelsStayConsistent()
    {
        using Tester = QAbstractItemModelTester;
        // In this mode a broken model rule is reported as a failure of the running test. Both
        // testers are attached before the first load, so they follow every later change.
        const auto mode = Tester::FailureReportingMode::QtTest;
        Tester groups(state().ServerItemsCollectionViewSource(), mode);
        Tester list(state().ListItems(), mode);
        std::vector<std::unique_ptr<Tester>> itemTesters;
        const auto testItems = [&] {
            // Each group has its own item model, and these come and go with the groups. Testers
            // are therefore made for the rows that exist now, and testItems() must be called again
            // after the groups are rebuilt.
            for (int row = 0; row < state().ServerItemsCollectionViewSource()->rowCount(); ++row)
                itemTesters.push_back(
                    std::make_unique<Tester>(state().ServerItemsCollectionViewSource()->ItemsOf(row), mode));
        };
        m_server.answerWithFixture(kHomePath, QStringLiteral("browse-radio-mixed.json"));
        Tests::awaitTask(radio().LoadRadioPage());
        testItems();
        // The mixed list gives Top, a block of two stations, More, a block of one, and Jazz: five
        // rows, with the two stations in row 1.
        QCOMPARE(state().ServerItemsCollectionViewSource()->rowCount(), 5);
        QCOMPARE(state().ServerItemsCollectionViewSource()->ItemsOf(1)->rowCount(), 2);
        Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("List"));
        // The next refresh takes the groups away, so the testers on their item models are let go
        // first.
        itemTesters.clear();
        m_server.answer(QString::fromLatin1(kSession + "/broadcast/radio/browse/refresh"),
                        Tests::jsonAnswer(radioList({"S:one", "S:two", "L:three"})));
        Tests::awaitTask(radio().RefreshPage());
        QCOMPARE(state().ListItems()->rowCount(), 3);
        QCOMPARE(state().ServerItemsCollectionViewSource()->rowCount(), 0);
        // The same refresh answer is still registered, so the difference comes from the layout
        // alone: three flat rows become one block of two stations and one header.
        Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("LargeTiles"));
        Tests::awaitTask(radio().RefreshPage());
        testItems();
        QCOMPARE(state().ListItems()->rowCount(), 0);
        QCOMPARE(describe(*state().ServerItemsCollectionViewSource()), (QStringList{"[one two]4", "three[]2"}));
        radio().ReactivateTemplateSelectors();
        radio().NullableSource();
        QCOMPARE(state().ServerItemsCollectionViewSource()->rowCount(), 0);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated meta-object code has to be
// included after the class; otherwise the test slots would not link.
CORVANE_TEST_MAIN(TestRadioNavigationViewModel)
#include "tst_RadioNavigationViewModel.moc"
