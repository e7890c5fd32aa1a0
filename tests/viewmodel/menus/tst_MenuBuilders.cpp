/*
 * Checks which entries a menu has for a given page, item, live status and tile. Items and statuses
 * are written as short texts in the table; itemOf and statusesOf turn them into objects, and the
 * factory builds the menu from these and a callback that answers whether a tile is pinned. The
 * test compares the actions in order, the item each entry carries and, where a row gives it, the
 * text of the second entry. A menu that is missing and a menu that is empty are two different
 * results throughout.
 */
#include "tests/helpers/TestMain.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Base/BroadcastPinnedItem.h"
#include "types/Local/BroadcastLocalListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/menus/MenuFlyoutFactory.h"

#include <QTest>

using namespace Corvane;
using Types::LivingItems::ControllerStatus;
using ViewModel::MenuSources;

namespace {

using Item = std::shared_ptr<Types::Base::BroadcastBaseItem>;

// "station", "podcast", "episode", "local", "label", "pinned item", then modifiers: "small",
// "pinned=N", "fav=N", "nostream", "video".
Item itemOf(const QString& spec)
{
    // The first word picks the kind and must be one of those handled below, since the item is used
    // without a null check afterwards. The order of the other words does not matter.
    const QStringList words = spec.split(u' ', Qt::SkipEmptyParts);
    const QString kind = words.value(0);
    Item item;
    if (kind == u"station") {
        auto station = std::make_shared<Types::Radio::BroadcastRadioListItem>();
        if (!words.contains(QStringLiteral("nostream"))) {
            station->stream = std::make_shared<Types::Radio::BroadcastRadioStream>();
            // The same id that statusesOf presets, so a status in a row belongs to this station
            // unless the row says otherwise.
            station->stream->streamUID = QStringLiteral("s1");
        }
        item = station;
    } else if (kind == u"podcast") {
        auto podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>();
        podcast->podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcast>();
        podcast->podcast->podcastUID = QStringLiteral("p1");
        podcast->latestEpisode = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisode>();
        // The media type of the latest episode decides the wording of the start entry: listening
        // for audio, watching for video.
        podcast->latestEpisode->mediaType = words.contains(QStringLiteral("video")) ? QStringLiteral("video")
                                                                                    : QStringLiteral("audio");
        item = podcast;
    } else if (kind == u"episode") {
        auto episode = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>();
        episode->episode = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisode>();
        episode->episode->episodeUID = QStringLiteral("e1");
        item = episode;
    } else if (kind == u"local") {
        auto local = std::make_shared<Types::Local::BroadcastLocalListItem>();
        // The list item brings its own file object, so just the id needs to be set.
        local->file->fileUID = QStringLiteral("f1");
        item = local;
    } else if (kind == u"label") {
        item = std::make_shared<Types::Base::BroadcastLabelItem>();
    } else if (kind == u"pinned") {
        item = std::make_shared<Types::Base::BroadcastPinnedItem>();
    }
    // Set before the modifiers are read, so that "fav=N" can replace it. The pin gets no such
    // default: without "pinned=N" it keeps the unset value of a new item, which some rows rely on.
    item->isFavorite = 0;
    // The kind word is looked at again here. In "pinned pinned=1" the first word has no equals
    // sign and matches no modifier; the second sets the pin to 1.
    for (const QString& word : words) {
        if (word == u"small")
            item->customStyle = QStringLiteral("small");
        else if (word.startsWith(u"pinned="))
            item->isPinned = word.mid(7).toInt();
        else if (word.startsWith(u"fav="))
            item->isFavorite = word.mid(4).toInt();
    }
    // Comes back as the text "77" in the entries.
    item->itemID = 77;
    return item;
}

// Statuses separated by ";", each "player=N recorder=N downloader=N id=X add=X"; the ids
// default to the fixture items' own (s1, e1, f1 as controller, p1 as additional id).
MenuSources::Statuses statusesOf(const QString& spec)
{
    MenuSources::Statuses statuses;
    // An empty text gives an empty list. "player=203;player=204" gives two statuses in that order,
    // and the order counts, as the first match decides.
    for (const QString& one : spec.split(u';', Qt::SkipEmptyParts)) {
        auto status = std::make_shared<ControllerStatus>();
        // Presets fit the station and the podcast. Rows for an episode or a saved file have to
        // name theirs with "id=e1" or "id=f1".
        status->setControllerId(QStringLiteral("s1"));
        status->setAdditionalId(QStringLiteral("p1"));
        for (const QString& word : one.split(u' ', Qt::SkipEmptyParts)) {
            // Takes what follows the first equals sign, so "recorder=305" gives "305". The number
            // is cast to the enum as it is, and a row must use the enum's own values.
            const QString value = word.section(u'=', 1);
            if (word.startsWith(u"player="))
                status->setPlayerStateIndex(Common::ShadowPlayerState(value.toInt()));
            else if (word.startsWith(u"recorder="))
                status->setRecorderStateIndex(Common::ShadowRecorderState(value.toInt()));
            else if (word.startsWith(u"downloader="))
                status->setDownloaderStateIndex(Common::ShadowDownloaderState(value.toInt()));
            else if (word.startsWith(u"id="))
                status->setControllerId(value);
            else if (word.startsWith(u"add="))
                status->setAdditionalId(value);
        }
        statuses << status;
    }
    return statuses;
}

// Marks rows in which the factory returns no menu at all. An empty list cannot stand for that,
// because it means a menu without entries.
const QString NoMenu = QStringLiteral("<no menu>");

} // namespace

