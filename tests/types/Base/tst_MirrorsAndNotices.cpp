/*
 * Checks fields that can be reached under two names, and the notices raised when they change. The
 * reading tests feed small JSON texts to several records and compare the value seen through both
 * names. The notice tests attach a log to a record's signals, write to it by plain assignment and
 * by setter, and then compare the logged names in order.
 */
#include "tests/helpers/TestMain.h"
#include "tests/types/ContractTesting.h"

#include "types/Base/BroadcastBaseItem.h"
#include "types/Base/BroadcastCurrentPlaying.h"
#include "types/Base/BroadcastListView.h"
#include "types/Base/BroadcastSingleViewData.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Radio/BroadcastRadioSingleStationEntityData.h"
#include "types/Radio/BroadcastRadioStream.h"

#include <QTest>

using namespace Corvane;
using namespace Corvane::Types::Base;
using namespace Corvane::Types::Radio;

namespace {

// The favourite flag as read, through both names.
template <typename T> int favoriteOf(const QByteArray& json)
{
    // The two large negative results are signals: -100 means the text could not be read and -200
    // that the two names disagree. They must stay clear of real values, and -1 is one, as it is
    // the default.
    const auto record = Tests::read<T>(json);
    if (!record)
        return -100;
    return record->IsFavorite() == record->isFavorite ? record->IsFavorite() : -200;
}

} // namespace

