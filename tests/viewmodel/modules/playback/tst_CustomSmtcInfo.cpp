/*
 * Checks how CustomSmtcInfo turns a station, a list item, a podcast episode or a local file into
 * the fields the media controls show. The tests fill one info object, flatten it with shown() and
 * compare that line with an expected one. Most of them put old values in first, so that a field
 * that was overwritten can be told from one that was left alone. The fill calls also store the
 * object they were given, and that is compared by pointer.
 */
#include "tests/helpers/TestMain.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/modules/playback/CustomSmtcInfo.h"

#include <QTest>

using Corvane::Common::PlaybackType;
using Corvane::Types::Base::BroadcastCurrentPlaying;
using Corvane::Types::Local::BroadcastLocalSingleFileEntity;
using Corvane::Types::Podcast::Episode::BroadcastPodcastEpisodeDownload;
using Corvane::Types::Radio::BroadcastRadioListItem;
using Corvane::Types::Radio::BroadcastRadioSingleStationEntity;
using Corvane::Types::Radio::BroadcastRadioSingleStationEntityData;
using Corvane::Types::Radio::BroadcastRadioStream;
using Corvane::ViewModel::Modules::Playback::CustomSmtcInfo;

namespace {

std::shared_ptr<BroadcastCurrentPlaying> song(const QString& artist, const QString& title, const QString& cover)
{
    auto entry = std::make_shared<BroadcastCurrentPlaying>();
    entry->artist = artist;
    entry->title = title;
    entry->coverURL = cover;
    return entry;
}

// Previous is on and next is off, so a mix-up of the two flags shows in the expected line. A null
// song is allowed and stands for a station that names no current title.
std::shared_ptr<BroadcastRadioSingleStationEntity> station(const QString& uid,
                                                            std::shared_ptr<BroadcastCurrentPlaying> now)
{
    auto view = std::make_shared<BroadcastRadioSingleStationEntity>();
    view->data = std::make_shared<BroadcastRadioSingleStationEntityData>();
    view->data->stream = std::make_shared<BroadcastRadioStream>();
    view->data->stream->streamUID = uid;
    view->data->currentlyPlaying = std::move(now);
    view->isPreviousEnabled = true;
    view->isNextEnabled = false;
    return view;
}

// What the controls would show, on one line.
QString shown(const CustomSmtcInfo& info)
{
    // A station "s1" with song A, T and no cover reads "1|s1|A|T||prev=1|next=0". The four texts
    // go in through one arg() call, so a "%3" inside the uid is not taken for the artist's place.
    return QStringLiteral("%1|%2|%3|%4|%5|prev=%6|next=%7")
        .arg(int(info.PlaybackType()))
        .arg(info.ItemUid(), info.Artist(), info.Title(), info.CoverUrl())
        .arg(info.IsPreviousEnabled())
        .arg(info.IsNextEnabled());
}

} // namespace

// Both pointer types are columns in the data tables below, and QTest stores and fetches column
// values through the meta-type system.
Q_DECLARE_METATYPE(std::shared_ptr<BroadcastRadioSingleStationEntity>)
Q_DECLARE_METATYPE(std::shared_ptr<BroadcastCurrentPlaying>)

