#include "tests/helpers/ContractTableTest.h"

#include "types/Local/BroadcastLocalFile.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"

#include <QTest>

using namespace Corvane;

// Local file records.
class TestContracts : public Tests::ContractTableTest {
    Q_OBJECT

    QList<Tests::ContractRow> rows() const override
    {
        return {
            {QStringLiteral("BroadcastLocalFile"), Tests::contractCase<Types::Local::BroadcastLocalFile>(),
                QByteArrayLiteral(R"({"Status":{"AdditionalId":"","ControllerId":"","ControllerRevision":0,"ControllerStateIndex":0,"ControllerStateText":"","ControllerType":0,"DownloaderStateIndex":400,"DownloaderStateProgress":0,"DownloaderStateText":"","MediaType":0,"PlayerStateIndex":200,"PlayerStateText":"","RecorderStateIndex":300,"RecorderStateText":""},"albumLogo":null,"albumName":null,"broadcastType":null,"cover":null,"dateCreated":"\/Date(-62135596800000+0000)\/","dateCreatedStringFormat":null,"displayName":null,"fileExtension":null,"fileLength":null,"fileTakenFromResource":null,"fileType":0,"fileUID":null,"fullName":null,"fullPath":null,"genre":null,"mediaType":null,"placeType":null,"streamDisplayType":null})"),
                QByteArrayLiteral(R"({"Status":{"AdditionalId":"v2","ControllerId":"a\/b 3","ControllerRevision":-29,"ControllerStateIndex":103,"ControllerStateText":"a\/b 6","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":64,"DownloaderStateText":"v10","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"v13","RecorderStateIndex":305,"RecorderStateText":"a\/b 15"},"albumLogo":"v16","albumName":"v17","broadcastType":"a\/b 18","cover":"v19","dateCreated":"\/Date(1700000000020)\/","dateCreatedStringFormat":"a\/b 21","displayName":"v22","fileExtension":"v23","fileLength":"a\/b 24","fileTakenFromResource":"v25","fileType":183,"fileUID":"a\/b 27","fullName":"v28","fullPath":"v29","genre":"a\/b 30","mediaType":"v31","placeType":"v32","streamDisplayType":"a\/b 33"})")},
            {QStringLiteral("BroadcastLocalSingleFileEntity"), Tests::contractCase<Types::Local::BroadcastLocalSingleFileEntity>(),
                QByteArrayLiteral(R"({"TYPE":null,"basePath":null,"isBackEnabled":false,"isNextEnabled":false,"isPreviousEnabled":false,"resource":null,"revision":0,"file":{"Status":{"AdditionalId":"","ControllerId":"","ControllerRevision":0,"ControllerStateIndex":0,"ControllerStateText":"","ControllerType":0,"DownloaderStateIndex":400,"DownloaderStateProgress":0,"DownloaderStateText":"","MediaType":0,"PlayerStateIndex":200,"PlayerStateText":"","RecorderStateIndex":300,"RecorderStateText":""},"albumLogo":null,"albumName":null,"broadcastType":null,"cover":null,"dateCreated":"\/Date(-62135596800000+0000)\/","dateCreatedStringFormat":null,"displayName":null,"fileExtension":null,"fileLength":null,"fileTakenFromResource":null,"fileType":0,"fileUID":null,"fullName":null,"fullPath":null,"genre":null,"mediaType":null,"placeType":null,"streamDisplayType":null}})"),
                QByteArrayLiteral(R"({"TYPE":"v1","basePath":"v2","isBackEnabled":true,"isNextEnabled":true,"isPreviousEnabled":true,"resource":"a\/b 6","revision":50,"file":{"Status":{"AdditionalId":"v10","ControllerId":"v11","ControllerRevision":-85,"ControllerStateIndex":103,"ControllerStateText":"v14","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":120,"DownloaderStateText":"a\/b 18","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"a\/b 21","RecorderStateIndex":305,"RecorderStateText":"v23"},"albumLogo":"a\/b 24","albumName":"v25","broadcastType":"v26","cover":"a\/b 27","dateCreated":"\/Date(1700000000028)\/","dateCreatedStringFormat":"v29","displayName":"a\/b 30","fileExtension":"v31","fileLength":"v32","fileTakenFromResource":"a\/b 33","fileType":239,"fileUID":"v35","fullName":"a\/b 36","fullPath":"v37","genre":"v38","mediaType":"a\/b 39","placeType":"v40","streamDisplayType":"v41"}})")},
        };
    }
};

QTEST_GUILESS_MAIN(TestContracts)
#include "tst_Contracts.moc"
