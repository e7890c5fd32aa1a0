/*
 * Calls the stream reports one by one against a fake server and compares path, body and answer
 * with exact expected text. A table gives each report's name and arguments, call() turns that name
 * into the matching method, and a fallback answer set once serves all of the report rows. The
 * clock is fixed, so the timestamp in the connection report is a known number. Mirror lists are
 * read separately, with answers of their own, and a last case freezes the lane to show what
 * callers get when nothing is sent.
 */
#include "api/requests/Connector.h"
#include "api/services/AppServices.h"
#include "api/stream/StreamRequests.h"
#include "platform/core/Clock.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <optional>

using namespace Corvane;
using Api::BroadcastStream::StreamRequests;
using Api::Requests::Connector;
using Tests::FakeCatalogueServer;
using Tests::HttpTestRoute;

static const QString g_home = Corvane::Tests::useTemporaryHome();

class TestStreamRequests : public QObject {
    Q_OBJECT

    std::optional<Api::AppServices> m_services;
    FakeCatalogueServer m_server;
    // 15 November 2017, 15:04:05 UTC is 1510758245 in seconds since 1970, the timestamp the
    // ConnectionSucceeded rows expect. Changing one means changing the other.
    Platform::FixedClock m_clock{QDateTime(QDate(2017, 11, 15), QTime(15, 4, 5), Qt::UTC)};
    const StreamRequests m_requests{};

    QString server() const { return m_server.host(); }

    // Maps a row to a method. The meaning of a and b depends on the report: for
    // ConnectionSucceeded they are mirror URL and header, for ConnectionEnded mirror URL and
    // reason, for the track cuts song id and quality. The parameters are taken by value, so the
    // coroutine frame keeps its own copies while the call is suspended.
    QCoro::Task<QString> call(QString op, QString a, QString b, qint32 level)
    {
        const QString sid = QStringLiteral("sess-42");
        const QString id = QStringLiteral("abc123");
        if (op == u"ConnectionSucceeded")
            co_return co_await m_requests.ConnectionSucceeded(server(), sid, id, a, QString(), b);
        if (op == u"ConnectionFailed")
            co_return co_await m_requests.ConnectionFailed(server(), sid, id, a, b);
        if (op == u"ConnectionEnded")
            co_return co_await m_requests.ConnectionEnded(server(), sid, id, a, b);
        if (op == u"TagsChanged")
            co_return co_await m_requests.TagsChanged(server(), sid, id, a, QStringLiteral("AAEC"), QStringLiteral("0"),
                                                      QStringLiteral("12345"), QStringLiteral("99"));
        if (op == u"TrackCutBegin")
            co_return co_await m_requests.TrackCutBegin(server(), sid, id, a, level, b, QStringLiteral("AAEC"),
                                                        QStringLiteral("0"), QStringLiteral("12345"),
                                                        QStringLiteral("99"));
        if (op == u"TrackCutEnd")
            co_return co_await m_requests.TrackCutEnd(server(), sid, id, a, level, b, QStringLiteral("AAEC"),
                                                      QStringLiteral("0"), QStringLiteral("12345"),
                                                      QStringLiteral("99"));
        // Splitting an empty string gives a list with one empty entry, which would be sent as
        // [""]. The check turns it into an empty list, so the row without streams can expect [].
        QStringList ids = a.isEmpty() ? QStringList() : a.split(u',');
        // Reached for any other name, so a misspelt report in a row ends up here and fails on its
        // path. Note the order: this method takes the session id before the server, the reports
        // above the other way round.
        co_return co_await m_requests.UpdateStreamState(sid, server(), ids);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        Tests::useCatalogue({&m_server});
        // reports() sets no route and depends on this fallback still being in place after init has
        // called clearAnswers.
        m_server.setFallback([] {
            HttpTestRoute ok;
            ok.body = FakeCatalogueServer::fixture(QStringLiteral("report.json"));
            return ok;
        }());
    }

    // Each case has services of its own: an open gate, an online probe and this clock.
    void init()
    {
        m_services.emplace(Tests::catalogueServices());
        Connector::SetInternetProbe([] { return true; });
        Platform::Clock::setCurrent(&m_clock);
        // Later checks want exactly one recorded request, so those of the previous row have to go.
        m_server.clearRequests();
        m_server.clearAnswers();
    }

    void cleanup() { m_services.reset(); }

    // Each row gives the call's arguments, then the path and the literal body. Bodies are compared
    // byte by byte, so key order, escaping and the choice between string and number all count.
    void reports_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");

