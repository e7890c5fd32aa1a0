/*
 * Checks that a derived record held through a pointer to its base keeps its real type when it is
 * written to JSON and read back. The writer puts a "__type" hint in front of the other members,
 * and the reader uses it to choose the class to create. A table of base and derived pairs runs one
 * generic round trip for each pair, and the later tests look at the exact text, at lists of mixed
 * items, at hints that are refused and at a kind that cannot be written.
 */
#include "tests/helpers/TestMain.h"
#include "tests/types/ContractTesting.h"

#include "types/Base/BroadcastBaseItem.h"
#include "types/Base/BroadcastFavListItem.h"
#include "types/Base/BroadcastFavoritesListView.h"
#include "types/Base/BroadcastListView.h"
#include "types/Base/BroadcastPinnedItem.h"
#include "types/Dashboard/BroadcastDashboardListView.h"
#include "types/Local/BroadcastLocalListItem.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"
#include "types/Podcast/Episode/BroadcastEpisodeListView.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "types/Podcast/Podcast/BroadcastPodcastCategoryItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastLanguageItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastListView.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastViewData.h"
#include "types/Radio/BroadcastRadioArtistItem.h"
#include "types/Radio/BroadcastRadioCountryItem.h"
#include "types/Radio/BroadcastRadioGenreItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "types/Radio/BroadcastRadioSingleStationEntityData.h"
#include "types/Requests/ErrorResponseModel.h"
#include "types/Session/CaptchaDataModel.h"
#include "types/Session/FacebookUpdateModel.h"
#include "types/Session/SessionDataModel.h"
#include "types/Xmpp/XmppRefreshEvent.h"
#include "types/Xmpp/XmppReplaceItemEvent.h"
#include "types/Xmpp/XmppTrackBeginEvent.h"
#include "types/Xmpp/XmppTrackEndEvent.h"
#include "types/Xmpp/XmppTrackRealignmentEvent.h"

#include <QTest>

using namespace Corvane;
using namespace Corvane::Types::Base;
using Types::Radio::BroadcastRadioGenreItem;
using Types::Radio::BroadcastRadioListItem;
using BroadcastPodcastCategoryItem = Corvane::Types::Podcast::Podcast::BroadcastPodcastCategoryItem;
using Items = QList<std::shared_ptr<BroadcastBaseItem>>;
namespace Radio = Corvane::Types::Radio;
namespace Podcast = Corvane::Types::Podcast;
namespace Xmpp = Corvane::Types::Xmpp;

