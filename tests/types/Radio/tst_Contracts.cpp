#include "tests/types/ContractTesting.h"

#include "types/Radio/BroadcastRadioArtistItem.h"
#include "types/Radio/BroadcastRadioCountryItem.h"
#include "types/Radio/BroadcastRadioGenreItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "types/Radio/BroadcastRadioSingleStationEntityData.h"
#include "types/Radio/BroadcastRadioStream.h"

#include <QtTest>

using namespace Corvane;
using Corvane::Tests::ContractCase;

namespace {

const QHash<QString, ContractCase>& contracts()
{
    static const QHash<QString, ContractCase> cases = {
        {QStringLiteral("BroadcastRadioGenreItem"), Tests::contractCase<Types::Radio::BroadcastRadioGenreItem>()},
        {QStringLiteral("BroadcastRadioCountryItem"), Tests::contractCase<Types::Radio::BroadcastRadioCountryItem>()},
        {QStringLiteral("BroadcastRadioArtistItem"), Tests::contractCase<Types::Radio::BroadcastRadioArtistItem>()},
        {QStringLiteral("BroadcastRadioListItem"), Tests::contractCase<Types::Radio::BroadcastRadioListItem>()},
        {QStringLiteral("BroadcastRadioStream"), Tests::contractCase<Types::Radio::BroadcastRadioStream>()},
        {QStringLiteral("BroadcastRadioListView"), Tests::contractCase<Types::Radio::BroadcastRadioListView>()},
        {QStringLiteral("BroadcastRadioSingleStationEntity"), Tests::contractCase<Types::Radio::BroadcastRadioSingleStationEntity>()},
        {QStringLiteral("BroadcastRadioSingleStationEntityData"), Tests::contractCase<Types::Radio::BroadcastRadioSingleStationEntityData>()},
    };
    return cases;
}

} // namespace

