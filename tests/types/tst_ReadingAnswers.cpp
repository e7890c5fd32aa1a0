/*
 * Checks how whole server answers are taken by the contracts that receive them, with unknown keys,
 * nulls, numbers sent as text and lists among the inputs. Table rows name a contract; contracts()
 * turns the name into a ContractCase, whose rewrite reads the JSON and writes it again, and
 * reads() looks for a fragment of that text or for a failure. The remaining tests call the list
 * and record functions directly, because they check counts, order and shared objects.
 */
#include "tests/helpers/TestMain.h"
#include "tests/types/ContractTesting.h"

#include "types/Base/BroadcastListView.h"
#include "types/Base/BroadcastRadioStreamInfo.h"
#include "types/ClientInfo/DialogInfo.h"
#include "types/LivingItems/DownloadingItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastViewData.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Requests/StreamMirrors.h"
#include "types/Session/GeoDataModel.h"
#include "types/Xmpp/XmppRefreshEvent.h"
#include "types/Xmpp/XmppReplaceItemEvent.h"
#include "types/Xmpp/XmppTrackBeginEvent.h"
#include "types/Xmpp/XmppTrackRealignmentEvent.h"

#include <QTest>

using namespace Corvane;
using namespace Corvane::Types;
using Corvane::Tests::ContractCase;
using PodcastViewData = Types::Podcast::Podcast::BroadcastPodcastSinglePodcastViewData;

namespace {

// Maps the contract names used in the table to their cases. QHash::value gives a
// default-constructed case for a name it does not hold, so a row for a new contract also needs an
// entry here.
const QHash<QString, ContractCase>& contracts()
{
    // Built on the first call and kept until the program ends, which makes it valid to return a
    // reference.
    static const QHash<QString, ContractCase> cases = {
        {QStringLiteral("BroadcastListView"), Tests::contractCase<Base::BroadcastListView>()},
        {QStringLiteral("BroadcastRadioListView"), Tests::contractCase<Radio::BroadcastRadioListView>()},
        {QStringLiteral("BroadcastRadioStreamInfo"), Tests::contractCase<Base::BroadcastRadioStreamInfo>()},
        {QStringLiteral("BroadcastPodcastEpisodeDetailListItem"),
         Tests::contractCase<Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>()},
        {QStringLiteral("BroadcastPodcastSinglePodcastViewData"), Tests::contractCase<PodcastViewData>()},
        {QStringLiteral("DialogInfo"), Tests::contractCase<ClientInfo::DialogInfo>()},
        {QStringLiteral("StreamMirrors"), Tests::contractCase<Requests::StreamMirrors>()},
        {QStringLiteral("GeoDataModel"), Tests::contractCase<Session::GeoDataModel>()},
        {QStringLiteral("XmppTrackBeginEvent"), Tests::contractCase<Xmpp::XmppTrackBeginEvent>()},
        {QStringLiteral("XmppTrackRealignmentEvent"), Tests::contractCase<Xmpp::XmppTrackRealignmentEvent>()},
        {QStringLiteral("XmppReplaceItemEvent"), Tests::contractCase<Xmpp::XmppReplaceItemEvent>()},
        {QStringLiteral("XmppRefreshEvent"), Tests::contractCase<Xmpp::XmppRefreshEvent>()},
    };
    return cases;
}

} // namespace

