/*
 * Feeds environment variables to the option reader and checks where their values land in the HTTP
 * and XMPP service options. A data row sets or clears three variables, calls servicesOptions() and
 * compares the result with the row's expected columns, then with default-built options for fields
 * that have to stay put. The variables belong to the whole process, so they are removed again
 * after each row.
 */
#include "tests/helpers/TestMain.h"
#include "views/app/TestPeerSwitches.h"

#include <QTest>

using Corvane::Views::TestPeerSwitches;

class TestTestPeerSwitches : public QObject {
    Q_OBJECT

private:
    // A null value removes the variable, so the rows write QString() for a switch that is not set.
    static void setSwitch(const char* name, const QString& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }

private Q_SLOTS:
    void cleanup()
    {
        // Qt Test runs this after a failed row too, so an early return from QCOMPARE cannot leak
        // variables into the next one.
        qunsetenv("CORVANE_TEST_CA_FILE");
        qunsetenv("CORVANE_TEST_RESOLVE");
        qunsetenv("CORVANE_TEST_XMPP_SERVER");
    }

    void switchesReachTheirServices_data()
    {
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<QString>("resolve");
        QTest::addColumn<QString>("xmpp");
        QTest::addColumn<QStringList>("resolveOverrides");
        QTest::addColumn<QString>("xmppAddress");
        QTest::addColumn<int>("xmppPort");

        QTest::newRow("none set: the app's own defaults") << QString() << QString() << QString() << QStringList()
                                                            << QString() << 5222;
        QTest::newRow("each set reaches its service")
            << "/tmp/ca.pem" << "api.example.com:4443:127.0.0.1,geo.example.com:8080:127.0.0.1" << "127.0.0.1:5999"
            << QStringList{"api.example.com:4443:127.0.0.1", "geo.example.com:8080:127.0.0.1"} << "127.0.0.1" << 5999;
        // Splitting at the commas gives four parts, three of them empty, and one override remains.
        QTest::newRow("empty names are skipped") << QString() << ",api.example.com:4443:127.0.0.1,," << QString()
                                                 << QStringList{"api.example.com:4443:127.0.0.1"} << QString() << 5222;
        // Cutting at the first colon would leave an empty address; the last one gives "::1" and
        // 5999.
        QTest::newRow("the port follows the last colon") << QString() << QString() << "::1:5999" << QStringList()
                                                         << "::1" << 5999;
        QTest::newRow("an address without a port is ignored")
            << QString() << QString() << "xmpp.example.com" << QStringList() << QString() << 5222;
        // A bad port discards the whole value, so the address stays empty as well and the port
        // stays 5222.
        QTest::newRow("a port that does not read is ignored")
            << QString() << QString() << "127.0.0.1:five" << QStringList() << QString() << 5222;
        QTest::newRow("port zero is ignored") << QString() << QString() << "127.0.0.1:0" << QStringList() << QString()
                                              << 5222;
    }

    void switchesReachTheirServices()
    {
        QFETCH(QString, caFile);
        QFETCH(QString, resolve);
        QFETCH(QString, xmpp);
        QFETCH(QStringList, resolveOverrides);
        QFETCH(QString, xmppAddress);
        QFETCH(int, xmppPort);
        setSwitch("CORVANE_TEST_CA_FILE", caFile);
        setSwitch("CORVANE_TEST_RESOLVE", resolve);
        setSwitch("CORVANE_TEST_XMPP_SERVER", xmpp);

        const auto options = TestPeerSwitches::servicesOptions();
        QCOMPARE(options.http.caFile, caFile.isNull() ? QString() : caFile);
        // One CA variable serves both services.
        QCOMPARE(options.xmpp.caFile, options.http.caFile);
        QCOMPARE(options.http.resolveOverrides, resolveOverrides);
        QCOMPARE(options.xmpp.serverAddress, xmppAddress);
        QCOMPARE(int(options.xmpp.port), xmppPort);
        // Nothing else of the services moves with the switches.
        const Corvane::Api::AppServices::Options defaults;
        QCOMPARE(options.http.connectTimeoutMs, defaults.http.connectTimeoutMs);
        QCOMPARE(options.xmpp.allowUnencrypted, defaults.xmpp.allowUnencrypted);
        QCOMPARE(options.xmpp.jid, QString());
    }
};

CORVANE_TEST_MAIN(TestTestPeerSwitches)
#include "tst_TestPeerSwitches.moc"
