/*
 * Checks the discovered servers answer, above all the optional server list, which can be missing,
 * empty, null or filled. The table slot keeps these cases apart, since a default list with one
 * empty entry is there before reading starts.
 */
#include "tests/helpers/TestMain.h"
#include "tests/types/RecordChecks.h"
#include "types/Session/DiscoveredServersModel.h"

using namespace Corvane::Types::Json;
using Corvane::Types::Session::DiscoveredServersModel;

class TestDiscoveredServersModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultIsWrittenWhole()
    {
        // The default list is not empty: it holds one empty string, written as [""].
        QCOMPARE(serialize(DiscoveredServersModel()).value(), QByteArray("{\"isServersReal\":true,\"server\":[\"\"]}"));
    }

    void roundTrip()
    {
        DiscoveredServersModel servers;
        servers.isServersReal = false;
        servers.server = QStringList{QStringLiteral("api1.example.org"), QStringLiteral("api2.example.org")};
        Corvane::Tests::checkRoundTrip(servers);
    }

    void serverList_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QStringList>("servers");
        QTest::newRow("absent keeps the default entry") << QByteArray("{}") << true << QStringList{QStringLiteral("")};
        // The default entry must go when a list arrives: the result is h1 and h2, not "", h1 and
        // h2.
        QTest::newRow("replaced, not appended") << QByteArray("{\"server\":[\"h1\",\"h2\"]}") << true
                                                << QStringList{QStringLiteral("h1"), QStringLiteral("h2")};
        QTest::newRow("empty") << QByteArray("{\"server\":[]}") << true << QStringList{};
        // Null clears the optional itself, unlike [], which leaves a present list with no entries.
        QTest::newRow("null") << QByteArray("{\"server\":null}") << false << QStringList{};
    }

    void serverList()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, present);
        QFETCH(QStringList, servers);
        const auto read = deserialize<DiscoveredServersModel>(json);
        QVERIFY(read.ok());
        QCOMPARE(read.value()->server.has_value(), present);
        // Reading through an optional without a value is undefined, so the list is compared only
        // when one is expected.
        if (present)
            QCOMPARE(*read.value()->server, servers);
        // No row mentions this member, so it must keep its default of true.
        QVERIFY(read.value()->isServersReal);
    }
};

CORVANE_TEST_MAIN(TestDiscoveredServersModel)
#include "tst_DiscoveredServersModel.moc"