namespace {

// A fresh Derived held as Base: written with its hint, read back as Derived, written again
// to the same text.
template <typename Base, typename Derived> bool travelsAsKind()
{
    // The pointer's static type is Base, so the writer has to find Derived from the object itself.
    // Derived must be default constructible to be used here.
    const std::shared_ptr<Base> held = std::make_shared<Derived>();
    const auto written = Types::Json::serialize(held);
    // A kind the writer does not know gives an error and no value, so the function stops before
    // value() is touched.
    if (!written)
        return false;
    // Only Base is named here. The reader can learn of Derived from the hint in the text alone.
    const auto back = Types::Json::deserialize<Base>(QByteArrayView(written.value()));
    // The order matters: the read must have worked and the pointer must be set before typeid looks
    // through it, as typeid on a null pointer's target throws. Comparing typeid asks for exactly
    // Derived, so falling back to Base counts as a failure.
    return back && back.value() && typeid(*back.value()) == typeid(Derived)
        && Types::Json::serialize(back.value()).value() == written.value();
}

// Each instantiation of travelsAsKind is a separate function with the same signature, so a plain
// function pointer lets one table hold them all.
struct KindCase {
    const char* name;
    bool (*travels)();
};

// The first template argument is the type the record is held as, and it need not be the root of
// the hierarchy: the artist is held as a label item and the song end as XmppEndBeginBase. A new
// derived contract needs its own row here, since nothing collects them by itself.
const KindCase kindCases[] = {
    {"label", travelsAsKind<BroadcastBaseItem, BroadcastLabelItem>},
    {"pinned", travelsAsKind<BroadcastBaseItem, BroadcastPinnedItem>},
    {"favourite list", travelsAsKind<BroadcastBaseItem, BroadcastFavListItem>},
    {"genre", travelsAsKind<BroadcastBaseItem, Radio::BroadcastRadioGenreItem>},
    {"country", travelsAsKind<BroadcastBaseItem, Radio::BroadcastRadioCountryItem>},
    {"artist", travelsAsKind<BroadcastLabelItem, Radio::BroadcastRadioArtistItem>},
    {"category", travelsAsKind<BroadcastBaseItem, Podcast::Podcast::BroadcastPodcastCategoryItem>},
    {"language", travelsAsKind<BroadcastBaseItem, Podcast::Podcast::BroadcastPodcastLanguageItem>},
    {"station", travelsAsKind<BroadcastBaseItem, Radio::BroadcastRadioListItem>},
    {"podcast entry", travelsAsKind<BroadcastBaseItem, Podcast::Podcast::BroadcastPodcastPodcastListItem>},
    {"episode entry", travelsAsKind<BroadcastBaseItem, Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>},
    {"episode download", travelsAsKind<BroadcastBaseItem, Podcast::Episode::BroadcastPodcastEpisodeDownload>},
    {"radio page", travelsAsKind<BroadcastListView, Radio::BroadcastRadioListView>},
    {"podcast page", travelsAsKind<BroadcastListView, Podcast::Podcast::BroadcastPodcastListView>},
    {"episode page", travelsAsKind<BroadcastListView, Podcast::Episode::BroadcastEpisodeListView>},
    {"favourites page", travelsAsKind<BroadcastListView, BroadcastFavoritesListView>},
    {"dashboard", travelsAsKind<BroadcastListView, Types::Dashboard::BroadcastDashboardListView>},
    {"station view", travelsAsKind<BroadcastSingleView, Radio::BroadcastRadioSingleStationEntity>},
    {"podcast view", travelsAsKind<BroadcastSingleView, Podcast::Podcast::BroadcastPodcastSinglePodcastView>},
    {"episode view", travelsAsKind<BroadcastSingleView, Podcast::Episode::BroadcastPodcastSingleEpisodeView>},
    {"local view", travelsAsKind<BroadcastSingleView, Types::Local::BroadcastLocalSingleFileEntity>},
    {"station data", travelsAsKind<BroadcastSingleViewData, Radio::BroadcastRadioSingleStationEntityData>},
    {"podcast data", travelsAsKind<BroadcastSingleViewData, Podcast::Podcast::BroadcastPodcastSinglePodcastViewData>},
    {"episode data", travelsAsKind<BroadcastSingleViewData, Podcast::Episode::BroadcastPodcastSingleEpisodeViewData>},
    {"song begin", travelsAsKind<Xmpp::XmppBaseEvent, Xmpp::XmppTrackBeginEvent>},
    {"song end", travelsAsKind<Xmpp::XmppEndBeginBase, Xmpp::XmppTrackEndEvent>},
    {"realignment", travelsAsKind<Xmpp::XmppBaseEvent, Xmpp::XmppTrackRealignmentEvent>},
    {"replace", travelsAsKind<Xmpp::XmppBaseEvent, Xmpp::XmppReplaceItemEvent>},
    {"refresh", travelsAsKind<Xmpp::XmppBaseEvent, Xmpp::XmppRefreshEvent>},
    {"session answer", travelsAsKind<Types::Requests::ErrorResponseModel, Types::Session::SessionDataModel>},
    {"captcha answer", travelsAsKind<Types::Requests::ErrorResponseModel, Types::Session::CaptchaDataModel>},
    {"facebook answer", travelsAsKind<Types::Requests::ErrorResponseModel, Types::Session::FacebookUpdateModel>},
};

} // namespace

