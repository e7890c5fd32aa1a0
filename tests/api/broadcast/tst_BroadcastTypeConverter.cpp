/*
 * Round-trips five kinds of broadcast record through the JSON writers and readers of
 * BroadcastTypeConverter. Each test slot fills one record, puts Marker in one string field and
 * passes checkTrip the record, a writer, a reader and a getter for that field. The assertions all
 * sit in checkTrip, so a slot only decides which converter pair is exercised and what the record
 * holds.
 */
#include "api/broadcast/BroadcastTypeConverter.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "types/Radio/BroadcastRadioSingleStationEntityData.h"
#include "types/Radio/BroadcastRadioStream.h"

#include <QTest>

using namespace Corvane;
using Api::Broadcast::BroadcastTypeConverter;

// Initialised before main starts the tests, so the call has been made by the time a slot touches
// the converter.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The quote has to be escaped in JSON and ä lies outside ASCII, so a writer that mishandles either
// one fails.
const QString Marker = QStringLiteral("m\"ä/1");

// Writes the record, reads the text back and writes that again: the text must hold the
// marker, survive the trip unchanged and read back the marker; broken or empty text
// and no record give the fallbacks.
template <typename T, typename Write, typename Read, typename Get>
void checkTrip(const std::shared_ptr<T>& record, Write write, Read read, Get marker)
{
    const QString text = write(record);
    QVERIFY2(text.startsWith(u'{') && text.contains(QStringLiteral("m\\\"ä")), qPrintable(text));
    const std::shared_ptr<T> back = read(text);
    // QVERIFY returns from checkTrip on failure, which keeps the next line from dereferencing
    // null.
    QVERIFY(back);
    QCOMPARE(marker(*back), Marker);
    // Comparing whole texts also covers written fields the getter ignores, such as itemID, and
    // needs a stable member order.
    QCOMPARE(write(back), text);
    // Three inputs must give a null pointer: a truncated object, valid JSON whose top level is an
    // array, and a null string.
    QVERIFY(!read(QStringLiteral("{\"TYPE\":")));
    QVERIFY(!read(QStringLiteral("[]")));
    QVERIFY(!read(QString()));
    QCOMPARE(write(std::shared_ptr<T>()), QString());
}

} // namespace

class TestBroadcastTypeConverter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void currentPlaying()
    {
        auto record = std::make_shared<Types::Base::BroadcastCurrentPlaying>();
        record->streamUID = Marker;
        record->setTitle(QStringLiteral("Song"));
        checkTrip(
            record,
            [](const std::shared_ptr<Types::Base::BroadcastCurrentPlaying>& r) {
                // GetJsonFromRadioItem is called with two record types in this class, so the
                // lambda fixes the argument type; a bare function address could not be deduced.
                return BroadcastTypeConverter::GetJsonFromRadioItem(r);
            },
            &BroadcastTypeConverter::GetCurrentPlayingFromJson,
            [](const Types::Base::BroadcastCurrentPlaying& r) { return r.streamUID; });
    }

    void podcastItem()
    {
        auto record = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>();
        record->TYPE = Marker;
        record->isSubscribed = 1;
        checkTrip(record, &BroadcastTypeConverter::GetJsonFromPodcastItem,
                  &BroadcastTypeConverter::GetPodcastItemFromJson,
                  [](const Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem& r) { return r.TYPE; });
    }

    void radioItem()
    {
        auto record = std::make_shared<Types::Radio::BroadcastRadioListItem>();
        // The getter yields an empty string when stream is null, so losing the nested object in
        // the trip fails the marker comparison.
        record->stream = std::make_shared<Types::Radio::BroadcastRadioStream>();
        record->TYPE = Marker;
        record->itemID = 7;
        checkTrip(
            record,
            [](const std::shared_ptr<Types::Radio::BroadcastRadioListItem>& r) {
                return BroadcastTypeConverter::GetJsonFromRadioItem(r);
            },
            &BroadcastTypeConverter::GetRadioItemFromJson,
            [](const Types::Radio::BroadcastRadioListItem& r) { return r.stream ? r.TYPE : QString(); });
    }

    void singleStation()
    {
        auto record = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntity>();
        // Needed for the same reason as stream in radioItem: the getter returns basePath only if
        // data was rebuilt.
        record->data = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntityData>();
        record->basePath = Marker;
        checkTrip(
            record, &BroadcastTypeConverter::GetJsonFromRadioSingleStation,
            &BroadcastTypeConverter::GetRadioSingleStationFromJson,
            [](const Types::Radio::BroadcastRadioSingleStationEntity& r) { return r.data ? r.basePath : QString(); });
    }

    void streamInfo()
    {
        auto record = std::make_shared<Types::Base::BroadcastRadioStreamInfo>();
        record->StreamUid = Marker;
        checkTrip(record, &BroadcastTypeConverter::GetJsonFromItemInfo, &BroadcastTypeConverter::GetItemInfoFromJson,
                  [](const Types::Base::BroadcastRadioStreamInfo& r) { return r.StreamUid; });
    }
};

CORVANE_TEST_MAIN(TestBroadcastTypeConverter)
#include "tst_BroadcastTypeConverter.moc"