class TestMenuBuilders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The two status texts fill separate sources, history and running. The last column holds the
    // expected text of the second entry; left empty, the text is not compared.
    void menus_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("tilePinned");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("secondText");

        const QString d = QStringLiteral("dashboardPage"), r = QStringLiteral("radioPage"),
                      p = QStringLiteral("podcastPage"), e = QStringLiteral("episodePage"),
                      rec = QStringLiteral("recordPage");
        // The full dashboard menu of a station. Rows that lose the tile entry take the first four
        // of it.
        const QStringList stationAll{"NavigateToRadioStation", "StartRadioListen", "RecordRadioApart",
                                     "RecordRadioCountinue", "PinRadioItem"};
        QTest::newRow("dashboard: a station without live status can be started, recorded and pinned")
            << d << "station"
            << ""
            << "" << false << stationAll << "Listen";
        // The tile answer changes the last entry alone: pinning becomes unpinning, and the rest
        // stays.
        QTest::newRow("dashboard: a station with a tile offers unpinning it")
            << d << "station"
            << ""
            << "" << true
            << QStringList{"NavigateToRadioStation", "StartRadioListen", "RecordRadioApart", "RecordRadioCountinue",
                           "UnpinRadioItem"}
            << "";
        // The stream holds the id a tile is looked up by. Without it the tile entry is left out,
        // while the four others remain.
        QTest::newRow("dashboard: a station without stream has no tile entry")
            << d << "station nostream"
            << ""
            << "" << false << stationAll.mid(0, 4) << "";
        // The same item on the radio page offers unpinning from home; here its menu exists but has
        // no entries.
        QTest::newRow("dashboard: a small station tile has an empty menu") << d << "station small pinned=1"
                                                                           << ""
                                                                           << "" << false << QStringList{} << "";
        QTest::newRow("dashboard: a podcast with an audio episode offers Start Listen")
            << d << "podcast"
            << ""
            << "" << false << QStringList{"ShowAllEpisodes", "StartPodcastListen", "PinPodcastItem"} << "Start Listen";
        QTest::newRow("dashboard: a podcast with a video episode offers Start Watching")
            << d << "podcast video"
            << ""
            << "" << false << QStringList{"ShowAllEpisodes", "StartPodcastListen", "PinPodcastItem"}
            << "Start Watching";
        // The controller id is set to "x" and cannot match. The preset additional id "p1" is what
        // ties the status to the podcast.
        QTest::newRow("dashboard: a podcast matches its status by the additional id")
            << d << "podcast"
            << "player=203 id=x"
            << "" << false << QStringList{"ShowAllEpisodes", "StopPodcastListen", "PinPodcastItem"} << "Stop Listen";
        QTest::newRow("dashboard: a small podcast tile has an empty menu") << d << "podcast small"
                                                                           << ""
                                                                           << "" << false << QStringList{} << "";
        // No menu at all, in contrast to the small tiles above, which have an empty one.
        QTest::newRow("dashboard: a saved file has no menu") << d << "local"
                                                             << ""
                                                             << "" << false << QStringList{NoMenu} << "";

        // The radio page adds the favourite entry after the listening entry, which makes six where
        // the dashboard has five.
        QTest::newRow("radio: no live status")
            << r << "station"
            << ""
            << "" << false << QStringList{"NavigateToRadioStation", "StartRadioListen",     "FavorRadioStation",
                                          "RecordRadioApart",       "RecordRadioCountinue", "PinRadioItem"}
            << "Listen";
        // Stopping the recording is one entry and replaces the two that start one, so the menu
        // shrinks from six to five.
        QTest::newRow("radio: playing and recording offers stopping both")
            << r << "station"
            << "player=203 recorder=305"
            << "" << false
            << QStringList{"NavigateToRadioStation", "StopRadioListen", "FavorRadioStation", "StopRadioRecording",
                           "PinRadioItem"}
            << "Stop listening";
        // The action stays StartRadioListen and just the text changes, so code that acts on the
        // entry needs no separate case for resuming.
        QTest::newRow("radio: paused continues listening with the start action")
            << r << "station"
            << "player=204 recorder=302"
            << "" << false << QStringList{"NavigateToRadioStation", "StartRadioListen",     "FavorRadioStation",
                                          "RecordRadioApart",       "RecordRadioCountinue", "PinRadioItem"}
            << "Continue listening";
        // Neither starting nor stopping a recording is offered in this state, which leaves four
        // entries.
        QTest::newRow("radio: while tagging there is no recording entry")
            << r << "station"
            << "player=200 recorder=307"
            << "" << false
            << QStringList{"NavigateToRadioStation", "StartRadioListen", "FavorRadioStation", "PinRadioItem"} << "";
        // Status 203 comes first and gives StopRadioListen. If 204 were taken, the entry would be
        // StartRadioListen, as in the paused row.
        QTest::newRow("radio: the first matching status decides")
            << r << "station fav=1"
            << "player=203;player=204"
            << "" << false << QStringList{"NavigateToRadioStation", "StopRadioListen",      "UnfavorRadioStation",
                                          "RecordRadioApart",       "RecordRadioCountinue", "PinRadioItem"}
            << "";
        // "s10" begins with "s1", so the row also shows that ids are compared whole. The favourite
        // value -1, neither 0 nor 1, leaves the favourite entry out.
        QTest::newRow("radio: another station's status is not this one's")
            << r << "station fav=-1"
            << "player=203 recorder=305 id=s10"
            << "" << false
            << QStringList{"NavigateToRadioStation", "StartRadioListen", "RecordRadioApart", "RecordRadioCountinue",
                           "PinRadioItem"}
            << "";
        // The small style replaces the usual station menu by the home pin entry.
        QTest::newRow("radio: a small tile offers only unpinning from home")
            << r << "station small pinned=1"
            << ""
            << "" << false << QStringList{"UnpinFromHome"} << "";
        // The pin was not set, so there is neither a pinned state to undo nor a known unpinned one
        // to change.
        QTest::newRow("radio: a small tile with an unset pin has an empty menu") << r << "station small"
                                                                                 << ""
                                                                                 << "" << false << QStringList{} << "";
        QTest::newRow("radio: a pinned item that is pinned offers unpinning")
            << r << "pinned pinned=1"
            << ""
            << "" << false << QStringList{"UnpinFromHome"} << "";
        // A label with the same value 0 offers pinning in the next row; a pinned item offers
        // nothing in its place.
        QTest::newRow("radio: a pinned item that is not pinned has an empty menu")
            << r << "pinned pinned=0"
            << ""
            << "" << false << QStringList{} << "";
        QTest::newRow("radio: a label that is not pinned offers pinning")
            << r << "label pinned=0"
            << ""
            << "" << false << QStringList{"PinToHome"} << "";
        QTest::newRow("radio: a podcast has no menu") << r << "podcast"
                                                      << ""
                                                      << "" << false << QStringList{NoMenu} << "";

        // The podcast page takes the live status from the running controllers. The dashboard row
        // above found it in the history.
        QTest::newRow("podcast page: the running controllers say it plays")
            << p << "podcast"
            << ""
            << "player=203" << false
            << QStringList{"ShowAllEpisodes", "StopPodcastListen", "FavorPodcastGroup", "PinPodcastItem"}
            << "Stop Listen";
        // The mirror of the row before: the same status, placed in the history, leaves the podcast
        // startable.
        QTest::newRow("podcast page: the history list does not count")
            << p << "podcast"
            << "player=203"
            << "" << false
            << QStringList{"ShowAllEpisodes", "StartPodcastListen", "FavorPodcastGroup", "PinPodcastItem"}
            << "Start Listen";
        // Three inputs change one entry each: status 204 the wording of the second, the favourite
        // value the third, and the tile the last.
        QTest::newRow("podcast page: a favoured podcast with a tile")
            << p << "podcast fav=1"
            << ""
            << "player=204" << true
            << QStringList{"ShowAllEpisodes", "StartPodcastListen", "UnfavorPodcastGroup", "UnpinPodcastItem"}
            << "Continue Listen";
        // The pin value 0 gives pinning, and the label below with 1 gives unpinning.
        QTest::newRow("podcast page: a small tile offers only the home pin")
            << p << "podcast small pinned=0"
            << ""
            << "" << false << QStringList{"PinToHome"} << "";
        QTest::newRow("podcast page: a label offers the home pin") << p << "label pinned=1"
                                                                   << ""
                                                                   << "" << false << QStringList{"UnpinFromHome"} << "";
        QTest::newRow("podcast page: a station has no menu") << p << "station"
                                                             << ""
                                                             << "" << false << QStringList{NoMenu} << "";

        QTest::newRow("episode page: no live status starts the download")
            << e << "episode"
            << ""
            << "" << false << QStringList{"StartDownloadEpisode"} << "";
        QTest::newRow("episode page: downloading stops it") << e << "episode"
                                                            << "downloader=401 id=e1"
                                                            << "" << false << QStringList{"StopDownloadEpisode"} << "";
        // Pausing counts as a download in progress: 402 leads to the same stop entry as 401.
        QTest::newRow("episode page: paused stops it") << e << "episode"
                                                       << "downloader=402 id=e1"
                                                       << "" << false << QStringList{"StopDownloadEpisode"} << "";
        // After a failure the menu is the one for an episode without status, so the download can
        // be tried again.
        QTest::newRow("episode page: a failed download starts again")
            << e << "episode"
            << "downloader=405 id=e1"
            << "" << false << QStringList{"StartDownloadEpisode"} << "";
        // The status matches, but there is nothing to offer in this state. The menu exists with no
        // entries.
        QTest::newRow("episode page: while tagging the menu is empty") << e << "episode"
                                                                       << "downloader=406 id=e1"
                                                                       << "" << false << QStringList{} << "";
        QTest::newRow("episode page: a podcast has no menu") << e << "podcast"
                                                             << ""
                                                             << "" << false << QStringList{NoMenu} << "";

        // The two entries that close the menu of a saved file, whatever its playback state.
        const QStringList localTail{"DeleteLocalFile", "OpenMediaFolder"};
        QTest::newRow("record page: a saved file without status plays")
            << rec << "local"
            << ""
            << "" << false << QStringList{"StartLocalPlayback"} + localTail << "";
        // The file's id "f1" is compared with the controller id of the status.
        QTest::newRow("record page: a playing file stops, matched by its fileUID")
            << rec << "local"
            << "player=203 id=f1"
            << "" << false << QStringList{"StopLocalPlayback"} + localTail << "";
        // Unlike stations and podcasts, a paused file gets no entry to continue, so just the two
        // closing entries are left.
        QTest::newRow("record page: a paused file has no playback entry") << rec << "local"
                                                                          << "player=204 id=f1"
                                                                          << "" << false << localTail << "";
        // Favourite, pin and tile are all set here to show that none of them adds an entry on this
        // page. Recorder value 306 offers stopping, as 305 does on the radio page.
        QTest::newRow("record page: a station offers navigating, listening and recording only")
            << rec << "station fav=1 pinned=1"
            << "player=203 recorder=306"
            << "" << true << QStringList{"NavigateToRadioStation", "StopRadioListen", "StopRadioRecording"} << "";
        QTest::newRow("record page: a label has no menu") << rec << "label pinned=0"
                                                          << ""
                                                          << "" << false << QStringList{NoMenu} << "";

        // The item alone would have a menu on the radio page; it is the page name that leads to
        // none.
        QTest::newRow("another page has no menu") << "singleRadioPage"
                                                  << "station"
                                                  << ""
                                                  << "" << false << QStringList{NoMenu} << "";
    }
    void menus()
    {
        QFETCH(QString, page);
        QFETCH(QString, item);
        QFETCH(QString, history);
        QFETCH(QString, running);
        QFETCH(bool, tilePinned);
        QFETCH(QStringList, actions);
        QFETCH(QString, secondText);
        MenuSources sources;
        sources.history = statusesOf(history);
        sources.running = statusesOf(running);
        QStringList askedTiles;
        // Answers with the row's value and notes the id it was asked for. It captures local
        // variables by reference, so it must not be called after this test function ends.
        sources.isTilePinned = [&](const QString& id) {
            askedTiles << id;
            return tilePinned;
        };
        const Item target = itemOf(item);
        const auto menu = ViewModel::MenuFlyoutFactory().CreateMenu(target, page, sources);
        // Rows marked this way end here, since there are no entries to look at.
        if (actions == QStringList{NoMenu}) {
            QVERIFY(!menu);
            return;
        }
        // An empty expected list still requires a menu to exist.
        QVERIFY(menu);
        QStringList built;
        for (const auto& entry : *menu) {
            built << entry.actionType;
            // Compares the pointers: the entry must carry the very item that was clicked, not a
            // copy.
            QCOMPARE(entry.item, target);
            QCOMPARE(entry.itemId, QStringLiteral("77"));
            QVERIFY2(!entry.text.isEmpty(), qPrintable(entry.actionType));
        }
        // Order counts, and this check comes before the next one: a row with a second text names
        // at least two actions, so position 1 exists once the lists are equal.
        QCOMPARE(built, actions);
        if (!secondText.isEmpty())
            QCOMPARE(menu->at(1).text, secondText);
        // Tiles may be looked up by the station's stream id or the podcast's id, and by nothing
        // else, such as the item id 77. Rows that ask for no tile pass with an empty list.
        for (const QString& id : askedTiles)
            QVERIFY(id == u"s1" || id == u"p1");
    }

    void noItemNoMenu()
    {
        // These are the five pages that have menus, so the missing item, and not the page, is the
        // reason for the missing menu.
        for (const QString page : {"dashboardPage", "radioPage", "podcastPage", "episodePage", "recordPage"})
            QVERIFY(!ViewModel::MenuFlyoutFactory().CreateMenu(nullptr, page, MenuSources()));
    }
};

CORVANE_TEST_MAIN(TestMenuBuilders)
#include "tst_MenuBuilders.moc"