// Mirrored pairs share one value (the later one in the text wins); only the capitalised
// twin notifies, and a record's second notice stays apart from PropertyChanged.
class TestMirrorsAndNotices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void laterTwinWins_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("favorite");
        // With neither name in the text the flag keeps its default of -1.
        QTest::newRow("none") << QByteArray("{}") << -1;
        QTest::newRow("lower only") << QByteArray(R"({"isFavorite":1})") << 1;
        QTest::newRow("lower then upper") << QByteArray(R"({"isFavorite":1,"IsFavorite":0})") << 0;
        QTest::newRow("upper then lower") << QByteArray(R"({"IsFavorite":0,"isFavorite":1})") << 1;
        // Names are matched with case, so "isfavorite" is neither twin. It is ignored without an
        // error and the default stays.
        QTest::newRow("case variant skipped") << QByteArray(R"({"isfavorite":1})") << -1;
        // Repeating exactly the same name makes the read fail, while the two twins together are
        // allowed because their names differ.
        QTest::newRow("duplicate fails") << QByteArray(R"({"isFavorite":1,"isFavorite":1})") << -100;
    }

    void laterTwinWins()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, favorite);
        // The same texts go through base and derived records, so a derived class that handled the
        // pair differently from its base would show up here.
        QCOMPARE(favoriteOf<BroadcastBaseItem>(json), favorite);
        QCOMPARE(favoriteOf<BroadcastRadioListItem>(json), favorite);
        QCOMPARE(favoriteOf<BroadcastListView>(json), favorite);
        QCOMPARE(favoriteOf<BroadcastRadioListView>(json), favorite);
        QCOMPARE(favoriteOf<BroadcastSingleViewData>(json), favorite);
        QCOMPARE(favoriteOf<BroadcastRadioSingleStationEntityData>(json), favorite);
    }

    void itemNotices()
    {
        BroadcastRadioListItem item;
        // The item has two separate signals, and each gets its own log. Both logs are attached
        // before the first write so that no notice is missed.
        Tests::NoticeLog changed(item.PropertyChanged);
        Tests::NoticeLog forList(item.PropertyChangedForRadioList);
        // These three plain assignments leave both logs empty.
        item.isPinned = 1;
        item.isFavorite = 1;
        item.currentlyPlaying = std::make_shared<BroadcastCurrentPlaying>();
        // The field is already 1, yet both calls notify. The setters do not filter out unchanged
        // values, so a listener has to cope with repeated notices.
        item.setIsPinned(1);
        item.setIsPinned(1);
        item.setIsFavorite(0);
        // The track reports on the second signal only, so changed gets no entry for it. Passing
        // null also clears the track that was assigned above, which the last check relies on.
        item.setCurrentlyPlaying(nullptr);
        QCOMPARE(changed.names(), QStringList({"IsPinned", "IsPinned", "IsFavorite"}));
        QCOMPARE(forList.names(), QStringList({"CurrentlyPlaying"}));
        QVERIFY(!item.IsCurrentlyPlayingExist());
    }

    void listViewNotices()
    {
        BroadcastRadioListView page;
        Tests::NoticeLog changed(page.PropertyChanged);
        page.isFavorite = 1;
        page.title = QStringLiteral("t");
        page.breadcrumbs = QList<std::shared_ptr<BroadcastBreadcrumb>>{};
        // A page may hold no list at all, which is what nullopt stands for. Setting that still
        // raises the Data notice.
        page.setData(std::nullopt);
        page.setIsPinned(1);
        // isFavorite was already set to 1 by assignment above, and the setter still reports it.
        page.setIsFavorite(1);
        QCOMPARE(changed.names(), QStringList({"Data", "IsPinned", "IsFavorite"}));
        QVERIFY(!page.Data());
    }

    void stationDataNotices()
    {
        BroadcastRadioSingleStationEntityData data;
        Tests::NoticeLog changed(data.PropertyChanged);
        Tests::NoticeLog forView(data.PropertyChangedForSingleView);
        // A fresh record already has a track, and this assignment removes it without a notice. The
        // setter on the next line then reports once, to the view's signal and not to
        // PropertyChanged.
        data.currentlyPlaying = nullptr;
        data.setCurrentlyPlaying(std::make_shared<BroadcastCurrentPlaying>());
        data.setIsFavorite(1);
        QCOMPARE(changed.names(), QStringList({"IsFavorite"}));
        QCOMPARE(forView.names(), QStringList({"CurrentlyPlaying"}));
    }

    void streamStatusNotice()
    {
        BroadcastRadioStream stream;
        Tests::NoticeLog changed(stream.PropertyChanged);
        stream.cutQuality = 3;
        // Setting the status to its own current value is enough to raise the notice. The direct
        // write to cutQuality raises none.
        stream.setStatus(stream.Status());
        QCOMPARE(changed.names(), QStringList({"Status"}));
    }

    // The reader goes through the notifying setters, but nobody listens to a record
    // that is being read; what matters is that the values land in one field.
    void currentlyPlayingTwins_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("present");
        QTest::newRow("neither") << QByteArray("{}") << false;
        // A later null undoes an earlier track: the first name stores a track titled "a", then the
        // second clears the same field, so none is present. The next row has the order reversed
        // and ends with the track.
        QTest::newRow("track then null") << QByteArray(R"({"currentlyPlaying":{"title":"a"},"CurrentlyPlaying":null})")
                                         << false;
        QTest::newRow("null then track") << QByteArray(R"({"CurrentlyPlaying":null,"currentlyPlaying":{"title":"a"}})")
                                         << true;
    }

    void currentlyPlayingTwins()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, present);
        const auto item = Tests::read<BroadcastRadioListItem>(json);
        QVERIFY(item);
        QCOMPARE(item->IsCurrentlyPlayingExist(), present);
        // The title is read only when a track is expected, since CurrentlyPlaying() is null in the
        // other rows.
        if (present)
            QCOMPARE(item->CurrentlyPlaying()->title, QStringLiteral("a"));
    }

    // A station page's data keeps its fresh track unless the text names one.
    void stationDataTrack()
    {
        // An empty object leaves the constructor's track in place, and its title is empty but not
        // missing.
        const auto fresh = Tests::read<BroadcastRadioSingleStationEntityData>("{}");
        QVERIFY(fresh && fresh->currentlyPlaying);
        QCOMPARE(fresh->currentlyPlaying->Title(), QStringLiteral(""));
        // An explicit null differs from leaving the member out: it removes the track, so readers
        // of this record cannot count on one being there.
        const auto cleared = Tests::read<BroadcastRadioSingleStationEntityData>(R"({"currentlyPlaying":null})");
        QVERIFY(cleared && !cleared->currentlyPlaying);
    }
};

CORVANE_TEST_MAIN(TestMirrorsAndNotices)
#include "tst_MirrorsAndNotices.moc"
