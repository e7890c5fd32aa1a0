#include "tests/types/ContractTesting.h"

#include "types/LivingItems/ControllerStatus.h"
#include "types/LivingItems/DownloadingItem.h"

#include <QtTest>

using namespace Corvane;
using Corvane::Tests::ContractCase;

namespace {

const QHash<QString, ContractCase>& contracts()
{
    static const QHash<QString, ContractCase> cases = {
        {QStringLiteral("ControllerStatus"), Tests::contractCase<Types::LivingItems::ControllerStatus>()},
        {QStringLiteral("DownloadingItem"), Tests::contractCase<Types::LivingItems::DownloadingItem>()},
    };
    return cases;
}

} // namespace

// Controller status and download history.
class tst_Contracts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Tests::useUtcAsLocalTime(); }

    // A default-constructed record, and one read from {}, write byte for byte this.
    void golden_data()
    {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("ControllerStatus") << QStringLiteral("ControllerStatus")
                                << QByteArrayLiteral(R"({"AdditionalId":"","ControllerId":"","ControllerRevision":0,"ControllerStateIndex":0,"ControllerStateText":"","ControllerType":0,"DownloaderStateIndex":400,"DownloaderStateProgress":0,"DownloaderStateText":"","MediaType":0,"PlayerStateIndex":200,"PlayerStateText":"","RecorderStateIndex":300,"RecorderStateText":""})");
        QTest::newRow("DownloadingItem") << QStringLiteral("DownloadingItem")
                                << QByteArrayLiteral(R"({"DownloadGuid":null,"EpisodeCover":null,"EpisodeDownloadingName":null,"EpisodeMediaType":null,"EpisodeOriginName":null,"EpisodePubDate":null,"EpisodeUid":null,"EpisodeUrl":null,"PodcastOriginName":null})");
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
        QTest::newRow("ControllerStatus") << QStringLiteral("ControllerStatus")
                                << QByteArrayLiteral(R"({"AdditionalId":"v1","ControllerId":"v2","ControllerRevision":22,"ControllerStateIndex":103,"ControllerStateText":"v5","ControllerType":1,"DownloaderStateIndex":401,"DownloaderStateProgress":-57,"DownloaderStateText":"a\/b 9","MediaType":2,"PlayerStateIndex":203,"PlayerStateText":"a\/b 12","RecorderStateIndex":305,"RecorderStateText":"v14"})");
        QTest::newRow("DownloadingItem") << QStringLiteral("DownloadingItem")
                                << QByteArrayLiteral(R"({"DownloadGuid":"v1","EpisodeCover":"v2","EpisodeDownloadingName":"a\/b 3","EpisodeMediaType":"v4","EpisodeOriginName":"v5","EpisodePubDate":"a\/b 6","EpisodeUid":"v7","EpisodeUrl":"v8","PodcastOriginName":"a\/b 9"})");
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
