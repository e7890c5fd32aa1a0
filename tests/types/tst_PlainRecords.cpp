/*
 * Checks the state in which new records start and the presence properties they work out from their
 * members. Some records are constructed directly, others are read from short JSON texts, so that
 * absent, null and empty-object members can be told apart. Where a record holds another object by
 * pointer, the tests also compare two instances, since a default shared between records would let
 * a change in one show up in the other.
 */
#include "tests/helpers/TestMain.h"
#include "tests/types/ContractTesting.h"

#include "types/Base/SortedBroadcast.h"
#include "types/Local/BroadcastLocalListItem.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"
#include "types/Podcast/BroadcastPodcastDetailEpisodeItem.h"
#include "types/Podcast/BroadcastPodcastDownloadProgress.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioRecordItem.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "types/Requests/CommonParameters.h"

#include <QTest>

using namespace Corvane;
using namespace Corvane::Types;

// Constructor defaults the callers rely on and the properties worked out on every read.
class TestPlainRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void commonParameters()
    {
        Requests::CommonParameters first;
        const Requests::CommonParameters second;
        QCOMPARE(first.TileCountDivider, -1);
        // The list exists from the start, so callers can append to it without creating it first.
        QVERIFY(first.StringItems && first.StringItems->isEmpty());
        QVERIFY(first.Resource.isNull());
        QVERIFY(first.NavigationUrl.isNull());
        QCOMPARE(first.RequestType, Common::RequestType::UNKNOWN);
        QCOMPARE(first.RequestSpace, Common::HttpRequestSpace::REGULAR);
        // Changes one instance to test the other: if both held the same default list, the "r"
        // would turn up in second.
        first.StringItems->append(QStringLiteral("r"));
        QVERIFY(second.StringItems->isEmpty());
    }

    void sortedBroadcast()
    {
        const Base::SortedBroadcast sorted;
        QVERIFY(sorted.Group);
        QCOMPARE(sorted.Group->isFavorite, -1);
        QCOMPARE(sorted.Group->isPinned, -1);
        QVERIFY(sorted.Tiles && sorted.Tiles->isEmpty());
    }

    void freshLocalRecordsCarryAFile()
    {
        const Local::BroadcastLocalListItem item;
        QVERIFY(item.file && item.file->Status());
        QCOMPARE(item.file->Status()->PlayerStateIndex(), Common::ShadowPlayerState::STOPPED);
        QCOMPARE(item.isFavorite, -1);
        const Local::BroadcastLocalSingleFileEntity page;
        QVERIFY(page.file);
        // Compares addresses, not contents: the two records must hold separate file objects. The
        // read below shows that an explicit null in the JSON replaces the constructor's file.
        QVERIFY(page.file != item.file);
        QVERIFY(!Tests::read<Local::BroadcastLocalSingleFileEntity>(R"({"file":null})")->file);
    }

    void eachRecordHasItsOwnStatus()
    {
        const Radio::BroadcastRadioStream a;
        const Radio::BroadcastRadioStream b;
        // The pointers must differ, or a status change for one stream would appear on the other as
        // well.
        QVERIFY(a.Status() && b.Status() && a.Status() != b.Status());
        QVERIFY(!Tests::read<Radio::BroadcastRadioStream>(R"({"Status":null})")->Status());
    }

    void recordItemAndProgress()
    {
        const Radio::BroadcastRadioRecordItem record;
        QVERIFY(!record.canRecordApart && !record.canRecordContinue && !record.isRecording);
        Podcast::BroadcastPodcastDownloadProgress progress;
        QCOMPARE(progress.DownloadingProgressString(), QStringLiteral("0 %"));
        // The log is attached before the setter runs, so it holds the notices of that one call.
        Tests::NoticeLog changed(progress.PropertyChanged);
        // The property already has this value, as checked above, and the notice is still expected:
        // the setter must not drop equal values.
        progress.setDownloadingProgressString(QStringLiteral("0 %"));
        QCOMPARE(changed.names(), QStringList({"DownloadingProgressString"}));
        const Podcast::BroadcastPodcastDetailEpisodeItem entry;
        QVERIFY(!entry.episode && !entry.percent);
        QCOMPARE(entry.isPinned, -1);
    }

    void presence_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("present");
        // The same text is read as three different contracts, so the rows carry the keys for all
        // three, and a read has to pass over the keys that belong to the others.
        QTest::newRow("absent") << QByteArray("{}") << false;
        QTest::newRow("null") << QByteArray(R"({"stream":null,"podcast":null,"latestEpisode":null,"data":null})")
                              << false;
        // An empty object counts as present: presence depends on the member being there and not
        // null, not on its contents.
        QTest::newRow("empty objects") << QByteArray(
            R"({"stream":{},"podcast":{},"latestEpisode":{},"data":{},"currentlyPlaying":{}})")
                                       << true;
    }

    void presence()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, present);
        const auto station = Tests::read<Radio::BroadcastRadioListItem>(json);
        // A failed QVERIFY leaves the test function, so the dereference below is not reached with
        // a null record.
        QVERIFY(station);
        QCOMPARE(station->IsStreamExist(), present);
        const auto podcast = Tests::read<Podcast::Podcast::BroadcastPodcastPodcastListItem>(json);
        QVERIFY(podcast);
        QCOMPARE(podcast->IsPodcastExist(), present);
        QCOMPARE(podcast->IsLatestEpisodeExist(), present);
        const auto stationPage = Tests::read<Radio::BroadcastRadioSingleStationEntity>(json);
        QVERIFY(stationPage);
        QCOMPARE(stationPage->IsDataPresent(), present);
    }

    void episodePageData()
    {
        const auto page = Tests::read<Podcast::Episode::BroadcastPodcastSingleEpisodeView>(R"({"data":{}})");
        QVERIFY(page && page->IsDataPresent());
        // The JSON gives no value for this, so -1 shows that the constructor's default survives
        // the reading.
        QCOMPARE(page->data->isFavorite, -1);
        QVERIFY(!page->data->IsPodcastPartPresent());
        QVERIFY(!page->data->IsEpisodePartPresent());
        const auto full = Tests::read<Podcast::Episode::BroadcastPodcastSingleEpisodeView>(
            R"({"data":{"episode":{},"podcast":{}}})");
        QVERIFY(full->data->IsPodcastPartPresent() && full->data->IsEpisodePartPresent());
        // An episode read without a status gets a fresh one, for the status updater to fill.
        QVERIFY(full->data->episode->Status());
    }
};

CORVANE_TEST_MAIN(TestPlainRecords)
#include "tst_PlainRecords.moc"