// Records held where their base is declared: the derived contracts are its known kinds.
class TestKnownKinds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this function with the test by its name plus "_data", so the two have to be
    // renamed together.
    void everyDerivedContractIsAKnownKind_data()
    {
        // The column carries an index into kindCases, and the test looks the case up again. The
        // size is taken from the array, so added rows are run without a change here.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kindCases)); ++i)
            QTest::newRow(kindCases[i].name) << i;
    }

    void everyDerivedContractIsAKnownKind()
    {
        QFETCH(int, index);
        // A failure shows only the row's name, because travels() folds write errors, read errors,
        // a wrong type and differing text into one bool.
        QVERIFY(kindCases[index].travels());
    }

    void derivedItemsTravelWithHints()
    {
        // The page mixes three derived items with one plain base item, to show that the hint is
        // decided for each element and not for the list as a whole.
        auto station = std::make_shared<BroadcastRadioListItem>();
        station->itemID = 7;
        auto genre = std::make_shared<BroadcastRadioGenreItem>();
        // The value set through setUID is looked for in genreUID after reading, so the two must
        // share storage and survive the trip.
        genre->setUID(QStringLiteral("g"));
        BroadcastListView page;
        page.setData(Items{station, std::make_shared<BroadcastBaseItem>(), genre,
                           std::make_shared<BroadcastPodcastCategoryItem>()});

        // The page is passed as its own class, so its text starts with Data and has no hint at the
        // root.
        const auto written = Types::Json::serialize(page);
        QVERIFY(written);
        const QByteArray json = written.value();
        // The hint has to be the first member. It is the class name, then ":#", then the namespace
        // with dots, so Radio::BroadcastRadioListItem gives
        // "BroadcastRadioListItem:#Corvane.Types.Radio".
        QVERIFY(json.startsWith(
            "{\"Data\":[{\"__type\":\"BroadcastRadioListItem:#Corvane.Types.Radio\",\"BroadcastGroupType\":0,"));
        // The second item is exactly the declared type, so its object opens directly with
        // BroadcastGroupType and no hint.
        QVERIFY(json.contains(R"(},{"BroadcastGroupType":0,)"));
        QVERIFY(json.contains("{\"__type\":\"BroadcastRadioGenreItem:#Corvane.Types.Radio\","));
        QVERIFY(json.contains("{\"__type\":\"BroadcastPodcastCategoryItem:#Corvane.Types.Podcast.Podcast\","));

        const auto back = Tests::read<BroadcastListView>(json);
        // Both the record and its optional list are checked before items is bound, because the
        // next line dereferences them.
        QVERIFY(back && back->Data());
        const auto& items = *back->Data();
        QCOMPARE(items.size(), 4);
        QVERIFY(dynamic_cast<BroadcastRadioListItem*>(items[0].get()));
        QCOMPARE(items[0]->itemID, 7);
        // A dynamic_cast to the base would succeed for derived items too, so only typeid can show
        // that this one stayed a plain base item.
        QCOMPARE(typeid(*items[1]), typeid(BroadcastBaseItem));
        const auto* readGenre = dynamic_cast<BroadcastRadioGenreItem*>(items[2].get());
        QVERIFY(readGenre);
        QCOMPARE(readGenre->genreUID, QStringLiteral("g"));
        // Writing the read page again must give the same bytes, which also covers members not
        // checked one by one above.
        QCOMPARE(Types::Json::serialize(*back).value(), json);
    }

    void derivedRootGetsHint()
    {
        // Here the declared type is the base pointer, so the root object itself gets a hint,
        // unlike the page in the test above.
        const std::shared_ptr<BroadcastBaseItem> item = std::make_shared<BroadcastRadioGenreItem>();
        const QByteArray json = Types::Json::serialize(item).value();
        QVERIFY(
            json.startsWith("{\"__type\":\"BroadcastRadioGenreItem:#Corvane.Types.Radio\",\"BroadcastGroupType\":0,"));
        QVERIFY(dynamic_cast<BroadcastRadioGenreItem*>(Tests::read<BroadcastBaseItem>(json).get()));
    }

    // The recordings page's own entries are no server record: held as a base item they
    // cannot be written.
    void unknownKindFailsToWrite()
    {
        BroadcastListView page;
        // The record is a valid base item in C++, but that is not enough to be written. One such
        // entry makes the write of the whole page fail with UnknownKind instead of being skipped
        // or cut down to its base members.
        page.setData(Items{std::make_shared<Types::Local::BroadcastLocalListItem>()});
        const auto written = Types::Json::serialize(page);
        QVERIFY(!written);
        QCOMPARE(written.error().code(), Types::Json::ErrorCode::UnknownKind);
    }

    // An empty kind marks a text that must fail to read. Otherwise it names the class expected for
    // the item.
    void hints_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("kind");
        // A hint that names the declared type itself is accepted, although the writer leaves it
        // out in that case.
        QTest::newRow("declared contract")
            << QByteArray("{\"__type\":\"BroadcastBaseItem:#Corvane.Types.Base\",\"itemID\":1}")
            << QByteArray("BroadcastBaseItem");
        QTest::newRow("known kind") << QByteArray(
            "{\"__type\":\"BroadcastLabelItem:#Corvane.Types.Base\",\"itemID\":1}")
                                    << QByteArray("BroadcastLabelItem");
        // A hint counts only in first place. Later it is passed over like an unknown member, so
        // this reads as a plain base item and does not fail.
        QTest::newRow("second member is no hint")
            << QByteArray("{\"itemID\":1,\"__type\":\"BroadcastLabelItem:#Corvane.Types.Base\"}")
            << QByteArray("BroadcastBaseItem");
        // BroadcastGroup is a contract, but not one derived from the declared item. The reader
        // refuses it and does not fall back to the base.
        QTest::newRow("unrelated contract")
            << QByteArray("{\"__type\":\"BroadcastGroup:#Corvane.Types.Base\",\"itemID\":1}") << QByteArray();
        // The class name alone does not match a kind: the namespace after ":#" has to be right as
        // well.
        QTest::newRow("wrong namespace") << QByteArray(
            "{\"__type\":\"BroadcastLabelItem:#Corvane.Types.Radio\",\"itemID\":1}")
                                         << QByteArray();
    }

    void hints()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, kind);
        // The object is wrapped in an array so that the hint is resolved for a list element.
        const QByteArray list = "[" + json + "]";
        const auto read = Types::Json::deserializeList<BroadcastBaseItem>(QByteArrayView(list));
        QCOMPARE(read.ok(), !kind.isEmpty());
        // Rows that are meant to fail end here, as there is no list to look into.
        if (!read)
            return;
        const auto& item = read.value()->first();
        QCOMPARE(item->itemID, 1);
        // The comparison works both ways: for "BroadcastLabelItem" the cast must succeed, and for
        // "BroadcastBaseItem" it must give null, so an item made as the wrong kind fails in either
        // row.
        QCOMPARE(kind == "BroadcastLabelItem", dynamic_cast<BroadcastLabelItem*>(item.get()) != nullptr);
    }

    void listOfBaseItems()
    {
        // A null entry keeps its place as a null pointer, so three entries in the text give three
        // items and indexes still match. Code that walks such a list has to test each pointer
        // before using it.
        const auto read = Types::Json::deserializeList<BroadcastBaseItem>(
            QByteArrayView(R"([{},null,{"stream":{"name":"x"}}])"));
        QVERIFY(read && read.value());
        const auto& items = *read.value();
        QCOMPARE(items.size(), 3);
        QVERIFY(!items[1]);
        // Without a hint a station's members are skipped.
        QCOMPARE(typeid(*items[2]), typeid(BroadcastBaseItem));
    }
};

CORVANE_TEST_MAIN(TestKnownKinds)
#include "tst_KnownKinds.moc"
