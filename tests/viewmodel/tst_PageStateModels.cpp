/*
 * Checks the state objects behind the pages: their starting values, which setters raise a change
 * signal, and how the item and group models follow the source they are given. Slots ending in
 * _data fill a table, and Qt Test runs the slot with the matching name once per row. Each test
 * builds its own models, so nothing carries over from one test to the next. Where rows come and
 * go, a QAbstractItemModelTester is attached before the first change, so a badly announced insert,
 * removal or reset fails at the moment it happens. label() and group() make the records that these
 * models show.
 */
#include "tests/helpers/TestMain.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/BroadcastItemsModel.h"
#include "viewmodel/EpisodePageStateModel.h"
#include "viewmodel/GridViewSizesModel.h"
#include "viewmodel/GroupsModel.h"
#include "viewmodel/PageStateModel.h"
#include "viewmodel/SearchModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Corvane;
using ViewModel::BroadcastHomeGroupStructure;
using ViewModel::BroadcastItemsModel;
using ViewModel::GroupsModel;
using ViewModel::PageStateModel;

namespace {

// The text is also the last part of the link, so label("a") links to "broadcast/radio/browse/a".
// The id defaults to 0, so labels made without one share the same id.
std::shared_ptr<Types::Base::BroadcastBaseItem> label(const QString& text, int id = 0)
{
    auto item = std::make_shared<Types::Base::BroadcastLabelItem>();
    item->text = text;
    item->itemID = id;
    item->navigationURL = QStringLiteral("broadcast/radio/browse/") + text;
    return item;
}

// Item texts and ids both count from zero: group("Top", 3) holds "Top0", "Top1" and "Top2" with
// the ids 0 to 2, under a header reading "Top header". With header set to false, HeaderItem is
// left untouched, and with items at 0 the item list stays empty.
std::shared_ptr<BroadcastHomeGroupStructure> group(const QString& title, int items, bool header = true)
{
    auto made = std::make_shared<BroadcastHomeGroupStructure>();
    made->Title = title;
    if (header) {
        made->HeaderItem = label(title + QStringLiteral(" header"));
        // The header type is stored on the header record and not on the group, so a group without
        // a header has no type to report either.
        made->HeaderItem->headerGroupType = Common::HeaderGroupType::HEADER_WITH_BOTH_LINE;
    }
    for (int i = 0; i < items; ++i)
        made->Items << label(title + QString::number(i), i);
    return made;
}

using Setter = std::function<void(PageStateModel&)>;

} // namespace

// Lets the std::function type travel inside a QVariant, which is how a test table stores its
// columns. The macro specialises a global template, so it has to stand outside the namespace
// above.
Q_DECLARE_METATYPE(Setter)

