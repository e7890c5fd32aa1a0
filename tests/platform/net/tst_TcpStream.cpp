/*
 * Checks a TCP client stream over real loopback connections. Most tests give a
 * ScriptedStreamServer the steps its side plays, start it, connect to the port it reports, and
 * then compare bytes, error codes or elapsed time. The script is set before start(), and port() is
 * read after it. Calls on the stream report failure through their result; the test then asks
 * error() for the cause or errorText() for a message.
 */
#include "platform/net/TcpStream.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/ScriptedStreamServer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>

#include <chrono>
#include <thread>

using Corvane::Platform::TcpStream;
using Corvane::Tests::ScriptedStreamServer;
using namespace std::chrono_literals;

// Lets the enum travel in a QVariant, which the columns of a test table need. The macro
// specialises a template, so it stands outside any namespace and ahead of its first use.
Q_DECLARE_METATYPE(TcpStream::Error)

namespace {

// Listening on port 0 makes the system choose a free port, so no fixed number can clash with a
// running service.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // free again once probe is gone
}

} // namespace

// QTest runs the private slots as tests; a slot ending in _data fills the table for its namesake,
// which then runs once per row.
class TestTcpStream : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesTheRequestAndReadsAcrossSplitSends()
    {
        ScriptedStreamServer server;
        // The pause tends to split the ten bytes into 4 and 6, so one read from the socket is not
        // enough and readExactly() has to go on until all ten are there. The final hold keeps the
        // connection open, so the end of the stream plays no part.
        server.setScript({ScriptedStreamServer::awaitRequest(), ScriptedStreamServer::send("0123"),
                          ScriptedStreamServer::pause(50), ScriptedStreamServer::send("456789"),
                          ScriptedStreamServer::hold()});
        QVERIFY(server.start());

        TcpStream stream;
        QVERIFY2(stream.connectTo(QStringLiteral("127.0.0.1"), server.port(), 3000ms), qPrintable(stream.errorText()));
        QVERIFY(stream.writeAll("GET / HTTP/1.0\r\n\r\n", 3000ms));
        char bytes[10] = {};
        QVERIFY2(stream.readExactly(bytes, 10, 3000ms), qPrintable(stream.errorText()));
        QCOMPARE(QByteArray(bytes, 10), QByteArray("0123456789"));
        QCOMPARE(server.requests(), QList<QByteArray>{"GET / HTTP/1.0\r\n\r\n"});
        QCOMPARE(stream.bytesReceived(), 10);
    }

    void resolvesHostNames()
    {
        ScriptedStreamServer server;
        server.setScript({ScriptedStreamServer::send("hi"), ScriptedStreamServer::hold()});
        QVERIFY(server.start());
        TcpStream stream;
        // A name instead of a literal address, so the connection has to go through host lookup
        // first.
        QVERIFY2(stream.connectTo(QStringLiteral("localhost"), server.port(), 3000ms), qPrintable(stream.errorText()));
        char bytes[2];
        QVERIFY(stream.readExactly(bytes, 2, 3000ms));
    }

    void keepsWhatFollowsTheDelimiter()
    {
        ScriptedStreamServer server;
        // 70000 bytes are far more than the 16384 allowed for the header below, so the limit must
        // not count what follows the delimiter.
        QByteArray audio(70000, '\0');
        // Neighbouring bytes differ by 7 modulo 256, so "\r\n" cannot occur in the data, and a
        // lost or doubled byte shifts the pattern and shows in the comparison.
        for (int i = 0; i < audio.size(); ++i)
            audio[i] = char(i * 7);
        server.setScript(
            {ScriptedStreamServer::send("ICY 200 OK\r\nicy-metaint: 8\r\n\r\n" + audio), ScriptedStreamServer::hold()});
        QVERIFY(server.start());
        TcpStream stream;
        QVERIFY(stream.connectTo(QStringLiteral("127.0.0.1"), server.port(), 3000ms));
        // The result includes the delimiter, 30 bytes in all. Audio that came in with the header
        // must stay available to the next read.
        QCOMPARE(stream.readUntil("\r\n\r\n", 16384, 3000ms), QByteArray("ICY 200 OK\r\nicy-metaint: 8\r\n\r\n"));
        QByteArray rest(audio.size(), '\0');
        QVERIFY2(stream.readExactly(rest.data(), rest.size(), 3000ms), qPrintable(stream.errorText()));
        QCOMPARE(rest, audio);
    }

    void refusesADelimiterBeyondTheLimit()
    {
        ScriptedStreamServer server;
        // The delimiter ends at byte 104, past the limit of 64, so the search has to give up
        // although the delimiter is on its way.
        server.setScript({ScriptedStreamServer::send(QByteArray(100, 'x') + "\r\n\r\n"), ScriptedStreamServer::hold()});
        QVERIFY(server.start());
        TcpStream stream;
        QVERIFY(stream.connectTo(QStringLiteral("127.0.0.1"), server.port(), 3000ms));
        QVERIFY(stream.readUntil("\r\n\r\n", 64, 3000ms).isEmpty());
        QCOMPARE(stream.error(), TcpStream::Error::TooLong);
    }

    void tellsHowAReadEnded_data()
    {
        QTest::addColumn<ScriptedStreamServer::Script>("script");
        QTest::addColumn<TcpStream::Error>("expected");

        // Each peer waits for a request first, so it ends the connection only once it stands.
        using Server = ScriptedStreamServer;
        // The rows differ in the last step alone: two of the four bytes asked for arrive, then the
        // peer closes, resets or stays silent, and each ending has its own error code.
        QTest::newRow("end of stream") << Server::Script{Server::awaitRequest(), Server::send("ab"), Server::close()}
                                       << TcpStream::Error::Closed;
        QTest::newRow("reset") << Server::Script{Server::awaitRequest(), Server::send("ab"), Server::reset()}
                               << TcpStream::Error::Reset;
        QTest::newRow("silence") << Server::Script{Server::awaitRequest(), Server::send("ab"), Server::hold()}
                                 << TcpStream::Error::TimedOut;
    }

    void tellsHowAReadEnded()
    {
        QFETCH(ScriptedStreamServer::Script, script);
        QFETCH(TcpStream::Error, expected);
        ScriptedStreamServer server;
        server.setScript(script);
        QVERIFY(server.start());
        TcpStream stream;
        QVERIFY(stream.connectTo(QStringLiteral("127.0.0.1"), server.port(), 3000ms));
        // Releases the script from awaitRequest(); without it the two bytes and the ending would
        // not come.
        QVERIFY(stream.writeAll("GET / HTTP/1.0\r\n\r\n", 3000ms));
        char bytes[4];
        QElapsedTimer clock;
        clock.start();
        // The silent peer uses up the whole 300 ms; the check below leaves wide room for a slow
        // machine.
        QVERIFY(!stream.readExactly(bytes, 4, 300ms));
        QCOMPARE(stream.error(), expected);
        QVERIFY(clock.elapsed() < 3000);
    }

    void refusedConnection()
    {
        TcpStream stream;
        QVERIFY(!stream.connectTo(QStringLiteral("127.0.0.1"), closedPort(), 3000ms));
        QCOMPARE(stream.error(), TcpStream::Error::Refused);
    }

    void nameLookupEndsWithinItsDeadline()
    {
        TcpStream stream;
        QElapsedTimer clock;
        clock.start();
        // The top-level domain .invalid is reserved and never resolves. Depending on the resolver
        // the answer is a quick "not found" or none before the deadline, so both errors are
        // accepted.
        QVERIFY(!stream.connectTo(QStringLiteral("no-such-host.invalid"), 80, 1500ms));
        QVERIFY2(stream.error() == TcpStream::Error::HostNotFound || stream.error() == TcpStream::Error::TimedOut,
                 qPrintable(stream.errorText()));
        // One second of slack on top of the deadline, for scheduling.
        QVERIFY(clock.elapsed() < 1500 + 1000);
    }

    void shutdownFromAnotherThreadEndsABlockedRead()
    {
        ScriptedStreamServer server;
        server.setScript({ScriptedStreamServer::hold()});
        QVERIFY(server.start());
        TcpStream stream;
        QVERIFY(stream.connectTo(QStringLiteral("127.0.0.1"), server.port(), 3000ms));
        QElapsedTimer clock;
        clock.start();
        // Starts as true, so the check for false below proves that the read came back and failed.
        bool read = true;
        std::thread reader([&] {
            char byte;
            read = stream.readExactly(&byte, 1, 20s);
        });
        // Nothing waits for the reader to be inside its read, so the shutdown may come just before
        // it or during it; the outcome must be Cancelled either way.
        stream.shutdown();
        // The join comes before the main thread looks at the variable the reader writes, so the
        // two accesses cannot overlap.
        reader.join();
        QVERIFY(!read);
        QCOMPARE(stream.error(), TcpStream::Error::Cancelled);
        // Far below the 20 s the read was given, so it was not the read's own deadline that ended
        // it.
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(!stream.isConnected());
    }

    void readSomeTakesWhatHasArrived()
    {
        ScriptedStreamServer server;
        server.setScript({ScriptedStreamServer::send("abc"), ScriptedStreamServer::hold()});
        QVERIFY(server.start());
        TcpStream stream;
        QVERIFY(stream.connectTo(QStringLiteral("127.0.0.1"), server.port(), 3000ms));
        QByteArray bytes(3, '\0');
        qint64 total = 0;
        // One call may return fewer bytes than asked for, for instance 1 and then 2, so the loop
        // asks for the remainder and never for more than the buffer still holds.
        while (total < 3) {
            const qint64 n = stream.readSome(bytes.data() + total, 3 - total, 3000ms);
            QVERIFY(n > 0);
            total += n;
        }
        QCOMPARE(bytes, QByteArray("abc"));
    }
};

CORVANE_TEST_MAIN(TestTcpStream)
#include "tst_TcpStream.moc"