// Radio records.
class tst_Contracts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Tests::useUtcAsLocalTime(); }

    // A default-constructed record, and one read from {}, write byte for byte this.
    void golden_data()
    {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("BroadcastRadioGenreItem") << QStringLiteral("BroadcastRadioGenreItem")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":0,"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"customStyle":null,"groupID":0,"headerGroupType":0,"isFavorite":-1,"isPinned":-1,"itemID":0,"itemPositionInArray":0,"navigationURL":null,"text":null,"UID":null,"color":null,"count":0,"h":0,"isDragSource":false,"logo":null,"navigationTargetType":null,"w":0,"genreUID":null})");
        QTest::newRow("BroadcastRadioCountryItem") << QStringLiteral("BroadcastRadioCountryItem")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":0,"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"customStyle":null,"groupID":0,"headerGroupType":0,"isFavorite":-1,"isPinned":-1,"itemID":0,"itemPositionInArray":0,"navigationURL":null,"text":null,"UID":null,"color":null,"count":0,"h":0,"isDragSource":false,"logo":null,"navigationTargetType":null,"w":0,"countryUID":null})");
        QTest::newRow("BroadcastRadioArtistItem") << QStringLiteral("BroadcastRadioArtistItem")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":0,"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"customStyle":null,"groupID":0,"headerGroupType":0,"isFavorite":-1,"isPinned":-1,"itemID":0,"itemPositionInArray":0,"navigationURL":null,"text":null,"UID":null,"color":null,"count":0,"h":0,"isDragSource":false,"logo":null,"navigationTargetType":null,"w":0,"artistUID":null})");
        QTest::newRow("BroadcastRadioListItem") << QStringLiteral("BroadcastRadioListItem")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":0,"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"customStyle":null,"groupID":0,"headerGroupType":0,"isFavorite":-1,"isPinned":-1,"itemID":0,"itemPositionInArray":0,"navigationURL":null,"text":null,"CurrentlyPlaying":null,"currentlyPlaying":null,"stream":null})");
        QTest::newRow("BroadcastRadioStream") << QStringLiteral("BroadcastRadioStream")
                                << QByteArrayLiteral(R"({"Status":{"AdditionalId":"","ControllerId":"","ControllerRevision":0,"ControllerStateIndex":0,"ControllerStateText":"","ControllerType":0,"DownloaderStateIndex":400,"DownloaderStateProgress":0,"DownloaderStateText":"","MediaType":0,"PlayerStateIndex":200,"PlayerStateText":"","RecorderStateIndex":300,"RecorderStateText":""},"TYPE":null,"bitrate":0,"country":null,"cutQuality":0,"flag":null,"genreNames":null,"logo":null,"logoDominantColor":null,"logo_h":0,"logo_w":0,"name":null,"perfectCuts":0,"ranking":0,"stationUID":null,"streamDisplayType":null,"streamType":0,"streamUID":null,"tags":0,"web":null})");
        QTest::newRow("BroadcastRadioListView") << QStringLiteral("BroadcastRadioListView")
                                << QByteArrayLiteral(R"({"Data":[],"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"basePath":null,"isBackEnabled":false,"isFavorite":-1,"isNextEnabled":false,"isPinned":-1,"isPreviousEnabled":false,"resource":null,"revision":0,"title":null,"activeFavList":null,"allStationsCount":0,"breadcrumbs":null,"filteredStationsCount":0,"groups":null,"isDeleteFavListEnabled":false,"massrippingNavigationURL":null,"massrippingTitle":null,"query":null,"recordingStationsNavigationURL":null,"suitableForMassripping":false})");
        QTest::newRow("BroadcastRadioSingleStationEntity") << QStringLiteral("BroadcastRadioSingleStationEntity")
                                << QByteArrayLiteral(R"({"TYPE":null,"basePath":null,"isBackEnabled":false,"isNextEnabled":false,"isPreviousEnabled":false,"resource":null,"revision":0,"data":null})");
        QTest::newRow("BroadcastRadioSingleStationEntityData") << QStringLiteral("BroadcastRadioSingleStationEntityData")
                                << QByteArrayLiteral(R"({"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"isFavorite":-1,"isPinned":-1,"itemID":0,"navigationURL":null,"CurrentlyPlaying":{"Age":0,"Artist":"","CoverURL":"","TYPE":null,"Title":"","age":0,"album":null,"albumArtist":null,"albumArtistUID":null,"albumUID":null,"artist":"","artistUID":null,"coverURL":"","duration":0,"fullTitle":null,"streamUID":null,"title":"","trackNr":0,"trackUID":null,"year":0},"currentlyPlaying":{"Age":0,"Artist":"","CoverURL":"","TYPE":null,"Title":"","age":0,"album":null,"albumArtist":null,"albumArtistUID":null,"albumUID":null,"artist":"","artistUID":null,"coverURL":"","duration":0,"fullTitle":null,"streamUID":null,"title":"","trackNr":0,"trackUID":null,"year":0},"stream":null})");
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
        QTest::newRow("BroadcastRadioGenreItem") << QStringLiteral("BroadcastRadioGenreItem")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":2,"IsFavorite":15,"IsPinned":22,"TYPE":"v4","customStyle":"v5","groupID":43,"headerGroupType":3,"isFavorite":15,"isPinned":22,"itemID":-57,"itemPositionInArray":4,"navigationURL":"v10","text":"v11","UID":"a\/b 12","color":"v13","count":99,"h":106,"isDragSource":true,"logo":"v17","navigationTargetType":"a\/b 18","w":134,"genreUID":"a\/b 12"})");
        QTest::newRow("BroadcastRadioCountryItem") << QStringLiteral("BroadcastRadioCountryItem")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":2,"IsFavorite":15,"IsPinned":22,"TYPE":"v4","customStyle":"v5","groupID":43,"headerGroupType":3,"isFavorite":15,"isPinned":22,"itemID":-57,"itemPositionInArray":4,"navigationURL":"v10","text":"v11","UID":"a\/b 12","color":"v13","count":99,"h":106,"isDragSource":true,"logo":"v17","navigationTargetType":"a\/b 18","w":134,"countryUID":"a\/b 12"})");
        QTest::newRow("BroadcastRadioArtistItem") << QStringLiteral("BroadcastRadioArtistItem")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":2,"IsFavorite":15,"IsPinned":22,"TYPE":"v4","customStyle":"v5","groupID":43,"headerGroupType":3,"isFavorite":15,"isPinned":22,"itemID":-57,"itemPositionInArray":4,"navigationURL":"v10","text":"v11","UID":"a\/b 12","color":"v13","count":99,"h":106,"isDragSource":true,"logo":"v17","navigationTargetType":"a\/b 18","w":134,"artistUID":"a\/b 12"})");
        QTest::newRow("BroadcastRadioListItem") << QStringLiteral("BroadcastRadioListItem")
                                << QByteArrayLiteral(R"({"BroadcastGroupType":2,"IsFavorite":15,"IsPinned":22,"TYPE":"v4","customStyle":"v5","groupID":43,"headerGroupType":3,"isFavorite":15,"isPinned":22,"itemID":-57,"itemPositionInArray":4,"navigationURL":"v10","text":"v11","CurrentlyPlaying":{"Age":92,"Artist":"v14","CoverURL":"a\/b 15","TYPE":"v16","Title":"v17","age":92,"album":"a\/b 18","albumArtist":"v19","albumArtistUID":"v20","albumUID":"a\/b 21","artist":"v14","artistUID":"v22","coverURL":"a\/b 15","duration":162,"fullTitle":"a\/b 24","streamUID":"v25","title":"v17","trackNr":183,"trackUID":"a\/b 27","year":-197},"currentlyPlaying":{"Age":92,"Artist":"v14","CoverURL":"a\/b 15","TYPE":"v16","Title":"v17","age":92,"album":"a\/b 18","albumArtist":"v19","albumArtistUID":"v20","albumUID":"a\/b 21","artist":"v14","artistUID":"v22","coverURL":"a\/b 15","duration":162,"fullTitle":"a\/b 24","streamUID":"v25","title":"v17","trackNr":183,"trackUID":"a\/b 27","year":-197},"stream":{"Status":{"AdditionalId":"v31","ControllerId":"v32","ControllerRevision":232,"ControllerStateIndex":103,"ControllerStateText":"v35","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":267,"DownloaderStateText":"a\/b 39","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"a\/b 42","RecorderStateIndex":305,"RecorderStateText":"v44"},"TYPE":"a\/b 45","bitrate":323,"country":"v47","cutQuality":-337,"flag":"v49","genreNames":["g50",null,""],"logo":"a\/b 51","logoDominantColor":"v52","logo_h":372,"logo_w":379,"name":"v55","perfectCuts":-393,"ranking":400,"stationUID":"v58","streamDisplayType":"v59","streamType":-421,"streamUID":"v61","tags":435,"web":"a\/b 63"}})");
        QTest::newRow("BroadcastRadioStream") << QStringLiteral("BroadcastRadioStream")
                                << QByteArrayLiteral(R"({"Status":{"AdditionalId":"v2","ControllerId":"a\/b 3","ControllerRevision":-29,"ControllerStateIndex":103,"ControllerStateText":"a\/b 6","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":64,"DownloaderStateText":"v10","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"v13","RecorderStateIndex":305,"RecorderStateText":"a\/b 15"},"TYPE":"v16","bitrate":120,"country":"a\/b 18","cutQuality":134,"flag":"v20","genreNames":["g21",null,""],"logo":"v22","logoDominantColor":"v23","logo_h":-169,"logo_w":176,"name":"v26","perfectCuts":190,"ranking":-197,"stationUID":"v29","streamDisplayType":"a\/b 30","streamType":218,"streamUID":"v32","tags":232,"web":"v34"})");
        QTest::newRow("BroadcastRadioListView") << QStringLiteral("BroadcastRadioListView")
                                << QByteArrayLiteral(R"({"Data":[{"BroadcastGroupType":2,"IsFavorite":22,"IsPinned":-29,"TYPE":"v5","customStyle":"a\/b 6","groupID":50,"headerGroupType":3,"isFavorite":22,"isPinned":-29,"itemID":64,"itemPositionInArray":4,"navigationURL":"v11","text":"a\/b 12"},null],"IsFavorite":92,"IsPinned":99,"TYPE":"a\/b 15","basePath":"v16","isBackEnabled":true,"isFavorite":92,"isNextEnabled":true,"isPinned":99,"isPreviousEnabled":true,"resource":"v20","revision":148,"title":"v22","activeFavList":"v23","allStationsCount":-169,"breadcrumbs":[{"TYPE":"v26","count":190,"h":-197,"isDragSource":true,"itemID":211,"logo":"v31","navigationURL":"v32","text":"a\/b 33","w":239},null],"filteredStationsCount":246,"groups":[{"TYPE":"v37","itemID":267,"name":"a\/b 39","navigationURL":"v40"},null],"isDeleteFavListEnabled":true,"massrippingNavigationURL":"a\/b 42","massrippingTitle":"v43","query":"v44","recordingStationsNavigationURL":"a\/b 45","suitableForMassripping":true})");
        QTest::newRow("BroadcastRadioSingleStationEntity") << QStringLiteral("BroadcastRadioSingleStationEntity")
                                << QByteArrayLiteral(R"({"TYPE":"v1","basePath":"v2","isBackEnabled":true,"isNextEnabled":true,"isPreviousEnabled":true,"resource":"a\/b 6","revision":50,"data":{"IsFavorite":64,"IsPinned":71,"TYPE":"v11","isFavorite":64,"isPinned":71,"itemID":-85,"navigationURL":"v13","CurrentlyPlaying":{"Age":106,"Artist":"v16","CoverURL":"v17","TYPE":"a\/b 18","Title":"v19","age":106,"album":"v20","albumArtist":"a\/b 21","albumArtistUID":"v22","albumUID":"v23","artist":"v16","artistUID":"a\/b 24","coverURL":"v17","duration":176,"fullTitle":"v26","streamUID":"a\/b 27","title":"v19","trackNr":-197,"trackUID":"v29","year":211},"currentlyPlaying":{"Age":106,"Artist":"v16","CoverURL":"v17","TYPE":"a\/b 18","Title":"v19","age":106,"album":"v20","albumArtist":"a\/b 21","albumArtistUID":"v22","albumUID":"v23","artist":"v16","artistUID":"a\/b 24","coverURL":"v17","duration":176,"fullTitle":"v26","streamUID":"a\/b 27","title":"v19","trackNr":-197,"trackUID":"v29","year":211},"stream":{"Status":{"AdditionalId":"a\/b 33","ControllerId":"v34","ControllerRevision":246,"ControllerStateIndex":103,"ControllerStateText":"v37","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":-281,"DownloaderStateText":"v41","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"v44","RecorderStateIndex":305,"RecorderStateText":"v46"},"TYPE":"v47","bitrate":-337,"country":"v49","cutQuality":351,"flag":"a\/b 51","genreNames":["g52",null,""],"logo":"v53","logoDominantColor":"a\/b 54","logo_h":386,"logo_w":-393,"name":"a\/b 57","perfectCuts":407,"ranking":414,"stationUID":"a\/b 60","streamDisplayType":"v61","streamType":435,"streamUID":"a\/b 63","tags":-449,"web":"v65"}}})");
        QTest::newRow("BroadcastRadioSingleStationEntityData") << QStringLiteral("BroadcastRadioSingleStationEntityData")
                                << QByteArrayLiteral(R"({"IsFavorite":8,"IsPinned":15,"TYPE":"a\/b 3","isFavorite":8,"isPinned":15,"itemID":-29,"navigationURL":"v5","CurrentlyPlaying":{"Age":50,"Artist":"v8","CoverURL":"a\/b 9","TYPE":"v10","Title":"v11","age":50,"album":"a\/b 12","albumArtist":"v13","albumArtistUID":"v14","albumUID":"a\/b 15","artist":"v8","artistUID":"v16","coverURL":"a\/b 9","duration":120,"fullTitle":"a\/b 18","streamUID":"v19","title":"v11","trackNr":-141,"trackUID":"a\/b 21","year":155},"currentlyPlaying":{"Age":50,"Artist":"v8","CoverURL":"a\/b 9","TYPE":"v10","Title":"v11","age":50,"album":"a\/b 12","albumArtist":"v13","albumArtistUID":"v14","albumUID":"a\/b 15","artist":"v8","artistUID":"v16","coverURL":"a\/b 9","duration":120,"fullTitle":"a\/b 18","streamUID":"v19","title":"v11","trackNr":-141,"trackUID":"a\/b 21","year":155},"stream":{"Status":{"AdditionalId":"v25","ControllerId":"v26","ControllerRevision":190,"ControllerStateIndex":103,"ControllerStateText":"v29","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":-225,"DownloaderStateText":"a\/b 33","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"a\/b 36","RecorderStateIndex":305,"RecorderStateText":"v38"},"TYPE":"a\/b 39","bitrate":-281,"country":"v41","cutQuality":295,"flag":"v43","genreNames":["g44",null,""],"logo":"a\/b 45","logoDominantColor":"v46","logo_h":330,"logo_w":-337,"name":"v49","perfectCuts":351,"ranking":358,"stationUID":"v52","streamDisplayType":"v53","streamType":379,"streamUID":"v55","tags":-393,"web":"a\/b 57"}})");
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