class TestPageStateModels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A page may read a new state before any answer has arrived. The list data and the breadcrumb
    // therefore exist from the start and are merely empty, while the list view answer is null
    // until one is set.
    void newPageState()
    {
        const PageStateModel state;
        QCOMPARE(state.SelectedItemIndex(), -1);
        QVERIFY(!state.ListViewAnswer());
        QVERIFY(!state.HasListViewAnswer());
        QCOMPARE(state.ListItems()->rowCount(), 0);
        QVERIFY(state.InternalListViewData());
        // The inner pointer is tested before it is followed, so a missing list fails the check and
        // does not crash the run.
        QVERIFY(state.InternalListViewData()->Data() && state.InternalListViewData()->Data()->isEmpty());
        QVERIFY(state.GroupsList().isEmpty());
        QVERIFY(state.LatestBroadcastBreadcrumb());
        QVERIFY(state.LatestBroadcastBreadcrumb()->text.isEmpty());
        QCOMPARE(state.NavigationUrl(), QStringLiteral(""));
        // A null QString compares equal to an empty one, so the comparison above cannot tell them
        // apart. This check makes sure that the URL is empty and not null.
        QVERIFY(!state.NavigationUrl().isNull());
        QCOMPARE(state.ListMargin(), QMarginsF());
        QVERIFY(!state.ServerItemsCollectionViewSource()->HasSource());
        // These compare addresses: if two names led to one object, a source set for one collection
        // would show up in the other.
        QVERIFY(state.ServerItemsCollectionViewSource() != state.LocalItemsCollectionViewSource());
        QVERIFY(state.LocalItemsCollectionViewSource() != state.MixItemsCollectionViewSource());
    }

    // The recording tree's base lies under the podcast tree while its core path lies under the
    // radio tree: both are kept exactly.
    void pathsAreExact()
    {
        // The base paths belong to each state object and have setters, so this reads their
        // defaults. The core paths are static and are asked of the class.
        const PageStateModel state;
        QCOMPARE(state.BaseRadioPath(), QStringLiteral("/broadcast/radio/browse/HomeView/"));
        QCOMPARE(state.BasePodcastPath(), QStringLiteral("/broadcast/podcast/browse/HomeView/"));
        QCOMPARE(state.BaseRecordPath(), QStringLiteral("/broadcast/podcast/browse/HomeView/recording"));
        QCOMPARE(PageStateModel::RadioCorePath(), QStringLiteral("broadcast/radio/browse/HomeView/"));
        QCOMPARE(PageStateModel::PodcastCorePath(), QStringLiteral("broadcast/podcast/browse/HomeView/"));
        QCOMPARE(PageStateModel::RecordCorePath(), QStringLiteral("broadcast/radio/browse/HomeView/recording"));
        QCOMPARE(PageStateModel::RadioCorePathSlash(), QStringLiteral("/broadcast/radio/browse/HomeView/"));
        QCOMPARE(PageStateModel::PodcastCorePathSlash(), QStringLiteral("/broadcast/podcast/browse/HomeView/"));
        // For radio and podcast the slash form only adds a leading slash. The recording path has
        // no slash at either end, so its slash form gains one on both sides.
        QCOMPARE(PageStateModel::RecordCorePathSlash(), QStringLiteral("/broadcast/radio/browse/HomeView/recording/"));
    }

    // The URL, index, groups list and list view rows pass the value that a new state already
    // holds, so a count of 1 shows that the setter does not compare before it notifies. The
    // breadcrumb and margin rows pass a value that differs from the default.
    void notices_data()
    {
        QTest::addColumn<Setter>("set");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<int>("notices");
        // SIGNAL() turns the signature into text, which lets the signal be a table column and be
        // handed to the string form of QSignalSpy.
        const QByteArray urlSignal = SIGNAL(navigationUrlChanged());
        QTest::newRow("the navigation URL set to its own value still notifies")
            << Setter([](PageStateModel& s) { s.SetNavigationUrl(QStringLiteral("")); }) << urlSignal << 1;
        QTest::newRow("the selected index notifies") << Setter([](PageStateModel& s) { s.SetSelectedItemIndex(-1); })
                                                     << QByteArray(SIGNAL(selectedItemIndexChanged())) << 1;
        QTest::newRow("the breadcrumb notifies")
            << Setter([](PageStateModel& s) { s.SetLatestBroadcastBreadcrumb(nullptr); })
            << QByteArray(SIGNAL(latestBroadcastBreadcrumbChanged())) << 1;
        QTest::newRow("the groups list notifies")
            << Setter([](PageStateModel& s) { s.SetGroupsList({}); }) << QByteArray(SIGNAL(groupsListChanged())) << 1;
        QTest::newRow("the list margin notifies")
            << Setter([](PageStateModel& s) { s.SetListMargin(QMarginsF(0, 0, 0, 86)); })
            << QByteArray(SIGNAL(listMarginChanged())) << 1;
        QTest::newRow("the list view notifies") << Setter([](PageStateModel& s) { s.SetListViewAnswer(nullptr); })
                                                << QByteArray(SIGNAL(listViewAnswerChanged())) << 1;
        // The three base path rows listen to the navigation URL's signal, so their 0 means that a
        // new base path is not announced as a new URL.
        QTest::newRow("the radio base path changes silently")
            << Setter([](PageStateModel& s) { s.SetBaseRadioPath(QStringLiteral("/x/")); }) << urlSignal << 0;
        QTest::newRow("the podcast base path changes silently")
            << Setter([](PageStateModel& s) { s.SetBasePodcastPath(QStringLiteral("/x/")); }) << urlSignal << 0;
        QTest::newRow("the record base path changes silently")
            << Setter([](PageStateModel& s) { s.SetBaseRecordPath(QStringLiteral("/x/")); }) << urlSignal << 0;
    }

    void notices()
    {
        QFETCH(Setter, set);
        QFETCH(QByteArray, signal);
        QFETCH(int, notices);
        PageStateModel state;
        // The spy counts only from its construction onwards, so it has to exist before the setter
        // runs.
        QSignalSpy spy(&state, signal.constData());
        set(state);
        QCOMPARE(spy.size(), notices);
    }

    // A page in the list layout binds the list view's items; none empties them.
    void listViewAnswerFillsTheListItems()
    {
        // The row count goes from 0 to 2 and back to 0 on one ListItems() model. The tester is
        // bound to that object, so it sees both changes only as long as the state keeps the same
        // model and refills it.
        PageStateModel state;
        QAbstractItemModelTester tester(state.ListItems(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto view = std::make_shared<Types::Base::BroadcastListView>();
        view->setData(QList<std::shared_ptr<Types::Base::BroadcastBaseItem>>{label(QStringLiteral("a")),
                                                                             label(QStringLiteral("b"))});
        state.SetListViewAnswer(view);
        QVERIFY(state.HasListViewAnswer());
        QCOMPARE(state.ListItems()->rowCount(), 2);
        // Reading the second row also shows that the items keep their order.
        QCOMPARE(state.ListItems()->index(1).data(BroadcastItemsModel::TextRole).toString(), QStringLiteral("b"));
        state.SetListViewAnswer(nullptr);
        QCOMPARE(state.ListItems()->rowCount(), 0);
    }

    // Unlike the selected index of a plain page state, which starts at -1, the playing episode
    // index starts at 0. The podcast and episode views exist at once but report no data, so a
    // reader has to ask IsDataPresent() and cannot rely on a null pointer.
    void newEpisodePageState()
    {
        const ViewModel::EpisodePageStateModel state;
        QCOMPARE(state.PlayingEpisodeIndex(), 0);
        QVERIFY(state.SinglePodcastData());
        QVERIFY(!state.SinglePodcastData()->IsDataPresent());
        QVERIFY(state.SingleEpisodeData());
        QVERIFY(!state.SingleEpisodeData()->IsDataPresent());
        QVERIFY(state.EpisodesListViewData() && state.EpisodesListViewData()->Data()->isEmpty());
        // The episodes have a list of their own. If it were the same object as the page's internal
        // list, filling one would change the other.
        QVERIFY(state.InternalListViewData() && state.InternalListViewData() != state.EpisodesListViewData());
        QVERIFY(!state.ServerItemsCollectionViewSource()->HasSource());
        QCOMPARE(state.EpisodesItems()->rowCount(), 0);
    }

    // Both setters get back what is already stored, the index 0 and the very pointer the getter
    // returned, and each still has to notify once.
    void episodeNoticesWithoutChange()
    {
        ViewModel::EpisodePageStateModel state;
        QSignalSpy index(&state, &ViewModel::EpisodePageStateModel::playingEpisodeIndexChanged);
        QSignalSpy podcast(&state, &ViewModel::EpisodePageStateModel::singlePodcastDataChanged);
        state.SetPlayingEpisodeIndex(0);
        state.SetSinglePodcastData(state.SinglePodcastData());
        QCOMPARE(index.size(), 1);
        QCOMPARE(podcast.size(), 1);
    }

    void clearSearch_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("notices");
        QTest::newRow("an empty text stays and raises nothing") << QStringLiteral("") << 0;
        QTest::newRow("a text is emptied with one notice") << QStringLiteral("abc") << 1;
    }

    // Clearing is stricter than setting: it raises a signal only if there was text to remove, so
    // "abc" gives one notice and an empty query gives none.
    void clearSearch()
    {
        QFETCH(QString, before);
        QFETCH(int, notices);
        ViewModel::SearchModel search;
        // Both queries are set before the spies exist, so the notices raised by setting them are
        // not counted.
        search.SetRadioSearchQuery(before);
        search.SetPodcastSearchQuery(before);
        QSignalSpy radio(&search, &ViewModel::SearchModel::radioSearchQueryChanged);
        QSignalSpy podcast(&search, &ViewModel::SearchModel::podcastSearchQueryChanged);
        search.ClearRadioSearchQuery();
        QCOMPARE(radio.size(), notices);
        // Checked between the two clears, because it shows that emptying the radio query leaves
        // the podcast query alone.
        QCOMPARE(podcast.size(), 0);
        search.ClearPodcastSearchQuery();
        QCOMPARE(podcast.size(), notices);
        QCOMPARE(search.RadioSearchQuery(), QStringLiteral(""));
        QVERIFY(!search.RadioSearchQuery().isNull());
        QCOMPARE(search.PodcastSearchQuery(), QStringLiteral(""));
    }

    // The grid width is set to the 0 it already has and still notifies once, so these setters do
    // not filter out equal values.
    void gridSizesNotifyEverySet()
    {
        ViewModel::GridViewSizesModel sizes;
        QCOMPARE(sizes.GridViewMaxWidth(), 0.0);
        QCOMPARE(sizes.GridViewItemMaxWidth(), 0.0);
        QCOMPARE(sizes.GridViewItemMaxHeight(), 0.0);
        QSignalSpy width(&sizes, &ViewModel::GridViewSizesModel::gridViewMaxWidthChanged);
        QSignalSpy itemWidth(&sizes, &ViewModel::GridViewSizesModel::gridViewItemMaxWidthChanged);
        QSignalSpy itemHeight(&sizes, &ViewModel::GridViewSizesModel::gridViewItemMaxHeightChanged);
        sizes.SetGridViewMaxWidth(0);
        sizes.SetGridViewItemMaxWidth(158);
        sizes.SetGridViewItemMaxHeight(208);
        QCOMPARE(width.size(), 1);
        QCOMPARE(itemWidth.size(), 1);
        QCOMPARE(itemHeight.size(), 1);
        QCOMPARE(sizes.GridViewItemMaxHeight(), 208.0);
    }

    // Groups with and without a header, sub-models per group, a source replaced and taken
    // away: the model stays consistent throughout.
    void groupsModelThroughReloads()
    {
        GroupsModel groups;
        QAbstractItemModelTester tester(&groups, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(groups.rowCount(), 0);
        // The first group has a header and three items, the second has neither, so one source
        // covers both the filled and the missing roles.
        groups.SetSource(GroupsModel::Groups{group(QStringLiteral("Top"), 3), group(QStringLiteral("Near"), 0, false)});
        QVERIFY(groups.HasSource());
        QCOMPARE(groups.rowCount(), 2);
        // A plain QModelIndex is valid only until the model changes its rows, so top and near are
        // used up before the next SetSource().
        const QModelIndex top = groups.index(0);
        QCOMPARE(top.data(GroupsModel::TitleRole).toString(), QStringLiteral("Top"));
        QCOMPARE(top.data(GroupsModel::HeaderTypeRole).toInt(), int(Common::HeaderGroupType::HEADER_WITH_BOTH_LINE));
        // The QVariant has to be read with the exact pointer type it was stored with. Another type
        // could yield an empty pointer, which the member access would then follow.
        QCOMPARE(top.data(GroupsModel::HeaderItemRole).value<std::shared_ptr<Types::Base::BroadcastBaseItem>>()->text,
                 QStringLiteral("Top header"));
        QCOMPARE(top.data(GroupsModel::GroupRole).value<std::shared_ptr<BroadcastHomeGroupStructure>>()->Title,
                 QStringLiteral("Top"));
        // The role hands out the sub-model as a plain QObject pointer, so it is cast back and
        // checked before use.
        auto* items = qobject_cast<BroadcastItemsModel*>(top.data(GroupsModel::ItemsRole).value<QObject*>());
        QVERIFY(items);
        QAbstractItemModelTester itemsTester(items, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(items->rowCount(), 3);
        QCOMPARE(items->index(2).data(BroadcastItemsModel::ItemIdRole).toInt(), 2);
        const QModelIndex near = groups.index(1);
        // A group without a header answers with an invalid QVariant and not with one that holds a
        // null pointer, so isValid() is enough to detect it.
        QVERIFY(!near.data(GroupsModel::HeaderItemRole).isValid());
        QVERIFY(!near.data(GroupsModel::HeaderTypeRole).isValid());
        QCOMPARE(groups.ItemsOf(1)->rowCount(), 0);
        // With two groups the last valid row is 1, so row 2 is just past the end and gives a null
        // pointer.
        QVERIFY(!groups.ItemsOf(2));

        // Going from two groups to one happens with both testers still attached. The indexes and
        // the sub-model taken above belong to the first source and are not read after this point.
        groups.SetSource(GroupsModel::Groups{group(QStringLiteral("Only"), 1)});
        QCOMPARE(groups.rowCount(), 1);
        // An empty optional takes the source away altogether, which HasSource() reports separately
        // from the row count.
        groups.SetSource(std::nullopt);
        QVERIFY(!groups.HasSource());
        QCOMPARE(groups.rowCount(), 0);
    }

    // A record's favourite or pinned notice reaches the page as dataChanged of its rows.
    void recordNoticesBecomeDataChanged()
    {
        BroadcastItemsModel items;
        QAbstractItemModelTester tester(&items, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto first = label(QStringLiteral("a"));
        const auto second = label(QStringLiteral("b"));
        // The same record stands in rows 0 and 2, so one change to it has to reach both rows.
        items.SetItems({first, second, first});
        QSignalSpy changed(&items, &QAbstractItemModel::dataChanged);
        second->setIsFavorite(1);
        QCOMPARE(changed.size(), 1);
        // The arguments of dataChanged are the first index, the last index and the roles. Position
        // 0 therefore gives the row, and position 2 shows that only the favourite role is
        // announced.
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{BroadcastItemsModel::IsFavoriteRole});
        QCOMPARE(items.index(1).data(BroadcastItemsModel::IsFavoriteRole).toInt(), 1);
        changed.clear();
        first->setIsPinned(1);
        // One notice comes for each row that shows the record, and the second of them is for row
        // 2.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(1).at(0).value<QModelIndex>().row(), 2);

        // Records that left the model raise nothing in it.
        items.SetItems({label(QStringLiteral("c"))});
        changed.clear();
        // Both values really change here, from 1 back to 0, so the silence means that the model no
        // longer listens to these records.
        first->setIsPinned(0);
        second->setIsFavorite(0);
        QVERIFY(changed.isEmpty());
    }
};

// A Q_OBJECT class defined in a .cpp file needs its .moc file included after the class, otherwise
// its meta-object is missing when the test is linked.
CORVANE_TEST_MAIN(TestPageStateModels)
#include "tst_PageStateModels.moc"
