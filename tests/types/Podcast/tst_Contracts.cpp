#include "tests/types/ContractTesting.h"

#include "types/Podcast/BroadcastEpisodeDownload.h"
#include "types/Podcast/Episode/BroadcastEpisodeListView.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "types/Podcast/Podcast/BroadcastPodcastCategoryItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastLanguageItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastListView.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastViewData.h"

#include <QtTest>

using namespace Corvane;
using Corvane::Tests::ContractCase;

namespace {

const QHash<QString, ContractCase>& contracts()
{
    static const QHash<QString, ContractCase> cases = {
        {QStringLiteral("BroadcastPodcastCategoryItem"), Tests::contractCase<Types::Podcast::Podcast::BroadcastPodcastCategoryItem>()},
        {QStringLiteral("BroadcastPodcastLanguageItem"), Tests::contractCase<Types::Podcast::Podcast::BroadcastPodcastLanguageItem>()},
        {QStringLiteral("BroadcastPodcastPodcastListItem"), Tests::contractCase<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>()},
        {QStringLiteral("BroadcastPodcastEpisodeDetailListItem"), Tests::contractCase<Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>()},
        {QStringLiteral("BroadcastPodcastEpisodeDownload"), Tests::contractCase<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>()},
        {QStringLiteral("BroadcastPodcastPodcast"), Tests::contractCase<Types::Podcast::Podcast::BroadcastPodcastPodcast>()},
        {QStringLiteral("BroadcastPodcastEpisode"), Tests::contractCase<Types::Podcast::Episode::BroadcastPodcastEpisode>()},
        {QStringLiteral("BroadcastPodcastListView"), Tests::contractCase<Types::Podcast::Podcast::BroadcastPodcastListView>()},
        {QStringLiteral("BroadcastEpisodeListView"), Tests::contractCase<Types::Podcast::Episode::BroadcastEpisodeListView>()},
        {QStringLiteral("BroadcastPodcastSinglePodcastView"), Tests::contractCase<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>()},
        {QStringLiteral("BroadcastPodcastSingleEpisodeView"), Tests::contractCase<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView>()},
        {QStringLiteral("BroadcastPodcastSingleEpisodeViewData"), Tests::contractCase<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeViewData>()},
        {QStringLiteral("BroadcastPodcastSinglePodcastViewData"), Tests::contractCase<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastViewData>()},
        {QStringLiteral("BroadcastEpisodeDownload"), Tests::contractCase<Types::Podcast::BroadcastEpisodeDownload>()},
    };
    return cases;
}

} // namespace

