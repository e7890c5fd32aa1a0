#include "tests/helpers/ContractTableTest.h"

#include "types/LivingItems/ControllerStatus.h"
#include "types/LivingItems/DownloadingItem.h"

#include <QTest>

using namespace Corvane;

// Controller status and download history.
class TestContracts : public Tests::ContractTableTest {
    Q_OBJECT

    QList<Tests::ContractRow> rows() const override
    {
        return {
            {QStringLiteral("ControllerStatus"), Tests::contractCase<Types::LivingItems::ControllerStatus>(),
                QByteArrayLiteral(R"({"AdditionalId":"","ControllerId":"","ControllerRevision":0,"ControllerStateIndex":0,"ControllerStateText":"","ControllerType":0,"DownloaderStateIndex":400,"DownloaderStateProgress":0,"DownloaderStateText":"","MediaType":0,"PlayerStateIndex":200,"PlayerStateText":"","RecorderStateIndex":300,"RecorderStateText":""})"),
                QByteArrayLiteral(R"({"AdditionalId":"v1","ControllerId":"v2","ControllerRevision":22,"ControllerStateIndex":103,"ControllerStateText":"v5","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":-57,"DownloaderStateText":"a\/b 9","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"a\/b 12","RecorderStateIndex":305,"RecorderStateText":"v14"})")},
            {QStringLiteral("DownloadingItem"), Tests::contractCase<Types::LivingItems::DownloadingItem>(),
                QByteArrayLiteral(R"({"DownloadGuid":null,"EpisodeCover":null,"EpisodeDownloadingName":null,"EpisodeMediaType":null,"EpisodeOriginName":null,"EpisodePubDate":null,"EpisodeUid":null,"EpisodeUrl":null,"PodcastOriginName":null})"),
                QByteArrayLiteral(R"({"DownloadGuid":"v1","EpisodeCover":"v2","EpisodeDownloadingName":"a\/b 3","EpisodeMediaType":"v4","EpisodeOriginName":"v5","EpisodePubDate":"a\/b 6","EpisodeUid":"v7","EpisodeUrl":"v8","PodcastOriginName":"a\/b 9"})")},
        };
    }
};

QTEST_GUILESS_MAIN(TestContracts)
#include "tst_Contracts.moc"