        const QString stream = QStringLiteral("/3.0/sess-42/broadcaststream/abc123/");
        // Shared by the tag and track-cut rows, and built from the constants in call(). Offset,
        // byte count and timestamp are strings here, unlike the bare number used for the silence
        // level.
        const QByteArray position =
            R"({"characteristicSequence":"AAEC","sequenceOffset":"0","bytecount":"12345","timestamp":"99"})";
        // The slashes of the mirror URL are expected in the escaped form \/, and the header and
        // target stay in the body as empty strings.
        QTest::newRow("connected, no header")
            << "ConnectionSucceeded"
            << "http://m.example.org/live"
            << "" << 0 << stream + "connectionsucceeded"
            << QByteArray("{\"mirrorUrl\":\"http:\\/\\/m.example.org\\/"
                          "live\",\"header\":\"\",\"target\":\"\",\"timestamp\":\"1510758245\"}");
        // The header is sent as Base64 of its UTF-8 bytes, line break included. The 16 characters
        // here take 18 bytes, since ü and ß need two each, and give 24 Base64 characters without
        // padding.
        QTest::newRow("connected, non-ASCII header") << "ConnectionSucceeded"
                                                     << "m"
                                                     << "icy-name:Grüße\r\n"
                                                     << 0 << stream + "connectionsucceeded"
                                                     << QByteArray(R"({"mirrorUrl":"m","header":")")
                + QString::fromUtf8("icy-name:Grüße\r\n").toUtf8().toBase64()
                + QByteArray(R"(","target":"","timestamp":"1510758245"})");
        // A quote and a backslash inside the URL each get a backslash of their own, next to the
        // escaped slashes.
        QTest::newRow("failed, quote and backslash")
            << "ConnectionFailed"
            << "http://a\"b\\c"
            << "" << 0 << stream + "connectionfailed"
            << QByteArray("{\"mirrorUrl\":\"http:\\/\\/a\\\"b\\\\c\",\"httpStatus\":\"\"}");
        QTest::newRow("ended") << "ConnectionEnded"
                               << "http://m"
                               << "" << 0 << stream + "connectionended"
                               << QByteArray("{\"reason\":\"\",\"mirrorUrl\":\"http:\\/\\/m\"}");
        QTest::newRow("tags changed") << "TagsChanged"
                                      << "Artist - Title"
                                      << "" << 0 << stream + "tagschanged"
                                      << QByteArray(R"({"tagstring":"Artist - Title","position":)") + position + "}";
        // The row passes "fingerprint" and still expects "silence" in the body: the quality
        // argument does not reach the request. The level does, here as 7.
        QTest::newRow("cut begin, any quality")
            << "TrackCutBegin"
            << "song-1"
            << "fingerprint" << 7 << stream + "trackcutbegin"
            << QByteArray(
                   R"({"streamUID":"abc123","songID":"song-1","quality":"silence","silenceQualityThresholdLevel":7,"position":)")
                + position + "}";
        // The level is signed and goes out as the plain number -3, with no clamping to zero.
        QTest::newRow("cut end, negative level")
            << "TrackCutEnd"
            << "song-1"
            << "silence" << -3 << stream + "trackcutend"
            << QByteArray(
                   R"({"streamUID":"abc123","songID":"song-1","quality":"silence","silenceQualityThresholdLevel":-3,"position":)")
                + position + "}";
        // This path has no stream id; the streams are listed in the body instead, and "s1,s2"
        // becomes two array entries.
        QTest::newRow("stream state, two") << "UpdateStreamState"
                                           << "s1,s2"
                                           << "" << 0 << "/3.0/sess-42/broadcast/radio/update_stream_state"
                                           << QByteArray(R"({"recording":["s1","s2"],"resource":"radio"})");
        QTest::newRow("stream state, one") << "UpdateStreamState"
                                           << "s1"
                                           << "" << 0 << "/3.0/sess-42/broadcast/radio/update_stream_state"
                                           << QByteArray(R"({"recording":["s1"],"resource":"radio"})");
        QTest::newRow("stream state, none") << "UpdateStreamState"
                                            << ""
                                            << "" << 0 << "/3.0/sess-42/broadcast/radio/update_stream_state"
                                            << QByteArray(R"({"recording":[],"resource":"radio"})");
    }

    void reports()
    {
        QFETCH(QString, op);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, level);
        QFETCH(QByteArray, body);
        const QString answer = Tests::awaitTask(call(op, a, b, level));
        // The caller receives the answer as raw JSON text, byte for byte what the server sent.
        QCOMPARE(answer.toUtf8(), FakeCatalogueServer::fixture(QStringLiteral("report.json")));
        const auto seen = m_server.requests();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].request.method, QByteArray("POST"));
        QTEST(QString::fromUtf8(seen[0].path), "path");
        QCOMPARE(seen[0].request.body, body);
        QVERIFY(seen[0].signatureValid);
        QJsonParseError error;
        // Equal bytes alone would let a malformed expectation match an equally malformed body, so
        // the text is also parsed.
        QJsonDocument::fromJson(seen[0].request.body, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        // The other reports log their name followed by the exact body; for UpdateStreamState no
        // such entry is required.
        if (op != u"UpdateStreamState")
            QVERIFY(Tests::appLog().contains(op + QStringLiteral("\r\n") + QString::fromUtf8(body)));
    }

    void mirrorsAreReadAndTheSecretStaysOutOfTheLog()
    {
        // A route set for this path takes the place of the general fallback, whose text is no
        // mirror list.
        m_server.answerWithFixture(QStringLiteral("/3.0/sess-42/broadcaststream/abc123/mirrors"),
                                   QStringLiteral("mirrors.json"));
        const auto mirrors = Tests::awaitTask(
            m_requests.GetStreamMirrors(QStringLiteral("sess-42"), server(), QStringLiteral("abc123")));
        QVERIFY(mirrors);
        QCOMPARE(mirrors->name, QStringLiteral("Test FM"));
        QCOMPARE(*mirrors->mirrors,
                 QStringList({QStringLiteral("http://stream1.example.org:8000/live"),
                              QStringLiteral("http://stream2.example.org/live")}));
        const auto seen = m_server.requests();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].request.method, QByteArray("GET"));
        const QString log = Tests::appLog();
        QVERIFY(log.contains(QStringLiteral("GetStreamMirrors\r\n")));
        // The key has to appear with an empty value, next to the station name: the answer is
        // logged with just the secret blanked, not left out as a whole.
        QVERIFY(log.contains(QStringLiteral(R"("fingerprintSecret":"")")));
        QVERIFY(!log.contains(QStringLiteral("c2VjcmV0LWZpbmdlcnByaW50")));
        QVERIFY(log.contains(QStringLiteral("Test FM")));
    }

    // What counts is whether the body parses, not the status: a 404 with JSON gives a record, a
    // 200 with nothing or with HTML gives none.
    void mirrorAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("record");
        QTest::newRow("error body that parses") << 404 << QByteArray(R"({"name":"gone"})") << true;
        QTest::newRow("empty answer") << 200 << QByteArray() << false;
        QTest::newRow("not JSON") << 200 << QByteArray("<html></html>") << false;
    }

    void mirrorAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        HttpTestRoute route;
        route.status = status;
        route.body = body;
        m_server.answer(QStringLiteral("/3.0/sess-42/broadcaststream/abc123/mirrors"), route);
        const auto mirrors = Tests::awaitTask(
            m_requests.GetStreamMirrors(QStringLiteral("sess-42"), server(), QStringLiteral("abc123")));
        QTEST(bool(mirrors), "record");
        // The JSON of that row has no mirrors key, so the list inside the record is null. Callers
        // have to check it separately before dereferencing.
        if (mirrors)
            QVERIFY(!mirrors->mirrors);
    }

    void frozenLaneDropsEveryReport()
    {
        // With the lane frozen a report returns an empty string and the mirror call no record, so
        // neither raises an error the caller could notice.
        Connector::SetFreezeStateForRegularRequests(true);
        QCOMPARE(Tests::awaitTask(call(QStringLiteral("TagsChanged"), QStringLiteral("Frozen - Tag"), QString(), 0)),
                 QStringLiteral(""));
        QCOMPARE(Tests::awaitTask(call(QStringLiteral("ConnectionEnded"), QStringLiteral("m"), QString(), 0)),
                 QStringLiteral(""));
        QVERIFY(!Tests::awaitTask(
            m_requests.GetStreamMirrors(QStringLiteral("sess-42"), server(), QStringLiteral("abc123"))));
        QVERIFY(m_server.requests().isEmpty());
        // The body is logged although it was not sent. The tag "Frozen - Tag" appears in no other
        // row, so an entry left by an earlier case cannot satisfy this check.
        QVERIFY(Tests::appLog().contains(QStringLiteral("TagsChanged\r\n{\"tagstring\":\"Frozen - Tag\"")));
    }
};

CORVANE_TEST_MAIN(TestStreamRequests)
#include "tst_StreamRequests.moc"
