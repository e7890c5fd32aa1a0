/*
 * Feeds catalogue texts to the broadcast factory and checks the records it builds: their classes,
 * order, positions, group types, colours and completed image addresses. The texts are fixture
 * files or short JSON literals, and no server is started. The TYPES object of a text maps full
 * type names to short aliases; the factory picks the view from it, and the TYPE of a view or an
 * entry refers to one of the aliases. The last cases call the icon, numbering and podcast helpers
 * directly. Layout style and default podcast picture are static settings, so cases that change
 * them depend on the resets in init() and cleanupTestCase().
 */
#include "api/broadcast/BroadcastAnswerText.h"
#include "api/broadcast/BroadcastFactory.h"
#include "api/broadcast/BroadcastHelper.h"
#include "api/broadcast/MissingTypeError.h"
#include "api/broadcast/dashboard/BroadcastDashboardFactory.h"
#include "api/broadcast/episode/BroadcastEpisodeFactory.h"
#include "api/broadcast/podcast/BroadcastPodcastFactory.h"
#include "common/json/JsonConversionError.h"
#include "common/settings/ApplicationSettings.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"
#include "types/Base/BroadcastFavListItem.h"
#include "types/Base/BroadcastFavoritesListView.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Base/BroadcastPinnedItem.h"
#include "types/Dashboard/BroadcastDashboardListView.h"
#include "types/Podcast/Episode/BroadcastEpisodeListView.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "types/Podcast/Podcast/BroadcastPodcastCategoryItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastListView.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastViewData.h"
#include "types/Radio/BroadcastRadioGenreItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "types/Radio/BroadcastRadioSingleStationEntityData.h"
#include "types/Radio/BroadcastRadioStream.h"

#include <QTest>

#include <typeinfo>

using namespace Corvane;
using namespace Corvane::Types;
using Api::Broadcast::BroadcastFactory;
using Api::Broadcast::BroadcastHelper;
using Common::BroadcastType;
using Common::ItemPositionInArray;
using Tests::FakeCatalogueServer;

// Needed for the call it makes during static initialisation, ahead of the test slots; the value is
// not read.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

const QString Server = QStringLiteral("api.test.com");

// Catches nothing, so a fixture the factory rejects ends the calling case with the exception.
// Texts that are meant to fail go through errorOf().
std::shared_ptr<Base::BroadcastAnswer> answerOf(const QString& fixture)
{
    return BroadcastFactory().GetBroadcastAnswer(QString::fromUtf8(FakeCatalogueServer::fixture(fixture)), Server,
                                                 false);
}

// Stricter than its namesake in the bridge test: TYPE must be null, so an answer whose TYPE was
// set to "" does not count as empty.
bool isEmptyAnswer(const Base::BroadcastAnswer& answer)
{
    return answer.TYPE.isNull() && !answer.BroadcastItem && !answer.BroadcastListViewAnswer
        && !answer.BroadcastSingleViewAnswer;
}

// The unqualified class name of a record, from its mangled name (N...<length>NameE).
QString classOf(const std::type_info& type)
{
    // Depends on the mangling that GCC and Clang use. For a label this is
    // "N7Corvane5Types4Base18BroadcastLabelItemE".
    QString name = QString::fromLatin1(type.name());
    // Drops the closing E, which is there only for a class inside a namespace; for a global class
    // this would cut off the last letter of its name.
    name.chop(1);
    // Takes what follows the last digit, here the 8 of "18", which leaves "BroadcastLabelItem". A
    // class with a digit in its name would come out shortened.
    return name.mid(name.lastIndexOf(QRegularExpression(QStringLiteral("[0-9]"))) + 1);
}

// The class names of the items, in order.
QStringList kindsOf(const Base::BroadcastListView& view)
{
    QStringList kinds;
    // The view must have data and no null entries, since both are dereferenced unchecked. Through
    // the reference typeid gives the actual class of the record, not the base class of the
    // pointer.
    for (const auto& item : *view.Data())
        kinds << classOf(typeid(*item));
    return kinds;
}

template <typename T> std::shared_ptr<T> itemAt(const Base::BroadcastListView& view, qsizetype index)
{
    // Null when the entry is of another class, but a subclass passes: a favourite list can be
    // fetched as a label. Use kindsOf() where the exact class matters. The index must be within
    // the list.
    return std::dynamic_pointer_cast<T>(view.Data()->at(index));
}

// What the factory threw: "missing", "json", "other" or "" for nothing.
QString errorOf(const QString& text)
{
    try {
        // The result is dropped; only the way the call ends is of interest.
        BroadcastFactory().GetBroadcastAnswer(text, Server, false);
    } catch (const Api::Broadcast::MissingTypeError&) {
        return QStringLiteral("missing");
    } catch (const Common::JsonConversionError&) {
        return QStringLiteral("json");
    } catch (...) {
        // No row of failures_data expects this word, so an unforeseen exception type fails the row
        // and is visible in its message.
        return QStringLiteral("other");
    }
    return QStringLiteral("");
}

} // namespace