// Podcast and episode records.
class tst_Contracts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Tests::useUtcAsLocalTime(); }

    // A default-constructed record, and one read from {}, write byte for byte this.
    void golden_data()
    {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("BroadcastPodcastCategoryItem") << QStringLiteral("BroadcastPodcastCategoryItem")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":0,"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"customStyle":null,"groupID":0,"headerGroupType":0,"isFavorite":-1,"isPinned":-1,"itemID":0,"itemPositionInArray":0,"navigationURL":null,"text":null,"UID":null,"color":null,"count":0,"h":0,"isDragSource":false,"logo":null,"navigationTargetType":null,"w":0})");
        QTest::newRow("BroadcastPodcastLanguageItem") << QStringLiteral("BroadcastPodcastLanguageItem")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":0,"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"customStyle":null,"groupID":0,"headerGroupType":0,"isFavorite":-1,"isPinned":-1,"itemID":0,"itemPositionInArray":0,"navigationURL":null,"text":null,"UID":null,"color":null,"count":0,"h":0,"isDragSource":false,"logo":null,"navigationTargetType":null,"w":0})");
        QTest::newRow("BroadcastPodcastPodcastListItem") << QStringLiteral("BroadcastPodcastPodcastListItem")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":0,"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"customStyle":null,"groupID":0,"headerGroupType":0,"isFavorite":-1,"isPinned":-1,"itemID":0,"itemPositionInArray":0,"navigationURL":null,"text":null,"isDragSource":false,"isSubscribed":0,"latestEpisode":null,"podcast":null})");
        QTest::newRow("BroadcastPodcastEpisodeDetailListItem") << QStringLiteral("BroadcastPodcastEpisodeDetailListItem")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":0,"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"customStyle":null,"groupID":0,"headerGroupType":0,"isFavorite":-1,"isPinned":-1,"itemID":0,"itemPositionInArray":0,"navigationURL":null,"text":null,"episode":null,"isDragSource":false,"isSubscribed":0})");
        QTest::newRow("BroadcastPodcastEpisodeDownload") << QStringLiteral("BroadcastPodcastEpisodeDownload")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":0,"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"customStyle":null,"groupID":0,"headerGroupType":0,"isFavorite":-1,"isPinned":-1,"itemID":0,"itemPositionInArray":0,"navigationURL":null,"text":null,"author":null,"displayPubDate":null,"episodeDescription":null,"episodeName":null,"episodeUID":null,"logo":null,"mediaType":null,"podcastName":null,"podcastUID":null,"url":null,"web":null})");
        QTest::newRow("BroadcastPodcastPodcast") << QStringLiteral("BroadcastPodcastPodcast")
                                << QByteArrayLiteral(R"({"Status":{"AdditionalId":"","ControllerId":"","ControllerRevision":0,"ControllerStateIndex":0,"ControllerStateText":"","ControllerType":0,"DownloaderStateIndex":400,"DownloaderStateProgress":0,"DownloaderStateText":"","MediaType":0,"PlayerStateIndex":200,"PlayerStateText":"","RecorderStateIndex":300,"RecorderStateText":""},"TYPE":null,"author":null,"episodeCount":0,"language":null,"logo":null,"logo_h":0,"logo_w":0,"mediaType":"","podcastDescription":null,"podcastName":null,"podcastUID":null,"web":null})");
        QTest::newRow("BroadcastPodcastEpisode") << QStringLiteral("BroadcastPodcastEpisode")
                                << QByteArrayLiteral(R"({"Status":{"AdditionalId":"","ControllerId":"","ControllerRevision":0,"ControllerStateIndex":0,"ControllerStateText":"","ControllerType":0,"DownloaderStateIndex":400,"DownloaderStateProgress":0,"DownloaderStateText":"","MediaType":0,"PlayerStateIndex":200,"PlayerStateText":"","RecorderStateIndex":300,"RecorderStateText":""},"TYPE":null,"displayPubDate":null,"episodeDescription":null,"episodeName":null,"episodeUID":null,"mediaType":null,"podcastUID":null})");
        QTest::newRow("BroadcastPodcastListView") << QStringLiteral("BroadcastPodcastListView")
                                << QByteArrayLiteral(R"({"Data":[],"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"basePath":null,"isBackEnabled":false,"isFavorite":-1,"isNextEnabled":false,"isPinned":-1,"isPreviousEnabled":false,"resource":null,"revision":0,"title":null,"activeFavList":null,"allStationsCount":0,"breadcrumbs":null,"filteredStationsCount":0,"groups":null,"isDeleteFavListEnabled":false,"massrippingNavigationURL":null,"massrippingTitle":null,"query":null,"recordingStationsNavigationURL":null,"suitableForMassripping":false})");
        QTest::newRow("BroadcastEpisodeListView") << QStringLiteral("BroadcastEpisodeListView")
                                << QByteArrayLiteral(R"({"Data":[],"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"basePath":null,"isBackEnabled":false,"isFavorite":-1,"isNextEnabled":false,"isPinned":-1,"isPreviousEnabled":false,"resource":null,"revision":0,"title":null,"activeFavList":null,"allStationsCount":0,"breadcrumbs":null,"filteredStationsCount":0,"groups":null,"isDeleteFavListEnabled":false,"massrippingNavigationURL":null,"massrippingTitle":null,"query":null,"recordingStationsNavigationURL":null,"suitableForMassripping":false})");
        QTest::newRow("BroadcastPodcastSinglePodcastView") << QStringLiteral("BroadcastPodcastSinglePodcastView")
                                << QByteArrayLiteral(R"({"TYPE":null,"basePath":null,"isBackEnabled":false,"isNextEnabled":false,"isPreviousEnabled":false,"resource":null,"revision":0,"data":null})");
        QTest::newRow("BroadcastPodcastSingleEpisodeView") << QStringLiteral("BroadcastPodcastSingleEpisodeView")
                                << QByteArrayLiteral(R"({"TYPE":null,"basePath":null,"isBackEnabled":false,"isNextEnabled":false,"isPreviousEnabled":false,"resource":null,"revision":0,"data":null})");
        QTest::newRow("BroadcastPodcastSingleEpisodeViewData") << QStringLiteral("BroadcastPodcastSingleEpisodeViewData")
                                << QByteArrayLiteral(R"({"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"isFavorite":-1,"isPinned":-1,"itemID":0,"navigationURL":null,"episode":null,"isSubscribed":0,"podcast":null})");
        QTest::newRow("BroadcastPodcastSinglePodcastViewData") << QStringLiteral("BroadcastPodcastSinglePodcastViewData")
                                << QByteArrayLiteral(R"({"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"isFavorite":-1,"isPinned":-1,"itemID":0,"navigationURL":null,"isSubscribed":0,"latestEpisode":null,"podcast":null})");
        QTest::newRow("BroadcastEpisodeDownload") << QStringLiteral("BroadcastEpisodeDownload")
                                << QByteArrayLiteral(R"({"TYPE":null,"author":null,"displayPubDate":null,"episodeDescription":null,"episodeName":null,"episodeUID":null,"logo":null,"mediaType":null,"podcastName":null,"podcastUID":null,"url":null,"web":null})");
    }

    void golden()
    {
        QFETCH(QString, contract);
        QFETCH(QByteArray, json);
        const ContractCase& c = contracts().value(contract);
        QCOMPARE(c.writeFresh(), json);
        QCOMPARE(c.rewrite("{}"), json);
    }

    // Every member off its default and each value distinct, so a member read into or
    // written from the wrong field shows; the reversed text reads to the same record.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("BroadcastPodcastCategoryItem") << QStringLiteral("BroadcastPodcastCategoryItem")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":2,"IsFavorite":15,"IsPinned":22,"TYPE":"v4","customStyle":"v5","groupID":43,"headerGroupType":3,"isFavorite":15,"isPinned":22,"itemID":-57,"itemPositionInArray":4,"navigationURL":"v10","text":"v11","UID":"a\/b 12","color":"v13","count":99,"h":106,"isDragSource":true,"logo":"v17","navigationTargetType":"a\/b 18","w":134})");
        QTest::newRow("BroadcastPodcastLanguageItem") << QStringLiteral("BroadcastPodcastLanguageItem")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":2,"IsFavorite":15,"IsPinned":22,"TYPE":"v4","customStyle":"v5","groupID":43,"headerGroupType":3,"isFavorite":15,"isPinned":22,"itemID":-57,"itemPositionInArray":4,"navigationURL":"v10","text":"v11","UID":"a\/b 12","color":"v13","count":99,"h":106,"isDragSource":true,"logo":"v17","navigationTargetType":"a\/b 18","w":134})");
        QTest::newRow("BroadcastPodcastPodcastListItem") << QStringLiteral("BroadcastPodcastPodcastListItem")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":2,"IsFavorite":15,"IsPinned":22,"TYPE":"v4","customStyle":"v5","groupID":43,"headerGroupType":3,"isFavorite":15,"isPinned":22,"itemID":-57,"itemPositionInArray":4,"navigationURL":"v10","text":"v11","isDragSource":true,"isSubscribed":92,"latestEpisode":{"Status":{"AdditionalId":"v16","ControllerId":"v17","ControllerRevision":127,"ControllerStateIndex":103,"ControllerStateText":"v20","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":162,"DownloaderStateText":"a\/b 24","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"a\/b 27","RecorderStateIndex":305,"RecorderStateText":"v29"},"TYPE":"a\/b 30","displayPubDate":"v31","episodeDescription":"v32","episodeName":"a\/b 33","episodeUID":"v34","mediaType":"v35","podcastUID":"a\/b 36"},"podcast":{"Status":{"AdditionalId":"v16","ControllerId":"v17","ControllerRevision":127,"ControllerStateIndex":103,"ControllerStateText":"v20","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":162,"DownloaderStateText":"a\/b 24","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"a\/b 27","RecorderStateIndex":305,"RecorderStateText":"v29"},"TYPE":"a\/b 39","author":"v40","episodeCount":288,"language":"a\/b 42","logo":"v43","logo_h":-309,"logo_w":316,"mediaType":"v46","podcastDescription":"v47","podcastName":"a\/b 48","podcastUID":"v49","web":"v50"}})");
        QTest::newRow("BroadcastPodcastEpisodeDetailListItem") << QStringLiteral("BroadcastPodcastEpisodeDetailListItem")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":2,"IsFavorite":15,"IsPinned":22,"TYPE":"v4","customStyle":"v5","groupID":43,"headerGroupType":3,"isFavorite":15,"isPinned":22,"itemID":-57,"itemPositionInArray":4,"navigationURL":"v10","text":"v11","episode":{"Status":{"AdditionalId":"v14","ControllerId":"a\/b 15","ControllerRevision":-113,"ControllerStateIndex":103,"ControllerStateText":"a\/b 18","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":148,"DownloaderStateText":"v22","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"v25","RecorderStateIndex":305,"RecorderStateText":"a\/b 27"},"TYPE":"v28","displayPubDate":"v29","episodeDescription":"a\/b 30","episodeName":"v31","episodeUID":"v32","mediaType":"a\/b 33","podcastUID":"v34"},"isDragSource":true,"isSubscribed":-253})");
        QTest::newRow("BroadcastPodcastEpisodeDownload") << QStringLiteral("BroadcastPodcastEpisodeDownload")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":2,"IsFavorite":15,"IsPinned":22,"TYPE":"v4","customStyle":"v5","groupID":43,"headerGroupType":3,"isFavorite":15,"isPinned":22,"itemID":-57,"itemPositionInArray":4,"navigationURL":"v10","text":"v11","author":"a\/b 12","displayPubDate":"v13","episodeDescription":"v14","episodeName":"a\/b 15","episodeUID":"v16","logo":"v17","mediaType":"a\/b 18","podcastName":"v19","podcastUID":"v20","url":"a\/b 21","web":"v22"})");
        QTest::newRow("BroadcastPodcastPodcast") << QStringLiteral("BroadcastPodcastPodcast")
                                << QByteArrayLiteral(R"({"Status":{"AdditionalId":"v2","ControllerId":"a\/b 3","ControllerRevision":-29,"ControllerStateIndex":103,"ControllerStateText":"a\/b 6","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":64,"DownloaderStateText":"v10","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"v13","RecorderStateIndex":305,"RecorderStateText":"a\/b 15"},"TYPE":"v16","author":"v17","episodeCount":127,"language":"v19","logo":"v20","logo_h":148,"logo_w":155,"mediaType":"v23","podcastDescription":"a\/b 24","podcastName":"v25","podcastUID":"v26","web":"a\/b 27"})");
        QTest::newRow("BroadcastPodcastEpisode") << QStringLiteral("BroadcastPodcastEpisode")
                                << QByteArrayLiteral(R"({"Status":{"AdditionalId":"v2","ControllerId":"a\/b 3","ControllerRevision":-29,"ControllerStateIndex":103,"ControllerStateText":"a\/b 6","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":64,"DownloaderStateText":"v10","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"v13","RecorderStateIndex":305,"RecorderStateText":"a\/b 15"},"TYPE":"v16","displayPubDate":"v17","episodeDescription":"a\/b 18","episodeName":"v19","episodeUID":"v20","mediaType":"a\/b 21","podcastUID":"v22"})");
        QTest::newRow("BroadcastPodcastListView") << QStringLiteral("BroadcastPodcastListView")
                                << QByteArrayLiteral(R"({"Data":[{"BroadcastGroupType":2,"IsFavorite":22,"IsPinned":-29,"TYPE":"v5","customStyle":"a\/b 6","groupID":50,"headerGroupType":3,"isFavorite":22,"isPinned":-29,"itemID":64,"itemPositionInArray":4,"navigationURL":"v11","text":"a\/b 12"},null],"IsFavorite":92,"IsPinned":99,"TYPE":"a\/b 15","basePath":"v16","isBackEnabled":true,"isFavorite":92,"isNextEnabled":true,"isPinned":99,"isPreviousEnabled":true,"resource":"v20","revision":148,"title":"v22","activeFavList":"v23","allStationsCount":-169,"breadcrumbs":[{"TYPE":"v26","count":190,"h":-197,"isDragSource":true,"itemID":211,"logo":"v31","navigationURL":"v32","text":"a\/b 33","w":239},null],"filteredStationsCount":246,"groups":[{"TYPE":"v37","itemID":267,"name":"a\/b 39","navigationURL":"v40"},null],"isDeleteFavListEnabled":true,"massrippingNavigationURL":"a\/b 42","massrippingTitle":"v43","query":"v44","recordingStationsNavigationURL":"a\/b 45","suitableForMassripping":true})");
        QTest::newRow("BroadcastEpisodeListView") << QStringLiteral("BroadcastEpisodeListView")
                                << QByteArrayLiteral(R"({"Data":[{"BroadcastGroupType":2,"IsFavorite":22,"IsPinned":-29,"TYPE":"v5","customStyle":"a\/b 6","groupID":50,"headerGroupType":3,"isFavorite":22,"isPinned":-29,"itemID":64,"itemPositionInArray":4,"navigationURL":"v11","text":"a\/b 12"},null],"IsFavorite":92,"IsPinned":99,"TYPE":"a\/b 15","basePath":"v16","isBackEnabled":true,"isFavorite":92,"isNextEnabled":true,"isPinned":99,"isPreviousEnabled":true,"resource":"v20","revision":148,"title":"v22","activeFavList":"v23","allStationsCount":-169,"breadcrumbs":[{"TYPE":"v26","count":190,"h":-197,"isDragSource":true,"itemID":211,"logo":"v31","navigationURL":"v32","text":"a\/b 33","w":239},null],"filteredStationsCount":246,"groups":[{"TYPE":"v37","itemID":267,"name":"a\/b 39","navigationURL":"v40"},null],"isDeleteFavListEnabled":true,"massrippingNavigationURL":"a\/b 42","massrippingTitle":"v43","query":"v44","recordingStationsNavigationURL":"a\/b 45","suitableForMassripping":true})");
        QTest::newRow("BroadcastPodcastSinglePodcastView") << QStringLiteral("BroadcastPodcastSinglePodcastView")
                                << QByteArrayLiteral(R"({"TYPE":"v1","basePath":"v2","isBackEnabled":true,"isNextEnabled":true,"isPreviousEnabled":true,"resource":"a\/b 6","revision":50,"data":{"IsFavorite":64,"IsPinned":71,"TYPE":"v11","isFavorite":64,"isPinned":71,"itemID":-85,"navigationURL":"v13","isSubscribed":99,"latestEpisode":{"Status":{"AdditionalId":"v17","ControllerId":"a\/b 18","ControllerRevision":134,"ControllerStateIndex":103,"ControllerStateText":"a\/b 21","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":-169,"DownloaderStateText":"v25","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"v28","RecorderStateIndex":305,"RecorderStateText":"a\/b 30"},"TYPE":"v31","displayPubDate":"v32","episodeDescription":"a\/b 33","episodeName":"v34","episodeUID":"v35","mediaType":"a\/b 36","podcastUID":"v37"},"podcast":{"Status":{"AdditionalId":"v17","ControllerId":"a\/b 18","ControllerRevision":134,"ControllerStateIndex":103,"ControllerStateText":"a\/b 21","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":-169,"DownloaderStateText":"v25","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"v28","RecorderStateIndex":305,"RecorderStateText":"a\/b 30"},"TYPE":"v40","author":"v41","episodeCount":295,"language":"v43","logo":"v44","logo_h":316,"logo_w":323,"mediaType":"v47","podcastDescription":"a\/b 48","podcastName":"v49","podcastUID":"v50","web":"a\/b 51"}}})");
        QTest::newRow("BroadcastPodcastSingleEpisodeView") << QStringLiteral("BroadcastPodcastSingleEpisodeView")
                                << QByteArrayLiteral(R"({"TYPE":"v1","basePath":"v2","isBackEnabled":true,"isNextEnabled":true,"isPreviousEnabled":true,"resource":"a\/b 6","revision":50,"data":{"IsFavorite":64,"IsPinned":71,"TYPE":"v11","isFavorite":64,"isPinned":71,"itemID":-85,"navigationURL":"v13","episode":{"Status":{"AdditionalId":"v16","ControllerId":"v17","ControllerRevision":127,"ControllerStateIndex":103,"ControllerStateText":"v20","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":162,"DownloaderStateText":"a\/b 24","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"a\/b 27","RecorderStateIndex":305,"RecorderStateText":"v29"},"TYPE":"a\/b 30","displayPubDate":"v31","episodeDescription":"v32","episodeName":"a\/b 33","episodeUID":"v34","mediaType":"v35","podcastUID":"a\/b 36"},"isSubscribed":260,"podcast":{"Status":{"AdditionalId":"v16","ControllerId":"v17","ControllerRevision":127,"ControllerStateIndex":103,"ControllerStateText":"v20","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":162,"DownloaderStateText":"a\/b 24","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"a\/b 27","RecorderStateIndex":305,"RecorderStateText":"v29"},"TYPE":"v40","author":"v41","episodeCount":295,"language":"v43","logo":"v44","logo_h":316,"logo_w":323,"mediaType":"v47","podcastDescription":"a\/b 48","podcastName":"v49","podcastUID":"v50","web":"a\/b 51"}}})");
        QTest::newRow("BroadcastPodcastSingleEpisodeViewData") << QStringLiteral("BroadcastPodcastSingleEpisodeViewData")
                                << QByteArrayLiteral(R"({"IsFavorite":8,"IsPinned":15,"TYPE":"a\/b 3","isFavorite":8,"isPinned":15,"itemID":-29,"navigationURL":"v5","episode":{"Status":{"AdditionalId":"v8","ControllerId":"a\/b 9","ControllerRevision":71,"ControllerStateIndex":103,"ControllerStateText":"a\/b 12","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":106,"DownloaderStateText":"v16","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"v19","RecorderStateIndex":305,"RecorderStateText":"a\/b 21"},"TYPE":"v22","displayPubDate":"v23","episodeDescription":"a\/b 24","episodeName":"v25","episodeUID":"v26","mediaType":"a\/b 27","podcastUID":"v28"},"isSubscribed":204,"podcast":{"Status":{"AdditionalId":"v8","ControllerId":"a\/b 9","ControllerRevision":71,"ControllerStateIndex":103,"ControllerStateText":"a\/b 12","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":106,"DownloaderStateText":"v16","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"v19","RecorderStateIndex":305,"RecorderStateText":"a\/b 21"},"TYPE":"v32","author":"a\/b 33","episodeCount":239,"language":"v35","logo":"a\/b 36","logo_h":260,"logo_w":267,"mediaType":"a\/b 39","podcastDescription":"v40","podcastName":"v41","podcastUID":"a\/b 42","web":"v43"}})");
        QTest::newRow("BroadcastPodcastSinglePodcastViewData") << QStringLiteral("BroadcastPodcastSinglePodcastViewData")
                                << QByteArrayLiteral(R"({"IsFavorite":8,"IsPinned":15,"TYPE":"a\/b 3","isFavorite":8,"isPinned":15,"itemID":-29,"navigationURL":"v5","isSubscribed":43,"latestEpisode":{"Status":{"AdditionalId":"a\/b 9","ControllerId":"v10","ControllerRevision":78,"ControllerStateIndex":103,"ControllerStateText":"v13","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":-113,"DownloaderStateText":"v17","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"v20","RecorderStateIndex":305,"RecorderStateText":"v22"},"TYPE":"v23","displayPubDate":"a\/b 24","episodeDescription":"v25","episodeName":"v26","episodeUID":"a\/b 27","mediaType":"v28","podcastUID":"v29"},"podcast":{"Status":{"AdditionalId":"a\/b 9","ControllerId":"v10","ControllerRevision":78,"ControllerStateIndex":103,"ControllerStateText":"v13","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":-113,"DownloaderStateText":"v17","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"v20","RecorderStateIndex":305,"RecorderStateText":"v22"},"TYPE":"v32","author":"a\/b 33","episodeCount":239,"language":"v35","logo":"a\/b 36","logo_h":260,"logo_w":267,"mediaType":"a\/b 39","podcastDescription":"v40","podcastName":"v41","podcastUID":"a\/b 42","web":"v43"}})");
        QTest::newRow("BroadcastEpisodeDownload") << QStringLiteral("BroadcastEpisodeDownload")
                                << QByteArrayLiteral(R"({"TYPE":"v1","author":"v2","displayPubDate":"a\/b 3","episodeDescription":"v4","episodeName":"v5","episodeUID":"a\/b 6","logo":"v7","mediaType":"v8","podcastName":"a\/b 9","podcastUID":"v10","url":"v11","web":"a\/b 12"})");
    }

    void roundTrip()
    {
        QFETCH(QString, contract);
        QFETCH(QByteArray, json);
        const ContractCase& c = contracts().value(contract);
        QCOMPARE(c.rewrite(json), json);
        QCOMPARE(c.rewrite(Tests::reversedMembers(json)), json);
    }
};

QTEST_GUILESS_MAIN(tst_Contracts)
#include "tst_Contracts.moc"
