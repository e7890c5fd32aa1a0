#include "tests/support/HttpTestServer.h"

#include <QProcess>
#include <QtTest>

using namespace Corvane::Tests;

// Unloading is only observable from a process that has not loaded the component for good,
// so a child process does the loading and unloading.
class TestUnloading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unloadAfterLastReleaseIsSafe_data()
    {
        QTest::addColumn<int>("bodyDelayMs");
        QTest::addColumn<int>("rounds");
        QTest::newRow("answer at once") << 0 << 80;
        QTest::newRow("late body") << 20 << 40;
    }

    void unloadAfterLastReleaseIsSafe()
    {
        QFETCH(int, bodyDelayMs);
        QFETCH(int, rounds);
        HttpTestServer server;
        QVERIFY(server.start());
        HttpTestRoute route;
        route.body = R"({"stations":[1,2,3]})";
        route.bodyDelayMs = bodyDelayMs;
        server.setRoute("/stations", route);

        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        // The closes of the last answer's streams may still be queued on the HTTP library's pool
        // when the loop ends and the process with it; only a crash counts here.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        client.setProcessEnvironment(environment);
        client.start(QStringLiteral(RESTOVA_UNLOAD_LOOP_PATH),
                     {QStringLiteral(RESTOVA_LIBRARY_PATH), server.url("/stations"), QString::number(rounds)});
        QVERIFY(client.waitForFinished(300000));
        const QByteArray errors = client.readAllStandardError();
        QVERIFY2(client.exitStatus() == QProcess::NormalExit, errors.constData());
        QVERIFY2(client.exitCode() == 0, errors.constData());
        QCOMPARE(server.requests().size(), rounds);
    }
};

QTEST_GUILESS_MAIN(TestUnloading)
#include "tst_Unloading.moc"