// What the server's answers may hold and how each contract takes it: a whole record
// that fails, or the part of its written form that shows how the value was read.
class TestReadingAnswers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reads_data()
    {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("written"); // empty: the read fails

        auto row = [](const char* name, const char* contract, const char* json, const char* written) {
            QTest::newRow(name) << QString::fromLatin1(contract) << QByteArray(json) << QByteArray(written);
        };
        // Member names are matched with their case, so "data" is passed over like an unknown key.
        // Data is then written as [], the list the record had before reading; the next row shows
        // that an explicit null replaces it.
        row("list page: lower-case data skipped", "BroadcastListView", R"({"data":[{}],"title":"t"})",
            R"({"Data":[],)");
        row("list page: Data null", "BroadcastListView", R"({"Data":null})", R"({"Data":null,)");
        // The __type member tells which class to create for the element. The expected text begins
        // the element with BroadcastGroupType, so the hint is not written back in this place.
        row("list page: hinted base item", "BroadcastListView",
            "{\"Data\":[{\"__type\":\"BroadcastBaseItem:#Corvane.Types.Base\"}]}",
            R"({"Data":[{"BroadcastGroupType":0,)");
        row("radio page: null breadcrumb kept", "BroadcastRadioListView", R"({"breadcrumbs":[null,{}]})",
            R"("breadcrumbs":[null,{"TYPE":null,)");
        // A boolean cannot hold null, so this one member makes the whole record fail instead of
        // falling back to false.
        row("radio page: null boolean", "BroadcastRadioListView", R"({"suitableForMassripping":null})", "");
        row("stream info: null flag", "BroadcastRadioStreamInfo", R"({"IsRecording":null})", "");
        row("stream info: lower-case id skipped", "BroadcastRadioStreamInfo", R"({"streamUID":"s"})",
            R"("StreamUid":null,)");
        // This member is a number and comes back as 1, not true. The closing brace in the expected
        // text also requires it to be the last member written.
        row("episode entry: subscribed 1", "BroadcastPodcastEpisodeDetailListItem", R"({"isSubscribed":1})",
            R"("isSubscribed":1})");
        row("episode entry: null subscribed", "BroadcastPodcastEpisodeDetailListItem", R"({"isSubscribed":null})", "");
        row("episode entry: null drag flag", "BroadcastPodcastEpisodeDetailListItem", R"({"isDragSource":null})", "");
        row("podcast data: null favourite", "BroadcastPodcastSinglePodcastViewData", R"({"IsFavorite":null})", "");
        // The text "120" becomes the number 120 three objects down. With both braces in the
        // fragment, height has to be the single member written for InAppPage.
        row("dialogs: height as text", "DialogInfo",
            R"({"FooterInfo":{"DialogDescription":{"InAppPage":{"height":"120"}}}})", R"("InAppPage":{"height":120})");
        // A failure deep inside is not confined to the inner object: the null flag fails the outer
        // record too.
        row("dialogs: null modal", "DialogInfo", R"({"AppAdInfo":{"DialogDescription":{"General":{"modal":null}}}})",
            "");
        // The unknown value is itself nested, so it has to be skipped up to its matching brace;
        // otherwise AppAdInfo after it would not be read.
        row("dialogs: unknown keys", "DialogInfo", R"({"Extra":{"a":[1,{"b":2}]},"AppAdInfo":null})",
            R"({"AppAdInfo":null,)");
        row("mirrors: bit rate as text", "StreamMirrors", R"({"bitrate":"128"})", R"("bitrate":128,)");
        row("mirrors: null bit rate", "StreamMirrors", R"({"bitrate":null})", "");
        // An empty list stays [], while the absent list in the next row is written as null: this
        // record starts without a list, unlike the Data member of the list page above.
        row("mirrors: empty list", "StreamMirrors", R"({"mirrors":[]})", R"("mirrors":[],)");
        row("mirrors: absent list", "StreamMirrors", R"({"name":"X"})", R"("mirrors":null,"name":"X",)");
        row("mirrors: in order", "StreamMirrors", R"({"mirrors":["m1","m2"]})", R"("mirrors":["m1","m2"],)");
        row("mirrors: Name skipped", "StreamMirrors", R"({"Name":"X"})", R"("name":null,)");
        row("geo: flag off", "GeoDataModel", R"({"isGeoDataReal":false,"country_code":"DE"})",
            R"("country_code":"DE",)");
        row("geo: null code", "GeoDataModel", R"({"dma_code":null})", "");
        row("begin: TYPE as text", "XmppTrackBeginEvent", R"({"TYPE":"12"})", R"("TYPE":12,)");
        row("begin: TYPE not a number", "XmppTrackBeginEvent", R"({"TYPE":"begin"})", "");
        row("begin: null event type", "XmppTrackBeginEvent", R"({"EventType":null})", "");
        // The input has songID first, yet the expected text opens with EventType: the written
        // order does not follow the order of the input.
        row("begin: event type kept", "XmppTrackBeginEvent", R"({"songID":"s","EventType":2})", R"({"EventType":2,)");
        // Here keep is a number, so 1 passes and the true of the next row fails, although
        // maybeIncomplete beside it is a boolean.
        row("realignment: keep 1", "XmppTrackRealignmentEvent", R"({"keep":1,"maybeIncomplete":true})",
            R"("keep":1,"maybeIncomplete":true,)");
        row("realignment: keep true", "XmppTrackRealignmentEvent", R"({"keep":true})", "");
        // The first three keys are not known to this contract and must not make the read fail. The
        // empty positionEnd is written with its members at their defaults, 0 or null.
        row("realignment: begin members skipped", "XmppTrackRealignmentEvent",
            R"({"status":"x","tagstring":"t","fingerprintCutting":1,"positionEnd":{}})",
            R"("positionEnd":{"TYPE":0,"bytecount":0,"bytecountLocal":0,"characteristicSequence":null,"sequenceOffset":0},)");
        // The null element keeps its place in front of the record made from the empty object.
        row("replace: data elements", "XmppReplaceItemEvent", R"({"data":[null,{}]})",
            R"("data":[null,{"BroadcastGroupType":0,)");
        row("replace: empty data", "XmppReplaceItemEvent", R"({"data":[]})", R"("data":[],)");
        // The expected text runs from the opening to the closing brace, so it also proves that no
        // data member is written.
        row("refresh: data skipped", "XmppRefreshEvent", R"({"data":[{}],"EventType":3})",
            R"({"EventType":3,"TYPE":0,"functionality":null,"resource":null,"revision":0,"livingobject":null})");
    }

    void reads()
    {
        QFETCH(QString, contract);
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, written);
        const QByteArray result = contracts().value(contract).rewrite(json);
        // A failed read comes back as text too, beginning with "failed: ". An empty fragment has
        // to be handled apart, because contains() would find it in whatever text came back.
        if (written.isEmpty())
            QVERIFY2(result.startsWith("failed: "), result.constData());
        else
            QVERIFY2(result.contains(written), result.constData());
    }

    void downloadHistory()
    {
        using LivingItems::DownloadingItem;
        using History = QList<std::shared_ptr<DownloadingItem>>;
        const auto empty = Types::Json::deserializeList<DownloadingItem>(QByteArrayView("[]"));
        // Three things are checked in turn: the read worked, it produced a list object, and that
        // list is empty.
        QVERIFY(empty && empty.value() && empty.value()->isEmpty());
        QCOMPARE(Types::Json::serializeList(*empty.value()).value(), QByteArray("[]"));

        // Covers an unknown nested member, a repeated identifier and a key in the wrong case. The
        // list does no merging, so three elements are expected, the last with a null DownloadGuid
        // since its key is skipped.
        const auto history = Types::Json::deserializeList<DownloadingItem>(
            QByteArrayView(R"([{"DownloadGuid":"g","Later":{"x":[1]}},{"DownloadGuid":"g"},{"downloadGuid":"h"}])"));
        QVERIFY(history && history.value());
        const auto& items = *history.value();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->DownloadGuid, QStringLiteral("g"));
        QCOMPARE(items[1]->DownloadGuid, QStringLiteral("g"));
        QVERIFY(items[2]->DownloadGuid.isNull());
        QVERIFY(items[0]->PodcastOriginName.isNull());

        DownloadingItem one;
        one.DownloadGuid = QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427");
        // Compares the complete text: the nine members of a new item are written as null, not left
        // out, and in alphabetical order.
        QCOMPARE(
            Types::Json::serializeList(History{std::make_shared<DownloadingItem>()}).value(),
            QByteArray(
                R"([{"DownloadGuid":null,"EpisodeCover":null,"EpisodeDownloadingName":null,"EpisodeMediaType":null,)"
                R"("EpisodeOriginName":null,"EpisodePubDate":null,"EpisodeUid":null,"EpisodeUrl":null,"PodcastOriginName":null}])"));
    }

    // One track held in two places is no cycle: it is written in full wherever it occurs.
    void sharedTrackWrittenInFull()
    {
        Base::BroadcastRadioStreamInfo info;
        info.XmppInfo = std::make_shared<Base::BroadcastCurrentPlaying>();
        info.XmppInfo->title = QStringLiteral("t");
        info.RadiostationInfo = std::make_shared<Radio::BroadcastRadioListItem>();
        // Assigns the same pointer and not a copy, so the writer meets one object on two paths.
        // Treating an object it has seen before as a cycle would break this write.
        info.RadiostationInfo->currentlyPlaying = info.XmppInfo;
        const QByteArray json = Types::Json::serialize(info).value();
        QCOMPARE(json.count(R"("Title":"t")"), 3);
    }

    void geoAnswerKeepsOrder()
    {
        const auto geo = Types::Json::deserializeList<Session::GeoDataModel>(
            QByteArrayView(R"([{"country_code":"AT"},{"country_code":"CH"}])"));
        QVERIFY(geo && geo.value());
        // The first element read must still be the first in the list.
        QCOMPARE(geo.value()->first()->country_code, QStringLiteral("AT"));
        // The input does not mention this flag, so the true comes from the record's own default.
        QVERIFY(geo.value()->first()->isGeoDataReal);
        QCOMPARE(geo.value()->first()->city, QStringLiteral(""));
    }
};

CORVANE_TEST_MAIN(TestReadingAnswers)
#include "tst_ReadingAnswers.moc"
