#include "tests/helpers/ContractTableTest.h"

#include "types/Base/BroadcastBaseItem.h"
#include "types/Base/BroadcastBreadcrumb.h"
#include "types/Base/BroadcastFavListItem.h"
#include "types/Base/BroadcastFavoritesListView.h"
#include "types/Base/BroadcastGroup.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Base/BroadcastListView.h"
#include "types/Base/BroadcastPinnedItem.h"
#include "types/Base/BroadcastRadioStreamInfo.h"
#include "types/Base/BroadcastSingleView.h"
#include "types/Base/BroadcastSingleViewData.h"
#include "types/Dashboard/BroadcastDashboardListView.h"

#include <QTest>

using namespace Corvane;

// Base records, list and single pages.
class TestContracts : public Tests::ContractTableTest {
    Q_OBJECT

    QList<Tests::ContractRow> rows() const override
    {
        return {
            {QStringLiteral("BroadcastBaseItem"), Tests::contractCase<Types::Base::BroadcastBaseItem>(),
                QByteArrayLiteral(R"({"BroadcastGroupType":0,"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"customStyle":null,"groupID":0,"headerGroupType":0,"isFavorite":-1,"isPinned":-1,"itemID":0,"itemPositionInArray":0,"navigationURL":null,"text":null})"),
                QByteArrayLiteral(R"({"BroadcastGroupType":2,"IsFavorite":15,"IsPinned":22,"TYPE":"v4","customStyle":"v5","groupID":43,"headerGroupType":3,"isFavorite":15,"isPinned":22,"itemID":-57,"itemPositionInArray":4,"navigationURL":"v10","text":"v11"})")},
            {QStringLiteral("BroadcastLabelItem"), Tests::contractCase<Types::Base::BroadcastLabelItem>(),
                QByteArrayLiteral(R"({"BroadcastGroupType":0,"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"customStyle":null,"groupID":0,"headerGroupType":0,"isFavorite":-1,"isPinned":-1,"itemID":0,"itemPositionInArray":0,"navigationURL":null,"text":null,"UID":null,"color":null,"count":0,"h":0,"isDragSource":false,"logo":null,"navigationTargetType":null,"w":0})"),
                QByteArrayLiteral(R"({"BroadcastGroupType":2,"IsFavorite":15,"IsPinned":22,"TYPE":"v4","customStyle":"v5","groupID":43,"headerGroupType":3,"isFavorite":15,"isPinned":22,"itemID":-57,"itemPositionInArray":4,"navigationURL":"v10","text":"v11","UID":"a\/b 12","color":"v13","count":99,"h":106,"isDragSource":true,"logo":"v17","navigationTargetType":"a\/b 18","w":134})")},
            {QStringLiteral("BroadcastPinnedItem"), Tests::contractCase<Types::Base::BroadcastPinnedItem>(),
                QByteArrayLiteral(R"({"BroadcastGroupType":0,"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"customStyle":null,"groupID":0,"headerGroupType":0,"isFavorite":-1,"isPinned":-1,"itemID":0,"itemPositionInArray":0,"navigationURL":null,"text":null,"UID":null,"color":null,"count":0,"h":0,"isDragSource":false,"logo":null,"navigationTargetType":null,"w":0})"),
                QByteArrayLiteral(R"({"BroadcastGroupType":2,"IsFavorite":15,"IsPinned":22,"TYPE":"v4","customStyle":"v5","groupID":43,"headerGroupType":3,"isFavorite":15,"isPinned":22,"itemID":-57,"itemPositionInArray":4,"navigationURL":"v10","text":"v11","UID":"a\/b 12","color":"v13","count":99,"h":106,"isDragSource":true,"logo":"v17","navigationTargetType":"a\/b 18","w":134})")},
            {QStringLiteral("BroadcastFavListItem"), Tests::contractCase<Types::Base::BroadcastFavListItem>(),
                QByteArrayLiteral(R"({"BroadcastGroupType":0,"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"customStyle":null,"groupID":0,"headerGroupType":0,"isFavorite":-1,"isPinned":-1,"itemID":0,"itemPositionInArray":0,"navigationURL":null,"text":null,"UID":null,"color":null,"count":0,"h":0,"isDragSource":false,"logo":null,"navigationTargetType":null,"w":0,"favListUID":null})"),
                QByteArrayLiteral(R"({"BroadcastGroupType":2,"IsFavorite":15,"IsPinned":22,"TYPE":"v4","customStyle":"v5","groupID":43,"headerGroupType":3,"isFavorite":15,"isPinned":22,"itemID":-57,"itemPositionInArray":4,"navigationURL":"v10","text":"v11","UID":"a\/b 12","color":"v13","count":99,"h":106,"isDragSource":true,"logo":"v17","navigationTargetType":"a\/b 18","w":134,"favListUID":"v20"})")},
            {QStringLiteral("BroadcastListView"), Tests::contractCase<Types::Base::BroadcastListView>(),
                QByteArrayLiteral(R"({"Data":[],"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"basePath":null,"isBackEnabled":false,"isFavorite":-1,"isNextEnabled":false,"isPinned":-1,"isPreviousEnabled":false,"resource":null,"revision":0,"title":null})"),
                QByteArrayLiteral(R"({"Data":[{"BroadcastGroupType":2,"IsFavorite":22,"IsPinned":-29,"TYPE":"v5","customStyle":"a\/b 6","groupID":50,"headerGroupType":3,"isFavorite":22,"isPinned":-29,"itemID":64,"itemPositionInArray":4,"navigationURL":"v11","text":"a\/b 12"},null],"IsFavorite":92,"IsPinned":99,"TYPE":"a\/b 15","basePath":"v16","isBackEnabled":true,"isFavorite":92,"isNextEnabled":true,"isPinned":99,"isPreviousEnabled":true,"resource":"v20","revision":148,"title":"v22"})")},
            {QStringLiteral("BroadcastFavoritesListView"), Tests::contractCase<Types::Base::BroadcastFavoritesListView>(),
                QByteArrayLiteral(R"({"Data":[],"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"basePath":null,"isBackEnabled":false,"isFavorite":-1,"isNextEnabled":false,"isPinned":-1,"isPreviousEnabled":false,"resource":null,"revision":0,"title":null,"activeFavList":null,"allStationsCount":0,"breadcrumbs":null,"filteredStationsCount":0,"groups":null,"isDeleteFavListEnabled":false,"massrippingNavigationURL":null,"massrippingTitle":null,"query":null,"recordingStationsNavigationURL":null,"suitableForMassripping":false})"),
                QByteArrayLiteral(R"({"Data":[{"BroadcastGroupType":2,"IsFavorite":22,"IsPinned":-29,"TYPE":"v5","customStyle":"a\/b 6","groupID":50,"headerGroupType":3,"isFavorite":22,"isPinned":-29,"itemID":64,"itemPositionInArray":4,"navigationURL":"v11","text":"a\/b 12"},null],"IsFavorite":92,"IsPinned":99,"TYPE":"a\/b 15","basePath":"v16","isBackEnabled":true,"isFavorite":92,"isNextEnabled":true,"isPinned":99,"isPreviousEnabled":true,"resource":"v20","revision":148,"title":"v22","activeFavList":"v23","allStationsCount":-169,"breadcrumbs":[{"TYPE":"v26","count":190,"h":-197,"isDragSource":true,"itemID":211,"logo":"v31","navigationURL":"v32","text":"a\/b 33","w":239},null],"filteredStationsCount":246,"groups":[{"TYPE":"v37","itemID":267,"name":"a\/b 39","navigationURL":"v40"},null],"isDeleteFavListEnabled":true,"massrippingNavigationURL":"a\/b 42","massrippingTitle":"v43","query":"v44","recordingStationsNavigationURL":"a\/b 45","suitableForMassripping":true})")},
            {QStringLiteral("BroadcastDashboardListView"), Tests::contractCase<Types::Dashboard::BroadcastDashboardListView>(),
                QByteArrayLiteral(R"({"Data":[],"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"basePath":null,"isBackEnabled":false,"isFavorite":-1,"isNextEnabled":false,"isPinned":-1,"isPreviousEnabled":false,"resource":null,"revision":0,"title":null,"groups":null})"),
                QByteArrayLiteral(R"({"Data":[{"BroadcastGroupType":2,"IsFavorite":22,"IsPinned":-29,"TYPE":"v5","customStyle":"a\/b 6","groupID":50,"headerGroupType":3,"isFavorite":22,"isPinned":-29,"itemID":64,"itemPositionInArray":4,"navigationURL":"v11","text":"a\/b 12"},null],"IsFavorite":92,"IsPinned":99,"TYPE":"a\/b 15","basePath":"v16","isBackEnabled":true,"isFavorite":92,"isNextEnabled":true,"isPinned":99,"isPreviousEnabled":true,"resource":"v20","revision":148,"title":"v22","groups":[{"TYPE":"a\/b 24","itemID":176,"name":"v26","navigationURL":"a\/b 27"},null]})")},
            {QStringLiteral("BroadcastBreadcrumb"), Tests::contractCase<Types::Base::BroadcastBreadcrumb>(),
                QByteArrayLiteral(R"({"TYPE":null,"count":0,"h":0,"isDragSource":false,"itemID":0,"logo":null,"navigationURL":null,"text":null,"w":0})"),
                QByteArrayLiteral(R"({"TYPE":"v1","count":15,"h":22,"isDragSource":true,"itemID":36,"logo":"a\/b 6","navigationURL":"v7","text":"v8","w":64})")},
            {QStringLiteral("BroadcastGroup"), Tests::contractCase<Types::Base::BroadcastGroup>(),
                QByteArrayLiteral(R"({"TYPE":null,"itemID":0,"name":null,"navigationURL":null})"),
                QByteArrayLiteral(R"({"TYPE":"v1","itemID":15,"name":"a\/b 3","navigationURL":"v4"})")},
            {QStringLiteral("BroadcastSingleView"), Tests::contractCase<Types::Base::BroadcastSingleView>(),
                QByteArrayLiteral(R"({"TYPE":null,"basePath":null,"isBackEnabled":false,"isNextEnabled":false,"isPreviousEnabled":false,"resource":null,"revision":0})"),
                QByteArrayLiteral(R"({"TYPE":"v1","basePath":"v2","isBackEnabled":true,"isNextEnabled":true,"isPreviousEnabled":true,"resource":"a\/b 6","revision":50})")},
            {QStringLiteral("BroadcastSingleViewData"), Tests::contractCase<Types::Base::BroadcastSingleViewData>(),
                QByteArrayLiteral(R"({"IsFavorite":-1,"IsPinned":-1,"TYPE":null,"isFavorite":-1,"isPinned":-1,"itemID":0,"navigationURL":null})"),
                QByteArrayLiteral(R"({"IsFavorite":8,"IsPinned":15,"TYPE":"a\/b 3","isFavorite":8,"isPinned":15,"itemID":-29,"navigationURL":"v5"})")},
            {QStringLiteral("BroadcastRadioStreamInfo"), Tests::contractCase<Types::Base::BroadcastRadioStreamInfo>(),
                QByteArrayLiteral(R"({"CanRecordApart":false,"CanRecordContinue":false,"IsRecording":false,"RadiostationInfo":null,"StreamUid":null,"XmppInfo":null})"),
                QByteArrayLiteral(R"({"CanRecordApart":true,"CanRecordContinue":true,"IsRecording":true,"RadiostationInfo":{"BroadcastGroupType":2,"IsFavorite":43,"IsPinned":50,"TYPE":"v8","customStyle":"a\/b 9","groupID":71,"headerGroupType":3,"isFavorite":43,"isPinned":50,"itemID":-85,"itemPositionInArray":4,"navigationURL":"v14","text":"a\/b 15","CurrentlyPlaying":{"Age":120,"Artist":"a\/b 18","CoverURL":"v19","TYPE":"v20","Title":"a\/b 21","age":120,"album":"v22","albumArtist":"v23","albumArtistUID":"a\/b 24","albumUID":"v25","artist":"a\/b 18","artistUID":"v26","coverURL":"v19","duration":190,"fullTitle":"v28","streamUID":"v29","title":"a\/b 21","trackNr":211,"trackUID":"v31","year":-225},"currentlyPlaying":{"Age":120,"Artist":"a\/b 18","CoverURL":"v19","TYPE":"v20","Title":"a\/b 21","age":120,"album":"v22","albumArtist":"v23","albumArtistUID":"a\/b 24","albumUID":"v25","artist":"a\/b 18","artistUID":"v26","coverURL":"v19","duration":190,"fullTitle":"v28","streamUID":"v29","title":"a\/b 21","trackNr":211,"trackUID":"v31","year":-225},"stream":{"Status":{"AdditionalId":"v35","ControllerId":"a\/b 36","ControllerRevision":260,"ControllerStateIndex":103,"ControllerStateText":"a\/b 39","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":295,"DownloaderStateText":"v43","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"v46","RecorderStateIndex":305,"RecorderStateText":"a\/b 48"},"TYPE":"v49","bitrate":351,"country":"a\/b 51","cutQuality":-365,"flag":"v53","genreNames":["g54",null,""],"logo":"v55","logoDominantColor":"v56","logo_h":400,"logo_w":407,"name":"v59","perfectCuts":-421,"ranking":428,"stationUID":"v62","streamDisplayType":"a\/b 63","streamType":-449,"streamUID":"v65","tags":463,"web":"v67"}},"StreamUid":"v68","XmppInfo":{"Age":120,"Artist":"a\/b 18","CoverURL":"v19","TYPE":"v20","Title":"a\/b 21","age":120,"album":"v22","albumArtist":"v23","albumArtistUID":"a\/b 24","albumUID":"v25","artist":"a\/b 18","artistUID":"v26","coverURL":"v19","duration":190,"fullTitle":"v28","streamUID":"v29","title":"a\/b 21","trackNr":211,"trackUID":"v31","year":-225}})")},
        };
    }
};

QTEST_GUILESS_MAIN(TestContracts)
#include "tst_Contracts.moc"