class TestCustomSmtcInfo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void freshInfoShowsNothing()
    {
        const CustomSmtcInfo info;
        QCOMPARE(shown(info), QStringLiteral("0|||||prev=0|next=0"));
        // A null and an empty string look the same in shown(), so that the texts are empty but not
        // null has to be checked apart from it.
        QVERIFY(!info.ItemUid().isNull());
        QVERIFY(!info.CoverUrl().isNull());
        QVERIFY(!info.LatestRadioSingleView() && !info.LatestEpisodeDownloadData() && !info.LatestLocalSingleView());
    }

    void stationFills_data()
    {
        QTest::addColumn<std::shared_ptr<BroadcastRadioSingleStationEntity>>("view");
        QTest::addColumn<QString>("expected");
        QTest::newRow("station with its song")
            << station(QStringLiteral("s1"), song(QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("http://c/1")))
            << QStringLiteral("1|s1|A|T|http://c/1|prev=1|next=0");
        QTest::newRow("station without a song empties the texts")
            << station(QStringLiteral("s1"), nullptr) << QStringLiteral("1|s1||||prev=1|next=0");
        // Without a stream the uid and the texts stay as they were, but the playback type and the
        // two button flags are still taken from the view. That is why the expected line mixes
        // "old" values with a leading 1 and prev=1.
        auto noStream = station(QStringLiteral("s1"), song(QStringLiteral("A"), QStringLiteral("T"), QString()));
        noStream->data->stream = nullptr;
        QTest::newRow("station without stream keeps the earlier texts")
            << noStream << QStringLiteral("1|old|oldA|oldT|oldC|prev=1|next=0");
    }
    void stationFills()
    {
        QFETCH(std::shared_ptr<BroadcastRadioSingleStationEntity>, view);
        QFETCH(QString, expected);
        // Each text starts with a value of its own, so the expected line tells for each one
        // whether the fill replaced, emptied or kept it.
        CustomSmtcInfo info;
        info.SetItemUid(QStringLiteral("old"));
        info.SetArtist(QStringLiteral("oldA"));
        info.SetTitle(QStringLiteral("oldT"));
        info.SetCoverUrl(QStringLiteral("oldC"));
        // Set beforehand to show that filling from a station drops the episode held until then.
        info.SetLatestEpisodeDownloadData(std::make_shared<BroadcastPodcastEpisodeDownload>());
        info.FillCustomRadioSMTC(view);
        QCOMPARE(shown(info), expected);
        // Compares the pointers, so the info must hold the very view it was given and not a copy
        // of it.
        QCOMPARE(info.LatestRadioSingleView(), view);
        QVERIFY(!info.LatestEpisodeDownloadData());
    }

    void songUpdateTouchesOnlyTheTexts_data()
    {
        QTest::addColumn<std::shared_ptr<BroadcastCurrentPlaying>>("now");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new song") << song(QStringLiteral("B"), QStringLiteral("U"), QStringLiteral("http://c/2"))
                                  << QStringLiteral("1|s1|B|U|http://c/2|prev=1|next=0");
        QTest::newRow("no song empties the texts") << std::shared_ptr<BroadcastCurrentPlaying>()
                                                   << QStringLiteral("1|s1||||prev=1|next=0");
    }
    void songUpdateTouchesOnlyTheTexts()
    {
        QFETCH(std::shared_ptr<BroadcastCurrentPlaying>, now);
        QFETCH(QString, expected);
        CustomSmtcInfo info;
        // This first fill sets the uid, the flags and the stored view that the list item must
        // leave alone afterwards.
        const auto view = station(QStringLiteral("s1"), song(QStringLiteral("A"), QStringLiteral("T"), QString()));
        info.FillCustomRadioSMTC(view);
        auto item = std::make_shared<BroadcastRadioListItem>();
        item->stream = std::make_shared<BroadcastRadioStream>();
        // The item names another station on purpose. The info takes the song without comparing
        // uids, so choosing the right item is up to the caller, and the expected uid stays "s1".
        item->stream->streamUID = QStringLiteral("other uid is not taken over");
        item->currentlyPlaying = now;
        // Picks the overload for list items, which changes artist, title and cover. With a null
        // song those three become empty, while type, uid and flags keep the values from the view.
        info.FillCustomRadioSMTC(item);
        QCOMPARE(shown(info), expected);
        QCOMPARE(info.LatestRadioSingleView(), view);
    }

    void episodeFills_data()
    {
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name as artist, date as title, no previous or next")
            << QStringLiteral("http://l/1") << QStringLiteral("2|e1|Episode name|12 March 2024|http://l/1|prev=0|next=0");
        // The printed line cannot show whether the cover is null or empty, so the test body checks
        // for that after comparing the line.
        QTest::newRow("null logo gives an empty cover") << QString()
                                                        << QStringLiteral("2|e1|Episode name|12 March 2024||prev=0|next=0");
    }
    void episodeFills()
    {
        QFETCH(QString, logo);
        QFETCH(QString, expected);
        auto episode = std::make_shared<BroadcastPodcastEpisodeDownload>();
        episode->episodeUID = QStringLiteral("e1");
        episode->episodeName = QStringLiteral("Episode name");
        episode->displayPubDate = QStringLiteral("12 March 2024");
        episode->logo = logo;
        CustomSmtcInfo info;
        // Both flags are on before the fill, so prev=0 and next=0 in the expected line mean that
        // the fill turned them off.
        info.SetIsNextEnabled(true);
        info.SetIsPreviousEnabled(true);
        info.FillCustomEpisodeSMTC(episode);
        QCOMPARE(shown(info), expected);
        QVERIFY(!info.CoverUrl().isNull());
        QCOMPARE(info.LatestEpisodeDownloadData(), episode);
    }

    void localFills_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file name and cover, no artist") << true
                                                        << QStringLiteral("3|f1||Song.mp3|/covers/f1.jpg|prev=0|next=1");
        QTest::newRow("no file empties uid and texts") << false << QStringLiteral("3|||||prev=0|next=1");
    }
    void localFills()
    {
        QFETCH(bool, withFile);
        QFETCH(QString, expected);
        auto local = std::make_shared<BroadcastLocalSingleFileEntity>();
        // A new local entity already comes with a file object, so this branch writes into it, and
        // the other one has to remove it to get the case without a file.
        if (withFile) {
            local->file->fileUID = QStringLiteral("f1");
            local->file->displayName = QStringLiteral("Song.mp3");
            local->file->cover = QStringLiteral("/covers/f1.jpg");
        } else {
            local->file = nullptr;
        }
        // Set in both rows: the button flags come from the entity itself and not from its file, so
        // next=1 is expected even where the file is gone.
        local->isNextEnabled = true;
        CustomSmtcInfo info;
        // A local file has no artist to show, so the stale one must be gone in both rows, with a
        // file and without.
        info.SetArtist(QStringLiteral("stale"));
        info.FillCustomLocalSMTC(local);
        QCOMPARE(shown(info), expected);
        QCOMPARE(info.LatestLocalSingleView(), local);
    }

    void nullArgumentsChangeNothing()
    {
        CustomSmtcInfo info;
        info.FillCustomRadioSMTC(station(QStringLiteral("s1"), song(QStringLiteral("A"), QStringLiteral("T"), QString())));
        const QString before = shown(info);
        // The null pointers are typed because a bare nullptr would fit the station and the list
        // item overload equally well and not compile. The episode and local calls below have no
        // such choice to make.
        info.FillCustomRadioSMTC(std::shared_ptr<BroadcastRadioSingleStationEntity>());
        info.FillCustomRadioSMTC(std::shared_ptr<BroadcastRadioListItem>());
        info.FillCustomEpisodeSMTC(nullptr);
        info.FillCustomLocalSMTC(nullptr);
        QCOMPARE(shown(info), before);
    }
};

CORVANE_TEST_MAIN(TestCustomSmtcInfo)
#include "tst_CustomSmtcInfo.moc"
