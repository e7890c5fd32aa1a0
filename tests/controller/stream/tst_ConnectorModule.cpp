/*
 * Checks ConnectorModule from the request text it builds up to whole connection attempts against
 * scripted servers on the local machine. The first tests call BuildIcyRequest and ParseIcyHeader
 * directly, with one table row per case. The others run Connect through Fixture, which joins a
 * connector to a RecordingReports, and then compare the result, the connector's status, the
 * reports made and what the servers received. A server has to be started before its URL is used,
 * because redirect scripts and mirror lists contain that URL.
 */
#include "controller/stream/ConnectorModule.h"
#include "tests/controller/stream/RecordingReports.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/ScriptedStreamServer.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;
using Corvane::Common::ConnectorState;
using Corvane::Controller::Stream::ConnectorModule;
using Corvane::Controller::Stream::StreamFailure;
using Corvane::Tests::RecordingReports;
using Corvane::Tests::ScriptedStreamServer;
using Server = ScriptedStreamServer;

// Lets the enum be a test table column, which stores its values in QVariant. It stands outside the
// unnamed namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(StreamFailure)

namespace {

// An answer the connector accepts: 200 in the status line and an icy-metaint of 8192, well inside
// the accepted range of 64 to 1048576.
const QByteArray GoodHeader = Server::header("ICY 200 OK",
                                             {"icy-name: Test", "icy-metaint: 8192", "content-type: audio/mpeg"});

// Short limits, so that a mirror that never completes its header costs a test well under the
// default of three seconds.
ConnectorModule::Timeouts shortTimeouts() { return {1000ms, 400ms}; }

// Port 0 lets the system choose a free port. The probe closes when the function returns, so a
// connection to that number is refused as long as no other program takes the port in between.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

struct Fixture {
    // Declared before the connector because members are initialised in this order and the
    // connector's constructor is handed this object.
    std::shared_ptr<RecordingReports> reports = std::make_shared<RecordingReports>();
    std::unique_ptr<ConnectorModule> connector;

    explicit Fixture(ConnectorModule::Timeouts timeouts = shortTimeouts())
        : connector(std::make_unique<ConnectorModule>(QStringLiteral("session"), QStringLiteral("server.example"),
                                                      QStringLiteral("stream-7"), reports, timeouts))
    {
    }

    // Sets the mirror list first, since Connect asks the reports for it, then runs the event loop
    // until the attempt is over. The result is empty when no mirror could be used.
    std::optional<ConnectorModule::ConnectionResult> connect(const QStringList& mirrors)
    {
        reports->setMirrors(mirrors, QStringLiteral("Radio Name"));
        return QCoro::waitFor(connector->Connect());
    }

    QStringList failedMirrors() const
    {
        QStringList urls;
        // Index 3 is the mirror URL, after server, session and stream. The list keeps the order in
        // which the failures were reported.
        for (const auto& call : reports->calls(QStringLiteral("ConnectionFailed")))
            urls.append(call.arguments.at(3));
        return urls;
    }
};

} // namespace

class TestConnectorModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buildsTheIcyRequest_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("requestLine");
        QTest::addColumn<QByteArray>("hostLine");

        QTest::newRow("path and query") << "http://radio.example:8000/live/stream.mp3?id=4"
                                        << QByteArray("GET /live/stream.mp3?id=4 HTTP/1.0")
                                        << QByteArray("Host: radio.example:8000");
        QTest::newRow("default port written") << "http://radio.example/stream" << QByteArray("GET /stream HTTP/1.0")
                                              << QByteArray("Host: radio.example:80");
        QTest::newRow("no path") << "http://10.0.0.1:8080" << QByteArray("GET / HTTP/1.0")
                                 << QByteArray("Host: 10.0.0.1:8080");
        QTest::newRow("root") << "http://radio.example:81/" << QByteArray("GET / HTTP/1.0")
                              << QByteArray("Host: radio.example:81");
    }

    void buildsTheIcyRequest()
    {
        QFETCH(QString, url);
        QFETCH(QByteArray, requestLine);
        QFETCH(QByteArray, hostLine);
        // Compares the whole request byte for byte, so the order of the header lines and the
        // closing blank line are part of what is fixed here.
        QCOMPARE(
            ConnectorModule::BuildIcyRequest(QUrl(url)),
            requestLine + "\r\n" + hostLine
                + "\r\nUser-Agent: WinampMPEG/5.50\r\nIcy-MetaData: 1\r\nAccept: */*\r\nContent-Type: charset=UTF-8\r\n"
                  "Connection: close\r\n\r\n");
    }

    // "first" is the expected status and "second" the expected redirect target. Rows that end in a
    // failure expect both to be empty, with the reason in "why".
    void parsesTheAnswerHeader_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<StreamFailure>("why");

        QTest::newRow("ICY 200") << GoodHeader << "200"
                                 << "" << StreamFailure::None;
        QTest::newRow("HTTP 200, names in upper case")
            << Server::header("HTTP/1.0 200 OK", {"ICY-METAINT: 16000"}) << "200"
            << "" << StreamFailure::None;
        QTest::newRow("metaint missing") << Server::header("ICY 200 OK", {"icy-br: 128"}) << ""
                                         << "" << StreamFailure::MetaintMissing;
        QTest::newRow("metaint 0") << Server::header("ICY 200 OK", {"icy-metaint: 0"}) << ""
                                   << "" << StreamFailure::MetaintInvalid;
        // The lower limit is tested from both sides: 63 is refused and 64 accepted. The rows below
        // do the same at the top, with 1048576 accepted and 1048577 refused.
        QTest::newRow("metaint below 64") << Server::header("ICY 200 OK", {"icy-metaint: 63"}) << ""
                                          << "" << StreamFailure::MetaintInvalid;
        QTest::newRow("metaint 64") << Server::header("ICY 200 OK", {"icy-metaint: 64"}) << "200"
                                    << "" << StreamFailure::None;
        QTest::newRow("metaint 1 MiB") << Server::header("ICY 200 OK", {"icy-metaint: 1048576"}) << "200"
                                       << "" << StreamFailure::None;
        QTest::newRow("metaint huge") << Server::header("ICY 200 OK", {"icy-metaint: 1048577"}) << ""
                                      << "" << StreamFailure::MetaintInvalid;
        QTest::newRow("metaint negative") << Server::header("ICY 200 OK", {"icy-metaint: -8192"}) << ""
                                          << "" << StreamFailure::MetaintInvalid;
        // The value has to be a number as a whole; reading only the leading digits would wrongly
        // accept this one as 8192.
        QTest::newRow("metaint not a number") << Server::header("ICY 200 OK", {"icy-metaint: 8192abc"}) << ""
                                              << "" << StreamFailure::MetaintInvalid;
        // 4294967296 is two to the power of 32, one more than an unsigned 32 bit number can hold.
        // It has to be reported as invalid like other values out of range.
        QTest::newRow("metaint beyond 32 bits") << Server::header("ICY 200 OK", {"icy-metaint: 4294967296"}) << ""
                                                << "" << StreamFailure::MetaintInvalid;
        // A header line that is present but has no value counts as invalid, not as missing.
        QTest::newRow("metaint empty") << Server::header("ICY 200 OK", {"icy-metaint:"}) << ""
                                       << "" << StreamFailure::MetaintInvalid;
        // The 200 stands only in the station name. Searching the whole header for it would take
        // this 404 answer for a good one, all the more since its metaint is valid.
        QTest::newRow("200 outside the status line")
            << Server::header("ICY 404 Not Found", {"icy-name: Top 200 Hits", "icy-metaint: 8192"}) << ""
            << "" << StreamFailure::BadStatus;
        // 301 and 302 both come back as the one status "30X", with the target in mirrorUrl. A
        // redirect needs no icy-metaint.
        QTest::newRow("302 with Location")
            << Server::header("HTTP/1.0 302 Found", {"Location: http://b.example:8000/s"}) << "30X"
            << "http://b.example:8000/s" << StreamFailure::None;
        // The header name is matched without regard to case, and the blanks around the URL, two
        // before and one after, are removed.
        QTest::newRow("301, location in lower case")
            << Server::header("HTTP/1.1 301 Moved", {"location:  http://b.example/s "}) << "30X"
            << "http://b.example/s" << StreamFailure::None;
        // When the location contains link=, the target is the text behind it with the blank
        // trimmed, not the portal's own address.
        QTest::newRow("link= in the location") << Server::header(
            "HTTP/1.0 302 Found", {"Location: http://portal.example/go?link= http://c.example:9000/m"})
                                               << "30X"
                                               << "http://c.example:9000/m" << StreamFailure::None;
        // The valid metaint does not turn this into a usable stream: a redirect status without a
        // target is a failure of its own kind.
        QTest::newRow("302 without Location") << Server::header("HTTP/1.0 302 Found", {"icy-metaint: 8192"}) << ""
                                              << "" << StreamFailure::RedirectWithoutLocation;
        QTest::newRow("empty") << QByteArray() << ""
                               << "" << StreamFailure::NoAnswerHeader;
    }

    void parsesTheAnswerHeader()
    {
        QFETCH(QByteArray, header);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(StreamFailure, why);
        // Starts with a value that no row expects, so the parser has to write the reason itself,
        // including None on success.
        StreamFailure failure = StreamFailure::StreamFailed;
        const ConnectorModule::ConnectionResult answer = ConnectorModule::ParseIcyHeader(header, &failure);
        QCOMPARE(answer.status, first);
        QCOMPARE(answer.mirrorUrl, second);
        // The header text is handed back only with status 200; redirects and failures leave it
        // empty. The name stays empty too, because it comes from the mirror list and is not read
        // from icy-name.
        QCOMPARE(answer.header, first == QLatin1String("200") ? QString::fromLatin1(header) : QString(""));
        QCOMPARE(answer.name, QString(""));
        QCOMPARE(failure, why);
    }

    // Four mirrors cover the walk through the list: the first refuses the connection, the second
    // answers 401, the third is good and the fourth must not be contacted once the third has
    // worked.
    void triesMirrorsInOrderAndReportsTheFailedOnes()
    {
        Server bad;
        bad.setScript(
            {Server::awaitRequest(), Server::send(Server::header("ICY 401 Unauthorized", {})), Server::close()});
        Server good;
        good.setScript({Server::awaitRequest(), Server::send(GoodHeader), Server::hold()});
        Server later;
        later.setScript({Server::awaitRequest(), Server::send(GoodHeader), Server::hold()});
        QVERIFY(bad.start() && good.start() && later.start());
        const QString refused = QStringLiteral("http://127.0.0.1:%1/s").arg(closedPort());
        const QString goodUrl = good.url(QStringLiteral("/live?x=1"));

        Fixture fixture;
        const auto result = fixture.connect({refused, bad.url(), goodUrl, later.url()});
        QVERIFY(result);
        QCOMPARE(result->status, QStringLiteral("200"));
        QCOMPARE(result->mirrorUrl, goodUrl);
        QCOMPARE(result->header, QString::fromLatin1(GoodHeader));
        QCOMPARE(result->name, QStringLiteral("Radio Name"));
        QCOMPARE(fixture.connector->Status(), ConnectorState::CONNECTED);
        QCOMPARE(good.requests().value(0), ConnectorModule::BuildIcyRequest(QUrl(goodUrl)));
        QCOMPARE(later.connectionCount(), 0);
        // Polled because the failure reports may still be under way when Connect has returned. The
        // refused mirror and the one with the bad status are both reported, in list order.
        QTRY_COMPARE(fixture.failedMirrors(), (QStringList{refused, bad.url()}));
        const auto failed = fixture.reports->calls(QStringLiteral("ConnectionFailed")).at(0).arguments;
        QCOMPARE(failed, (QStringList{"server.example", "session", "stream-7", refused, ""}));
        const auto asked = fixture.reports->calls(QStringLiteral("GetStreamMirrors")).at(0).arguments;
        QCOMPARE(asked, (QStringList{"session", "server.example", "stream-7"}));
    }

    // Bytes that arrive together with the header belong to the audio. If the connector dropped
    // what it had read past the blank line, the metadata interval would be counted from the wrong
    // place.
    void leavesTheAudioAfterTheHeaderUnread()
    {
        QByteArray audio(20000, '\0');
        // The pattern repeats every 251 bytes, a prime, so a loss of 256 or 1024 bytes shows up as
        // a mismatch: byte 0 holds 0, while byte 256 holds 5.
        for (int i = 0; i < audio.size(); ++i)
            audio[i] = char(i % 251);
        Server server;
        // Header and audio go out in a single send, so the end of the header can fall in the
        // middle of what the connector receives.
        server.setScript({Server::awaitRequest(), Server::send(GoodHeader + audio), Server::hold()});
        QVERIFY(server.start());
        Fixture fixture;
        QVERIFY(fixture.connect({server.url()}));
        QByteArray read(audio.size(), '\0');
        QVERIFY(fixture.connector->StreamReader()->readExactly(read.data(), read.size(), 3000ms));
        QCOMPARE(read, audio);
    }

    void followsOneRedirect_data()
    {
        QTest::addColumn<QByteArray>("locationPrefix");
        QTest::newRow("Location") << QByteArray("Location: ");
        QTest::newRow("link=") << QByteArray("Location: http://portal.example/?link=");
    }

    void followsOneRedirect()
    {
        QFETCH(QByteArray, locationPrefix);
        Server target;
        // The target is started before the listed server gets its script, since that script has to
        // contain the target's URL with its port.
        target.setScript({Server::awaitRequest(), Server::send(GoodHeader), Server::hold()});
        QVERIFY(target.start());
        Server listed;
        listed.setScript(
            {Server::awaitRequest(),
             Server::send(Server::header("HTTP/1.0 302 Found",
                                         {locationPrefix + target.url(QStringLiteral("/moved")).toLatin1()})),
             Server::close()});
        QVERIFY(listed.start());
        Fixture fixture;
        const auto result = fixture.connect({listed.url()});
        QVERIFY(result);
        // The result names the mirror from the list, not the address it redirected to. The request
        // seen by the target, checked next, proves that the redirect was really followed.
        QCOMPARE(result->mirrorUrl, listed.url());
        QVERIFY(target.requests().value(0).startsWith("GET /moved HTTP/1.0\r\n"));
        QCOMPARE(fixture.reports->count(QStringLiteral("ConnectionFailed")), 0);
    }

    // The first server redirects to the second, which redirects to the third. The connector has to
    // give up at the second redirect, so the third sees no connection, although it would have
    // given a good answer. This also keeps mirrors that point at each other from causing an
    // endless loop.
    void aSecondRedirectIsNotFollowed()
    {
        Server third;
        third.setScript({Server::awaitRequest(), Server::send(GoodHeader), Server::hold()});
        Server second;
        Server first;
        // All three are started before the scripts of the first two are set, because each of those
        // scripts contains the URL of the next server.
        QVERIFY(third.start() && second.start() && first.start());
        second.setScript({Server::awaitRequest(),
                          Server::send(Server::header("HTTP/1.0 302 Found", {"Location: " + third.url().toLatin1()})),
                          Server::close()});
        first.setScript({Server::awaitRequest(),
                         Server::send(Server::header("HTTP/1.0 302 Found", {"Location: " + second.url().toLatin1()})),
                         Server::close()});
        Fixture fixture;
        QVERIFY(!fixture.connect({first.url()}));
        QCOMPARE(third.connectionCount(), 0);
        QCOMPARE(fixture.connector->Status(), ConnectorState::NOTCONNECTED);
        // A redirect whose target fails costs the mirror without a report.
        QCOMPARE(fixture.reports->count(QStringLiteral("ConnectionFailed")), 0);
    }

    // Three ways to miss the blank line that ends a header: the server goes silent, it sends
    // header lines without end, or it closes in the middle of a line. The second keeps data
    // flowing, so a limit on silence alone would not stop it.
    void failsAMirrorWhoseHeaderNeverEndsOrRunsTooLong_data()
    {
        QTest::addColumn<ScriptedStreamServer::Script>("script");
        QTest::newRow("never ends") << Server::Script{
            Server::awaitRequest(), Server::send("ICY 200 OK\r\nicy-metaint: 8192\r\n"), Server::hold()};
        QTest::newRow("too long") << Server::Script{Server::awaitRequest(), Server::send("ICY 200 OK\r\n"),
                                                    Server::repeat("icy-x: aaaaaaaa\r\n")};
        QTest::newRow("closed inside") << Server::Script{Server::awaitRequest(), Server::send("ICY 200 OK\r\nicy-me"),
                                                         Server::close()};
    }

    void failsAMirrorWhoseHeaderNeverEndsOrRunsTooLong()
    {
        QFETCH(ScriptedStreamServer::Script, script);
        Server server;
        server.setScript(script);
        QVERIFY(server.start());
        Fixture fixture;
        QVERIFY(!fixture.connect({server.url()}));
        // All three rows give the same reason, and unlike a failed redirect target, the mirror is
        // reported.
        QCOMPARE(fixture.connector->LastFailure(), StreamFailure::NoAnswerHeader);
        QTRY_COMPARE(fixture.failedMirrors(), QStringList{server.url()});
    }

    void headerTimeOutIsThreeSecondsByDefault()
    {
        Server server;
        server.setScript({Server::awaitRequest(), Server::send("ICY 200 OK\r\n"), Server::hold()});
        QVERIFY(server.start());
        // Default timeouts instead of the short ones, because the defaults are what is measured
        // here.
        Fixture fixture{ConnectorModule::Timeouts()};
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!fixture.connect({server.url()}));
        // The lower bound leaves 100 ms for timer inaccuracy. The upper bound leaves room for a
        // slow machine, but stays below two full timeouts of three seconds.
        QVERIFY2(clock.elapsed() >= 2900 && clock.elapsed() < 6000, qPrintable(QString::number(clock.elapsed())));
    }

    void noMirrorsMeansNoConnectionAndNoReport_data()
    {
        QTest::addColumn<bool>("listGiven");
        QTest::newRow("empty list") << true;
        QTest::newRow("no answer") << false;
    }

    void noMirrorsMeansNoConnectionAndNoReport()
    {
        QFETCH(bool, listGiven);
        Fixture fixture;
        // Without this call the reports answer with a null pointer, which stands for a request
        // without an answer. Both cases have to end as NoMirrors.
        if (listGiven)
            fixture.reports->setMirrors({});
        // Calls Connect directly, because Fixture::connect would set a mirror list and so remove
        // the case without an answer.
        QVERIFY(!QCoro::waitFor(fixture.connector->Connect()));
        QCOMPARE(fixture.connector->Status(), ConnectorState::NOTCONNECTED);
        QCOMPARE(fixture.connector->LastFailure(), StreamFailure::NoMirrors);
        QCOMPARE(fixture.reports->count(QStringLiteral("ConnectionFailed")), 0);
    }

    void disconnectClosesTheConnectionAndMayRepeat()
    {
        Server server;
        server.setScript({Server::awaitRequest(), Server::send(GoodHeader), Server::hold()});
        QVERIFY(server.start());
        Fixture fixture;
        QVERIFY(fixture.connect({server.url()}));
        // Holds on to the stream so that it can still be asked after Disconnect, when the
        // connector no longer gives one out.
        const auto stream = fixture.connector->StreamReader();
        QVERIFY(stream->isConnected());
        QCoro::waitFor(fixture.connector->Disconnect());
        QCOMPARE(fixture.connector->Status(), ConnectorState::DISCONNECTED);
        QVERIFY(!stream->isConnected());
        QVERIFY(!fixture.connector->StreamReader());
        // A second Disconnect finds no stream any more; it has to finish normally and leave the
        // status as it is.
        QCoro::waitFor(fixture.connector->Disconnect());
        QCOMPARE(fixture.connector->Status(), ConnectorState::DISCONNECTED);
    }

    void disconnectWhileConnectingCutsTheAttemptShort()
    {
        Server server;
        server.setScript({Server::awaitRequest(), Server::send("ICY 200 OK\r\n"), Server::hold()});
        Server next;
        next.setScript({Server::awaitRequest(), Server::send(GoodHeader), Server::hold()});
        QVERIFY(server.start() && next.start());
        // The header limit of 20 seconds lies far above the 10 seconds checked below, so finishing
        // in time shows that Disconnect ended the wait and not the timeout.
        Fixture fixture{ConnectorModule::Timeouts{3000ms, 20000ms}};
        fixture.reports->setMirrors({server.url(), next.url()});
        QElapsedTimer clock;
        clock.start();
        // The task begins to run at the call and is kept without being awaited, so that Disconnect
        // can be called while the attempt is still open.
        auto connecting = fixture.connector->Connect();
        QVERIFY(server.waitForConnections(1, 5000));
        // Once the request has arrived, the connector is past connecting and is waiting for the
        // rest of the header, which is the moment this test wants to interrupt.
        QTRY_COMPARE(server.requests().size(), 1);
        QCoro::waitFor(fixture.connector->Disconnect());
        QVERIFY(!QCoro::waitFor(std::move(connecting)));
        QVERIFY(clock.elapsed() < 10000);
        // After a Disconnect the connector must not go on to the next mirror, even though that one
        // would answer well.
        QCOMPARE(next.connectionCount(), 0);
        // The status stays DISCONNECTED; the interrupted attempt must not overwrite it with
        // NOTCONNECTED when it ends. Nor is the mirror reported as failed, since it was the caller
        // who ended the attempt.
        QCOMPARE(fixture.connector->Status(), ConnectorState::DISCONNECTED);
        QCOMPARE(fixture.reports->count(QStringLiteral("ConnectionFailed")), 0);
    }
};

CORVANE_TEST_MAIN(TestConnectorModule)
#include "tst_ConnectorModule.moc"