// FakeCatalogueServer is used only for its static fixture() function, which supplies the text of a
// file.
class TestBroadcastFactory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every row, so the "List" style that smallLabels sets does not reach the next
    // one.
    void init() { Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("SpacedTiles")); }
    // dashboardTiles clears the picture source itself, but a failed comparison leaves that case
    // before it gets there, so the source is cleared again at the end.
    void cleanupTestCase() { Api::Broadcast::Dashboard::BroadcastDashboardFactory::SetDefaultPodcastImageSource({}); }

    // The widest of the cases: one radio page with entries of several kinds and some that must be
    // dropped.
    void radioHomeList()
    {
        const auto answer = answerOf(QStringLiteral("browse-radio-home.json"));
        QCOMPARE(answer->TYPE, QStringLiteral("jData.broadcast.radio.HomeListView"));
        // Has to come first, since the static cast below does not check the class.
        QVERIFY(answer->IsListViewPresent<Radio::BroadcastRadioListView>());
        const auto view = std::static_pointer_cast<Radio::BroadcastRadioListView>(answer->BroadcastListViewAnswer);
        // The view keeps the alias it was sent with, "1", while the TYPE of the answer is the full
        // name the alias stands for.
        QCOMPARE(view->TYPE, QStringLiteral("1"));
        QCOMPARE(view->basePath, QStringLiteral("/broadcast/radio/browse/HomeView/"));
        QVERIFY(view->isBackEnabled);
        // The station without a stream, the number and the unreadable station are gone.
        QCOMPARE(kindsOf(*view),
                 QStringList({"BroadcastRadioListItem", "BroadcastRadioListItem", "BroadcastLabelItem",
                              "BroadcastFavListItem", "BroadcastPinnedItem", "BroadcastRadioGenreItem"}));
        // Collected into whole lists, so that a failure shows order and content together.
        QList<qint32> ids;
        QList<ItemPositionInArray> positions;
        for (const auto& item : *view->Data()) {
            ids << item->itemID;
            positions << item->itemPositionInArray;
            // The group type follows the page, so labels and tiles are marked RADIO just like
            // stations.
            QCOMPARE(item->BroadcastGroupType, BroadcastType::RADIO);
        }
        // Only the six kept entries appear, in the order of the page.
        QCOMPARE(ids, QList<qint32>({11, 14, 15, 16, 17, 18}));
        // Positions are given among the kept entries: 11 is FIRST, 18 is LAST and the four between
        // are MIDDLE. Numbering before the bad entries were dropped could leave the list without a
        // first or last one.
        QCOMPARE(positions,
                 QList<ItemPositionInArray>({ItemPositionInArray::FIRST, ItemPositionInArray::MIDDLE,
                                             ItemPositionInArray::MIDDLE, ItemPositionInArray::MIDDLE,
                                             ItemPositionInArray::MIDDLE, ItemPositionInArray::LAST}));
        const auto station = itemAt<Radio::BroadcastRadioListItem>(*view, 0);
        QCOMPARE(station->TYPE, QStringLiteral("2"));
        // Logo and flag are both completed with the server's host.
        QCOMPARE(station->stream->logo, QStringLiteral("https://api.test.com/logos/alpha.png"));
        QCOMPARE(station->stream->flag, QStringLiteral("https://api.test.com/flags/de.png"));
        QCOMPARE(*station->stream->genreNames, QStringList({"Rock", "Pop"}));
        QCOMPARE(station->currentlyPlaying->streamUID, QStringLiteral("alpha"));
        // The small label drawn as a station keeps its logo untouched.
        QVERIFY(!itemAt<Radio::BroadcastRadioListItem>(*view, 1)->stream);
        // An address that already names its host stays as it is, even with plain http.
        QCOMPARE(itemAt<Base::BroadcastLabelItem>(*view, 2)->logo, QStringLiteral("http://img.example.org/label.png"));
        const auto favList = itemAt<Base::BroadcastFavListItem>(*view, 3);
        QCOMPARE(favList->logo, QStringLiteral("https://api.test.com/fav.png"));
        // In a radio list the two tile kinds get different colours, this one for a favourite list
        // and a darker one for a pinned tile; tileColours shows that another kind of page does it
        // differently.
        QCOMPARE(favList->color, QStringLiteral("#FFAEAEAE"));
        QCOMPARE(itemAt<Base::BroadcastPinnedItem>(*view, 4)->color, QStringLiteral("#FF111111"));
        QCOMPARE(itemAt<Radio::BroadcastRadioGenreItem>(*view, 5)->logo,
                 QStringLiteral("https://api.test.com/genres/jazz.png"));
        // Three breadcrumbs for three cases: a relative logo is completed, an absolute one is
        // kept, a missing one stays null.
        QCOMPARE(view->breadcrumbs->size(), 3);
        QCOMPARE(view->breadcrumbs->at(0)->logo, QStringLiteral("https://api.test.com/crumbs/home.png"));
        QCOMPARE(view->breadcrumbs->at(1)->logo, QStringLiteral("https://cdn.example.org/rock.png"));
        QVERIFY(view->breadcrumbs->at(2)->logo.isNull());
    }

    // Both rows read the same fixture and look at the same entry, the second one; only the layout
    // style differs.
    void smallLabels_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("logo");
        // The logo column is not compared in this row, because the entry is not a label here.
        QTest::newRow("radio, tiles: a station row") << "SpacedTiles"
                                                     << "browse-radio-home.json"
                                                     << "BroadcastRadioListItem"
                                                     << "";
        // In the list layout the entry stays a label and its logo is completed.
        QTest::newRow("radio, list: a label") << "List"
                                              << "browse-radio-home.json"
                                              << "BroadcastLabelItem"
                                              << "https://api.test.com/l/small.png";
    }

    void smallLabels()
    {
        QFETCH(QString, layout);
        QFETCH(QString, fixture);
        // Set before the text is read, because the style is applied while the entries are
        // converted and not when they are shown. This replaces the style from init().
        Common::ApplicationSettings::SetLayoutStyle(layout);
        const auto view = answerOf(fixture)->BroadcastListViewAnswer;
        // Index 1 is the small label of the fixture.
        QTEST(kindsOf(*view).at(1), "kind");
        // The cast gives null when the entry became a station row, and the logo is then skipped.
        if (const auto label = itemAt<Base::BroadcastLabelItem>(*view, 1))
            QTEST(label->logo, "logo");
    }

    void podcastSmallLabel()
    {
        // Two entries with the same type that differ in customStyle. The style name must match as
        // a whole: "small" becomes a podcast row under the tiles layout set by init(), "smaller"
        // stays a label.
        const QString text = QStringLiteral(
            "{\"TYPES\":{\"jData.broadcast.podcast.BrowseListView\":1,\"jData.broadcast.Label\":2},\"TYPE\":1,"
            "\"data\":[{\"TYPE\":2,\"customStyle\":\"small\"},{\"TYPE\":2,\"customStyle\":\"smaller\",\"logo\":\"a\"}]"
            "}");
        const auto view = BroadcastFactory().GetBroadcastAnswer(text, Server, false)->BroadcastListViewAnswer;
        QCOMPARE(kindsOf(*view), QStringList({"BroadcastPodcastPodcastListItem", "BroadcastLabelItem"}));
        QCOMPARE(itemAt<Base::BroadcastLabelItem>(*view, 1)->logo, QStringLiteral("https://api.test.com/a"));
    }

    // Each view type reaches its factory: the payload's class and the answer's TYPE tell.
    void viewTypes_data()
    {
        // The type column is the TYPE of the answer. Radio pages carry their full type name there;
        // the favourites, dashboard, podcast and episode rows expect a null string, so their kind
        // can be told only from the payload.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("type");
        QTest::newRow("radio favourite list") << "browse-radio-favorite.json"
                                              << "BroadcastRadioListView"
                                              << "jData.broadcast.radio.FavoriteListView";
        // One letter apart from the row above, but another type: FavoriteListView gives a radio
        // list, FavoritesListView a class of its own.
        QTest::newRow("favourites list: other") << "browse-radio-favorites.json"
                                                << "BroadcastFavoritesListView" << QString();
        QTest::newRow("dashboard") << "browse-dashboard.json"
                                   << "BroadcastDashboardListView" << QString();
        QTest::newRow("search") << "browse-radio-search.json"
                                << "BroadcastRadioListView"
                                << "jData.broadcast.radio.SearchListView";
        QTest::newRow("recording") << "browse-recording.json"
                                   << "BroadcastRadioListView"
                                   << "jData.broadcast.radio.RecordingListView";
        // A single view goes into a different member of the answer than a list does; the test
        // looks at all three members.
        QTest::newRow("single station") << "browse-single-station.json"
                                        << "BroadcastRadioSingleStationEntity"
                                        << "jData.broadcast.radio.SingleStationEntity";
        QTest::newRow("podcast list, types order") << "browse-types-order.json"
                                                   << "BroadcastPodcastListView" << QString();
        QTest::newRow("single podcast") << "browse-single-podcast.json"
                                        << "BroadcastPodcastSinglePodcastView" << QString();
        QTest::newRow("episode list") << "browse-episode-list.json"
                                      << "BroadcastEpisodeListView" << QString();
        QTest::newRow("single episode") << "browse-single-episode.json"
                                        << "BroadcastPodcastSingleEpisodeView" << QString();
        // The one row whose payload is a plain item and not a view.
        QTest::newRow("episode download") << "browse-episode-download.json"
                                          << "BroadcastPodcastEpisodeDownload" << QString();
    }

    void viewTypes()
    {
        QFETCH(QString, fixture);
        const auto answer = answerOf(fixture);
        // Counts the members that are set. Comparing the name alone would miss a second payload,
        // because a later one overwrites the name.
        int payloads = 0;
        QString name;
        if (answer->BroadcastListViewAnswer) {
            ++payloads;
            // Dereferenced, so that typeid reports the class actually built and not the declared
            // base.
            name = classOf(typeid(*answer->BroadcastListViewAnswer));
        }
        if (answer->BroadcastSingleViewAnswer) {
            ++payloads;
            name = classOf(typeid(*answer->BroadcastSingleViewAnswer));
        }
        if (answer->BroadcastItem) {
            ++payloads;
            name = classOf(typeid(*answer->BroadcastItem));
        }
        // Exactly one of the three members may be set, whatever the view type.
        QCOMPARE(payloads, 1);
        QFETCH(QString, payload);
        QCOMPARE(name, payload);
        QTEST(answer->TYPE, "type");
    }

    // With two view types listed, the first of them in the table's order decides.
    void firstListedViewWins_data()
    {
        // Both rows hold the same two pairs and the same TYPE, 2, which is the alias of the radio
        // list. Only the order in the text differs. In the first row the dashboard wins although
        // TYPE names the other view.
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("payload");
        QTest::newRow("dashboard first") << "\"jData.dashboard.StartView\":1,\"jData.broadcast.radio.HomeListView\":2"
                                         << "BroadcastDashboardListView";
        QTest::newRow("radio first") << "\"jData.broadcast.radio.HomeListView\":2,\"jData.dashboard.StartView\":1"
                                     << "BroadcastRadioListView";
    }

    void firstListedViewWins()
    {
        QFETCH(QString, types);
        // The order of the members has to survive the reading. A QJsonObject sorts its keys, which
        // would put "jData.broadcast..." ahead of "jData.dashboard..." in both rows and break the
        // first.
        const QString text = QStringLiteral("{\"TYPES\":{") + types + QStringLiteral("},\"TYPE\":2,\"data\":[]}");
        const auto answer = BroadcastFactory().GetBroadcastAnswer(text, Server, false);
        QVERIFY(answer->BroadcastListViewAnswer);
        QTEST(classOf(typeid(*answer->BroadcastListViewAnswer)), "payload");
    }

    // The colour of a pinned tile depends on the page: dark in a radio list, grey in the
    // favourites list. A favourite list is grey in both.
    void tileColours()
    {
        const auto radio = answerOf(QStringLiteral("browse-radio-favorite.json"))->BroadcastListViewAnswer;
        QCOMPARE(itemAt<Base::BroadcastPinnedItem>(*radio, 0)->color, QStringLiteral("#FF111111"));
        QCOMPARE(itemAt<Base::BroadcastFavListItem>(*radio, 1)->color, QStringLiteral("#FFAEAEAE"));
        const auto other = answerOf(QStringLiteral("browse-radio-favorites.json"))->BroadcastListViewAnswer;
        QCOMPARE(itemAt<Base::BroadcastPinnedItem>(*other, 0)->color, QStringLiteral("#FFAEAEAE"));
        // The logo is completed on this page too; only the colour rule differs.
        QCOMPARE(itemAt<Base::BroadcastPinnedItem>(*other, 0)->logo, QStringLiteral("https://api.test.com/pin.png"));
        QCOMPARE(itemAt<Base::BroadcastFavListItem>(*other, 1)->color, QStringLiteral("#FFAEAEAE"));
        // The group type is RADIO here as well, although the page is not a radio list view.
        QCOMPARE(other->Data()->at(0)->BroadcastGroupType, BroadcastType::RADIO);
        // The favourites list keeps its breadcrumbs as the server sent them.
        const auto favourites = std::static_pointer_cast<Base::BroadcastFavoritesListView>(other);
        QCOMPARE(favourites->breadcrumbs->at(0)->logo, QStringLiteral("crumb.png"));
    }

    // Covers the pinned tile whose logo is a marker text: it gets the application's default
    // podcast picture, if a source for one is set.
    void dashboardTiles()
    {
        // The source is a function and may return no picture, hence the optional. It has to be in
        // place before the text is read.
        Api::Broadcast::Dashboard::BroadcastDashboardFactory::SetDefaultPodcastImageSource(
            [] { return std::optional<QString>(QStringLiteral("qrc:/images/default-podcast.png")); });
        const auto view = answerOf(QStringLiteral("browse-dashboard.json"))->BroadcastListViewAnswer;
        QCOMPARE(view->Data()->size(), 4);
        // The picture's address is taken over unchanged, with no host put before it.
        QCOMPARE(itemAt<Base::BroadcastPinnedItem>(*view, 0)->logo, QStringLiteral("qrc:/images/default-podcast.png"));
        QCOMPARE(itemAt<Base::BroadcastPinnedItem>(*view, 0)->color, QStringLiteral("#FFAEAEAE"));
        // A pinned tile with a real logo is completed as usual and does not get the default
        // picture.
        QCOMPARE(itemAt<Base::BroadcastPinnedItem>(*view, 1)->logo,
                 QStringLiteral("https://api.test.com/pins/radio.png"));
        QCOMPARE(itemAt<Podcast::Podcast::BroadcastPodcastPodcastListItem>(*view, 2)->podcast->logo,
                 QStringLiteral("https://api.test.com/p1.png"));
        const auto station = itemAt<Radio::BroadcastRadioListItem>(*view, 3);
        // Logo and flag of one stream are treated separately: the logo keeps its own host, the
        // flag gets the server's.
        QCOMPARE(station->stream->logo, QStringLiteral("https://cdn.example.org/s1.png"));
        QCOMPARE(station->stream->flag, QStringLiteral("https://api.test.com/f.png"));
        // On the dashboard the group type is that of the page, even for the podcast and the
        // station, which other pages mark by their own kind.
        for (const auto& item : *view->Data())
            QCOMPARE(item->BroadcastGroupType, BroadcastType::DASHBOARD);

        // Without the app's picture the tile keeps its marker logo.
        Api::Broadcast::Dashboard::BroadcastDashboardFactory::SetDefaultPodcastImageSource({});
        // Reads the text again, now with the source cleared. The marker must come out bare, not
        // completed to an address on the server.
        const auto plain = answerOf(QStringLiteral("browse-dashboard.json"))->BroadcastListViewAnswer;
        QCOMPARE(itemAt<Base::BroadcastPinnedItem>(*plain, 0)->logo, QStringLiteral("WORKAROUND_FOR_MISSING_ICON"));
        // The other factory treats the same tile as any pinned tile.
        const QString favourites = QString::fromUtf8(
                                       FakeCatalogueServer::fixture(QStringLiteral("browse-dashboard.json")))
                                       .replace(QStringLiteral("jData.dashboard.StartView"),
                                                QStringLiteral("jData.broadcast.radio.FavoritesListView"));
        // Only the view type was renamed, so the same entries now go through the favourites page.
        // There the marker has no special meaning and is completed like a relative path.
        const auto other = BroadcastFactory().GetBroadcastAnswer(favourites, Server, false)->BroadcastListViewAnswer;
        QCOMPARE(itemAt<Base::BroadcastPinnedItem>(*other, 0)->logo,
                 QStringLiteral("https://api.test.com/WORKAROUND_FOR_MISSING_ICON"));
    }

    // Recordings use the class of radio stations; the group type RECORD is what sets them apart.
    void recordingList()
    {
        const auto view = answerOf(QStringLiteral("browse-recording.json"))->BroadcastListViewAnswer;
        QCOMPARE(kindsOf(*view), QStringList({"BroadcastRadioListItem", "BroadcastRadioListItem"}));
        QCOMPARE(view->Data()->at(0)->BroadcastGroupType, BroadcastType::RECORD);
        // With two entries there is a first and a last and none in the middle.
        QCOMPARE(view->Data()->at(0)->itemPositionInArray, ItemPositionInArray::FIRST);
        QCOMPARE(view->Data()->at(1)->itemPositionInArray, ItemPositionInArray::LAST);
    }

    // The static casts below rely on viewTypes, which checks the classes for these same fixtures.
    void podcastAndEpisodeViews()
    {
        const auto podcasts = answerOf(QStringLiteral("browse-types-order.json"))->BroadcastListViewAnswer;
        QCOMPARE(kindsOf(*podcasts), QStringList({"BroadcastPodcastPodcastListItem", "BroadcastPodcastCategoryItem"}));
        QCOMPARE(itemAt<Podcast::Podcast::BroadcastPodcastPodcastListItem>(*podcasts, 0)->podcast->logo,
                 QStringLiteral("https://api.test.com/p/show.png"));
        QCOMPARE(podcasts->Data()->at(1)->itemPositionInArray, ItemPositionInArray::LAST);
        // Breadcrumbs of a podcast list are completed, unlike those of the favourites list in
        // tileColours.
        QCOMPARE(
            std::static_pointer_cast<Podcast::Podcast::BroadcastPodcastListView>(podcasts)->breadcrumbs->at(0)->logo,
            QStringLiteral("https://api.test.com/crumb.png"));

        const auto episodes = answerOf(QStringLiteral("browse-episode-list.json"))->BroadcastListViewAnswer;
        QCOMPARE(episodes->Data()->size(), 2);
        QCOMPARE(episodes->Data()->at(1)->text, QStringLiteral("Episode 2"));
        // Episode entries are marked EPISODE on this way through the factory;
        // podcastFactoryEpisodeEntriesUnmarked shows a way that leaves them unmarked.
        QCOMPARE(episodes->Data()->at(1)->BroadcastGroupType, BroadcastType::EPISODE);

        const auto podcast = std::static_pointer_cast<Podcast::Podcast::BroadcastPodcastSinglePodcastView>(
            answerOf(QStringLiteral("browse-single-podcast.json"))->BroadcastSingleViewAnswer);
        // In a single view the logo sits on the podcast inside the view's data, so completing it
        // has to reach that deep.
        QCOMPARE(podcast->data->podcast->logo, QStringLiteral("https://api.test.com/covers/pc9.png"));
        // An absolute logo is used as it stands.
        const auto episode = std::static_pointer_cast<Podcast::Episode::BroadcastPodcastSingleEpisodeView>(
            answerOf(QStringLiteral("browse-single-episode.json"))->BroadcastSingleViewAnswer);
        QCOMPARE(episode->data->podcast->logo, QStringLiteral("https://cdn.example.org/pc9.png"));
        const auto download = std::static_pointer_cast<Podcast::Episode::BroadcastPodcastEpisodeDownload>(
            answerOf(QStringLiteral("browse-episode-download.json"))->BroadcastItem);
        QCOMPARE(download->logo, QStringLiteral("https://api.test.com/covers/ep7.jpg"));
        // The media address is expected on its own host, while the logo beside it is on the
        // server.
        QCOMPARE(download->url, QStringLiteral("https://media.example.org/ep7.mp3"));
    }

    void singleStation()
    {
        const auto entity = std::static_pointer_cast<Radio::BroadcastRadioSingleStationEntity>(
            answerOf(QStringLiteral("browse-single-station.json"))->BroadcastSingleViewAnswer);
        // Here the logo gets the server's host and the flag keeps its own, the reverse of the
        // station in dashboardTiles.
        QCOMPARE(entity->data->stream->logo, QStringLiteral("https://api.test.com/logos/alpha.png"));
        QCOMPARE(entity->data->stream->flag, QStringLiteral("http://flags.example.org/de.png"));
    }

    // Texts that give an empty answer instead of an exception. Compare failures_data: there TYPES
    // is present but unusable, or the page breaks off further in.
    void emptyAnswers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no TYPES") << QString::fromUtf8(
            FakeCatalogueServer::fixture(QStringLiteral("browse-no-types.json")));
        QTest::newRow("empty text") << QString();
        // An error page in HTML is no exception either, so the caller sees the same as for an
        // empty reply.
        QTest::newRow("not JSON") << QStringLiteral("<html>502</html>");
        // The top level has to be an object; the valid one inside the array is not looked at.
        QTest::newRow("an array") << QStringLiteral("[{\"TYPES\":{\"jData.dashboard.StartView\":1}}]");
        // TYPES is there but lists no view, so there is nothing to build.
        QTest::newRow("item types only") << QString::fromUtf8(
            FakeCatalogueServer::fixture(QStringLiteral("browse-items-only.json")));
        // A page of this view type is not converted and ends as an empty answer, not as an error.
        QTest::newRow("podcast detail view")
            << QString::fromUtf8(FakeCatalogueServer::fixture(QStringLiteral("browse-podcast-detail.json")));
    }

    void emptyAnswers()
    {
        QFETCH(QString, text);
        const auto answer = BroadcastFactory().GetBroadcastAnswer(text, Server, false);
        // The caller may dereference the result without a null check.
        QVERIFY(answer);
        QVERIFY(isEmptyAnswer(*answer));
    }

    // Two kinds of failure: "missing" when a TYPE is absent or its alias is not listed, "json"
    // when the text is not of the expected form.
    void failures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const auto fixture = [](const char* name) {
            return QString::fromUtf8(FakeCatalogueServer::fixture(QString::fromLatin1(name)));
        };
        QTest::newRow("item alias missing from TYPES") << fixture("browse-missing-alias.json") << "missing";
        QTest::newRow("repeated alias") << fixture("browse-repeated-alias.json") << "json";
        // An empty TYPES object is an error, whereas a text with no TYPES member at all gives an
        // empty answer, see emptyAnswers_data.
        QTest::newRow("empty TYPES") << QStringLiteral("{\"TYPES\":{},\"TYPE\":1}") << "json";
        QTest::newRow("TYPES no object") << QStringLiteral("{\"TYPES\":\"x\",\"TYPE\":1}") << "json";
        // The view says 2 but only 1 is listed. The alias must be listed somewhere, though it need
        // not be that of the chosen view, as firstListedViewWins shows.
        QTest::newRow("view alias missing")
            << QStringLiteral("{\"TYPES\":{\"jData.broadcast.radio.HomeListView\":1},\"TYPE\":2,\"data\":[]}")
            << "missing";
        QTest::newRow("view without TYPE")
            << QStringLiteral("{\"TYPES\":{\"jData.broadcast.radio.HomeListView\":1},\"data\":[]}") << "missing";
        // One entry without a TYPE fails the whole page, whereas an unreadable station is just
        // left out, as in radioHomeList.
        QTest::newRow("item without TYPE")
            << QStringLiteral("{\"TYPES\":{\"jData.broadcast.radio.HomeListView\":1},\"TYPE\":1,\"data\":[{}]}")
            << "missing";
        // Dropping applies to entries only: a view that cannot be read fails.
        QTest::newRow("unreadable view") << fixture("browse-unreadable-view.json") << "json";
        // A control row: it shows that errorOf() reports nothing for a sound page.
        QTest::newRow("fine") << fixture("browse-radio-home.json") << "";
    }

    void failures()
    {
        QFETCH(QString, text);
        QTEST(errorOf(text), "error");
    }

    // Uses the host "S", so the expected texts show plainly what was put in front.
    void setIconSource_data()
    {
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("result");
        QTest::newRow("relative") << "a/b.png"
                                  << "https://S/a/b.png";
        // The slash of the path is dropped before one is added, so the result does not contain
        // two.
        QTest::newRow("leading slash") << "/a/b.png"
                                       << "https://S/a/b.png";
        // Leading slashes go, however many of the two there are: "//a/b.png" is read as a path and
        // not as a host "a".
        QTest::newRow("two slashes") << "//a/b.png"
                                     << "https://S/a/b.png";
        QTest::newRow("http") << "http://x.org/b.png"
                              << "http://x.org/b.png";
        // The scheme counts even when it is not at the start: "https:" after "img:" is enough for
        // the text to be left alone.
        QTest::newRow("https after text") << "img:https://x.org/b.png"
                                          << "img:https://x.org/b.png";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("null") << QString() << QString();
    }

    void setIconSource()
    {
        QFETCH(QString, logo);
        const QString result = BroadcastHelper::SetIconSource(QStringLiteral("S"), logo);
        QTEST(result, "result");
        // Compared on its own, because QString's == treats null and "" as equal. Null must stay
        // null and "" must stay "".
        QCOMPARE(result.isNull(), logo.isNull());
    }

    // A single entry is ALONE, not FIRST or LAST, and an empty list must be accepted.
    void numbering_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<ItemPositionInArray>>("positions");
        QTest::newRow("none") << 0 << QList<ItemPositionInArray>{};
        QTest::newRow("one") << 1 << QList<ItemPositionInArray>{ItemPositionInArray::ALONE};
        QTest::newRow("two") << 2 << QList<ItemPositionInArray>{ItemPositionInArray::FIRST, ItemPositionInArray::LAST};
        QTest::newRow("three") << 3
                               << QList<ItemPositionInArray>{ItemPositionInArray::FIRST, ItemPositionInArray::MIDDLE,
                                                             ItemPositionInArray::LAST};
    }

    void numbering()
    {
        QFETCH(int, count);
        QList<std::shared_ptr<Base::BroadcastBaseItem>> items;
        for (int i = 0; i < count; ++i)
            items << std::make_shared<Base::BroadcastBaseItem>();
        // Works on the records themselves: the positions are read back below through the same
        // pointers.
        BroadcastHelper::NumerateTheItems(items);
        QList<ItemPositionInArray> positions;
        for (const auto& item : items)
            positions << item->itemPositionInArray;
        QTEST(positions, "positions");
    }

    // kinds: "p" a pinned tile, "l" a label, "f" a favourite list (both not pinned).
    void podcastListFilter_data()
    {
        // kept holds indexes into kinds, so the test can compare the very records and not just
        // their classes.
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<bool>("getPinned");
        QTest::addColumn<QList<int>>("kept");
        // In "lpfpl" the pinned tiles are at 1 and 3.
        QTest::newRow("pinned only: two among five, in order") << "lpfpl" << true << QList<int>{1, 3};
        // The complement of the row above: 0, 2 and 4 remain, so the two modes together lose no
        // entry.
        QTest::newRow("the rest: pinned dropped, order kept") << "lpfpl" << false << QList<int>{0, 2, 4};
        QTest::newRow("pinned only, none there") << "lf" << true << QList<int>{};
        QTest::newRow("the rest of an all-pinned list") << "pp" << false << QList<int>{};
        QTest::newRow("empty list") << "" << true << QList<int>{};
    }

    void podcastListFilter()
    {
        QFETCH(QString, kinds);
        QFETCH(bool, getPinned);
        QFETCH(QList<int>, kept);
        auto view = std::make_shared<Podcast::Podcast::BroadcastPodcastListView>();
        QList<std::shared_ptr<Base::BroadcastBaseItem>> items;
        // items stays as the full list in its original order; kept[i] is looked up in it after the
        // view has been filtered.
        for (const QChar kind : kinds) {
            if (kind == u'p')
                items << std::make_shared<Base::BroadcastPinnedItem>();
            else if (kind == u'f')
                items << std::make_shared<Base::BroadcastFavListItem>();
            else
                items << std::make_shared<Base::BroadcastLabelItem>();
        }
        // Done before the listener is added, so that the notices collected below come from the
        // filter alone.
        view->setData(items);
        QStringList notices;
        view->PropertyChanged.add([&notices](const QString& name) { notices << name; });

        const auto result = Api::Broadcast::Podcast::BroadcastPodcastFactory::SortBroadcastPodcastList(view, getPinned);

        // The filter changes the given view and returns that same object, so a caller who still
        // needs the full list has to keep it beforehand.
        QCOMPARE(result.get(), view.get());
        // The sizes must match before the loop, which would otherwise read past the end of the
        // shorter list.
        QCOMPARE(view->Data()->size(), kept.size());
        for (qsizetype i = 0; i < kept.size(); ++i)
            QCOMPARE(view->Data()->at(i).get(), items[kept[i]].get());
        // One notice per call, for rows where entries go as well as for the list that was empty
        // from the start.
        QCOMPARE(notices, QStringList{QStringLiteral("Data")});
    }

    // Absent data stays absent and does not become an empty list, and a null view comes back as
    // null instead of throwing as the bridge's page functions do.
    void podcastListFilterWithoutData()
    {
        auto view = std::make_shared<Podcast::Podcast::BroadcastPodcastListView>();
        view->setData(std::nullopt);
        QCOMPARE(Api::Broadcast::Podcast::BroadcastPodcastFactory::SortBroadcastPodcastList(view, true).get(),
                 view.get());
        QVERIFY(!view->Data());
        QVERIFY(!Api::Broadcast::Podcast::BroadcastPodcastFactory::SortBroadcastPodcastList(nullptr, false));
    }

    // The result is the name of the member that holds the entries, or "" when there is none.
    void itemsMemberName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("member");
        QTest::newRow("data") << R"({"TYPE":1,"data":[]})"
                              << "data";
        QTest::newRow("episodes") << R"({"episodes":[{"TYPE":2}]})"
                                  << "episodes";
        // The name decides, not the place: "data" wins although "episodes" comes first in the
        // text.
        QTest::newRow("data wins over episodes") << R"({"episodes":[],"data":[]})"
                                                 << "data";
        // Presence is what counts, not the value.
        QTest::newRow("a null member is a member") << R"({"data":null})"
                                                   << "data";
        QTest::newRow("neither") << R"({"items":[]})"
                                 << "";
        // Only the outermost object is searched.
        QTest::newRow("a nested data member does not count") << R"({"view":{"data":[]}})"
                                                             << "";
        QTest::newRow("an array") << R"([{"data":[]}])"
                                  << "";
        // Unreadable text gives "" like a missing member and does not throw.
        QTest::newRow("broken text") << R"({"data":)"
                                     << "";
        QTest::newRow("empty text") << ""
                                    << "";
        QTest::newRow("no text") << QString() << "";
    }

    void itemsMemberName()
    {
        QFETCH(QString, text);
        const QString member = Api::Broadcast::Podcast::BroadcastPodcastFactory::GetDataTypeFromJson(text);
        // Needed beside the comparison below, which would accept a null string in place of "".
        QVERIFY(!member.isNull());
        QTEST(member, "member");
    }

    // The podcast factory reads episode entries as the episode factory does, but leaves
    // their group type and positions as they came.
    void podcastFactoryEpisodeEntriesUnmarked()
    {
        const auto answer = Api::Broadcast::BroadcastAnswerText::read(
            QString::fromUtf8(FakeCatalogueServer::fixture(QStringLiteral("browse-episode-list.json"))));
        QVERIFY(answer);
        // Kept in a variable because both factories below read the same dictionary.
        const auto types = answer->typesDictionary();
        QVERIFY(types);
        const auto plain = Api::Broadcast::Podcast::BroadcastPodcastFactory().ParseEpisodeBroadcastData(*answer, *types,
                                                                                                        Server);
        // Reads the same answer a second time. The marks set here must not show in the first list,
        // so each call has to build records of its own.
        const auto marked = Api::Broadcast::Episode::BroadcastEpisodeFactory().ParseEpisodeBroadcastData(
            *answer, *types, Server);
        QCOMPARE(plain.size(), 2);
        QCOMPARE(marked.size(), 2);
        for (qsizetype i = 0; i < plain.size(); ++i) {
            QCOMPARE(classOf(typeid(*plain[i])), QStringLiteral("BroadcastPodcastEpisodeDetailListItem"));
            // The text is equal entry by entry, which shows that both factories read the same
            // content in the same order.
            QCOMPARE(plain[i]->text, marked[i]->text);
            // UNKNOWN and UNSET mean that nobody has marked the record, so a caller of this
            // function has to set group type and position itself where they are needed.
            QCOMPARE(plain[i]->BroadcastGroupType, BroadcastType::UNKNOWN);
            QCOMPARE(plain[i]->itemPositionInArray, ItemPositionInArray::UNSET);
        }
        QCOMPARE(plain[1]->text, QStringLiteral("Episode 2"));
        // The episode factory marks its entries as part of the same call.
        QCOMPARE(marked[0]->BroadcastGroupType, BroadcastType::EPISODE);
        QCOMPARE(marked[0]->itemPositionInArray, ItemPositionInArray::FIRST);
        QCOMPARE(marked[1]->itemPositionInArray, ItemPositionInArray::LAST);
    }

    void podcastFactoryEpisodeEntriesNeedTheirAlias()
    {
        // The entry has TYPE 9, but TYPES lists only the alias 1. The rule that an alias must be
        // listed also holds when the podcast factory is called directly and not through
        // BroadcastFactory.
        const auto answer = Api::Broadcast::BroadcastAnswerText::read(
            QStringLiteral(R"({"TYPES":{"jData.broadcast.podcast.EpisodeListView":1},"TYPE":1,"data":[{"TYPE":9}]})"));
        QVERIFY(answer);
        QVERIFY_THROWS_EXCEPTION(Api::Broadcast::MissingTypeError,
                                 Api::Broadcast::Podcast::BroadcastPodcastFactory().ParseEpisodeBroadcastData(
                                     *answer, *answer->typesDictionary(), Server));
    }
};

// As Q_OBJECT is used in this source file, the moc output has to be included after the class it
// describes.
CORVANE_TEST_MAIN(TestBroadcastFactory)
#include "tst_BroadcastFactory.moc"
