/*
 * Runs the probe program as a child process and judges it by its exit code, its printed text and
 * the files it leaves. Streams come from a scripted server inside this process, which can send
 * broken or endless answers, or from real icecast and prosody servers; tests that need those are
 * skipped when the tools are missing. A short run goes through runProbe(), which returns at the
 * end, while RunningProbe or a local QProcess lets a test read the output and act during the run.
 * Because the scripted server lives on the test's own thread, the waits have to keep the event
 * loop turning.
 */
#include "tests/support/AudioFixtures.h"
#include "tests/support/IcecastServer.h"
#include "tests/support/Id3Dump.h"
#include "tests/support/PlainXmppSender.h"
#include "tests/support/ProsodyServer.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/resource.h>

using Corvane::Tests::AacSpec;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::IcecastServer;
using Corvane::Tests::Id3Dump;
using Corvane::Tests::Mp3Spec;
using Corvane::Tests::PlainXmppSender;
using Corvane::Tests::ProsodyServer;

namespace {

// Audio bytes between two metadata blocks. answerHeader() announces it and withMetadata() lays the
// stream out by it, so both have to use the same number unless a row wants them to disagree.
constexpr int Metaint = 8192;

// An exit code of -1 stands for a crash, a failed start or a run that did not end. No test expects
// it, so such a run can't pass for an ordinary failure with code 1.
struct ProbeRun {
    int exitCode = -1;
    QString output;
};

// childSetup runs in the probe's process before it starts (limits, signals).
ProbeRun runProbe(const QStringList& arguments, const std::function<void()>& childSetup = {})
{
    QProcess process;
    // Errors and normal lines arrive as one text, so a test can search for either without knowing
    // the channel.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (childSetup)
        process.setChildProcessModifier(childSetup);
    // Waiting on the spy runs an event loop, and the scripted server needs that to accept and
    // answer on this thread. A blocking waitForFinished() would leave the probe without its
    // stream.
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(CORVANE_PROBE_PATH), arguments);
    ProbeRun run;
    if (!process.waitForStarted(10000) || !finished.wait(120000)) {
        // The reason takes the place of the output, so the failing check prints it.
        run.output = QStringLiteral("the probe did not run to its end: ") + process.errorString();
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.output = QString::fromUtf8(process.readAll());
    // After a crash exitCode() says nothing useful, so it is not passed on.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// Audio with a metadata block after every Metaint bytes: the title in the first one, empty
// blocks (no change) after it.
QByteArray withMetadata(const QByteArray& audio, const QByteArray& title)
{
    // A block is one length byte, counting units of 16 bytes, and then the text filled up with
    // zeros. For "Artist - Song" the text is 13 + 13 + 15 = 41 bytes, 7 zeros make it 48, and the
    // length byte is 3.
    QByteArray text = "StreamTitle='" + title + "';StreamUrl='';";
    // The outer remainder keeps a text that already fits from getting 16 zeros more.
    text.append(QByteArray((16 - text.size() % 16) % 16, '\0'));
    QByteArray stream;
    for (qsizetype at = 0; at < audio.size(); at += Metaint) {
        stream += audio.mid(at, Metaint);
        // A last piece shorter than Metaint gets no block, since a block is due only after a full
        // interval. Audio that ends exactly on the interval does get one.
        if (at + Metaint <= audio.size()) {
            if (at == 0)
                stream += char(text.size() / 16) + text;
            else
                stream += '\0';
        }
    }
    return stream;
}

// The interval is text and not a number, so that a row can announce something unreadable such as
// "8192x". The line end is a parameter because both CR LF and a bare LF must be understood.
QByteArray answerHeader(const QByteArray& lineEnd, const QByteArray& name = "Loopback Radio",
                        const QByteArray& metaint = QByteArray::number(Metaint))
{
    const QList<QByteArray> lines{"ICY 200 OK", "icy-name:" + name,         "icy-genre:Test",
                                  "icy-br:128", "Content-Type: audio/mpeg", "icy-metaint:" + metaint};
    QByteArray header;
    for (const QByteArray& line : lines)
        header += line + lineEnd;
    // The extra line end makes the empty line that closes the header; the audio starts right after
    // it.
    return header + lineEnd;
}

// Answers each connection's request with fixed bytes, then closes the connection or keeps it open.
class ScriptedStreamServer {
public:
    ScriptedStreamServer(QByteArray answer, bool keepOpen) : m_answer(std::move(answer)), m_keepOpen(keepOpen)
    {
        // One signal can stand for several waiting connections, so the loop takes them until none
        // is left. The handlers hold this object's address, so it has to stay where it is while
        // the server lives.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        });
    }

    // Port 0 lets the system choose a free one, so tests don't collide. url() has the right port
    // only after this call.
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    QByteArray request() const { return m_request; }
    // After the answer, these bytes again and again, a block each 20 ms: the stream goes on.
    void trickle(QByteArray bytes) { m_trickle = std::move(bytes); }

private:
    void serve(QTcpSocket* socket)
    {
        // Each connection is answered once; the first one's request is kept.
        QByteArray& request = m_requests[socket];
        // A request may come in several pieces, so it is gathered for each socket until its
        // closing empty line is there.
        request += socket->readAll();
        // While there is one connection, the kept copy grows with it. From the second connection
        // on the map holds more than one entry and the first request stays.
        if (m_request.isEmpty() || m_requests.size() == 1)
            m_request = request;
        if (socket->property("answered").toBool() || !request.contains("\r\n\r\n"))
            return;
        // Bytes that arrive after the request call this function again; the mark keeps them from
        // causing a second answer.
        socket->setProperty("answered", true);
        socket->write(m_answer);
        // The timer is made at the moment of the answer, so trickle() has to be called before the
        // probe connects.
        if (!m_trickle.isEmpty()) {
            // As a child of the socket the timer ends with it and can't write to a socket that is
            // gone.
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [this, socket] { socket->write(m_trickle); });
            // A block and its empty metadata byte, 8193 bytes, each 20 ms make about 410 kB/s.
            // That is some 25 times the pace of a 128 kbit/s stream, so tests needn't wait in real
            // time.
            timer->start(20);
        }
        if (!m_keepOpen)
            socket->disconnectFromHost(); // after the bytes are out
    }

    QTcpServer m_server;
    QByteArray m_answer;
    bool m_keepOpen;
    QByteArray m_request;
    // Entries stay in after a connection ends, so the size is also the number of connections that
    // have sent something, which serve() relies on.
    QHash<QTcpSocket*, QByteArray> m_requests;
    QByteArray m_trickle;
};

// Length of the ID3v2 tag at the start of the file with its 10-byte header, or 0 when there is
// none. The size field has four bytes of 7 bits each: 00 00 02 01 means 2 × 128 + 1 = 257, and the
// result is 267.
qint64 id3Size(const QByteArray& file)
{
    if (!file.startsWith("ID3") || file.size() < 10)
        return 0;
    // Through quint8 first, as a plain char may be signed and a high byte would then turn
    // negative.
    const auto b = [&](int i) { return qint64(quint8(file[i])); };
    return 10 + ((b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9));
}

// ffprobe reads the file as audio with a length.
bool playable(const QString& path, QString* why)
{
    // why is written on either outcome, so it must not be null: ffprobe's errors on a failure, the
    // duration otherwise.
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                   QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), path});
    if (!ffprobe.waitForFinished(30000) || ffprobe.exitCode() != 0) {
        *why = QString::fromUtf8(ffprobe.readAllStandardError());
        return false;
    }
    const QByteArray duration = ffprobe.readAllStandardOutput().trimmed();
    *why = QStringLiteral("duration ") + QString::fromUtf8(duration);
    // Text that is no number converts to 0, so a file without a known length counts as not
    // playable.
    return duration.toDouble() > 0;
}

// The song from 2 s to 38 s of the stream, as the server realigns it.
QString realignedSong()
{
    // At 128 kbit/s a second is 16000 bytes: 32000 is second 2 and 608000 is second 38. The slash
    // in the artist's name is there for the file name, which can't hold it, while the tag can.
    return QStringLiteral(
        "{\"sequenceNumber\":1,\"TYPES\":{\"jData.events.TrackShoutcastRealignment\":4},\"events\":[{\"TYPE\":4,"
        "\"streamUID\":\"probe\",\"songID\":\"s1\",\"positionBegin\":{\"bytecount\":32000},"
        "\"positionEnd\":{\"bytecount\":608000},\"trackTags\":{\"artist\":\"AC/DC\",\"title\":\"Back\","
        "\"album\":\"Album\"}}]}");
}

// A probe run that is read while it goes on.
class RunningProbe {
public:
    // The spies are connected before the process starts, so even output or an end that comes at
    // once is recorded.
    explicit RunningProbe(const QStringList& arguments)
        : m_finished(&m_process, &QProcess::finished), m_output(&m_process, &QProcess::readyRead)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(CORVANE_PROBE_PATH), arguments);
        m_process.waitForStarted(10000);
    }

    // Reads until the output since the last call holds text; false when the probe ended or
    // went quiet first.
    bool readUntil(const QByteArray& text)
    {
        // The limit of 30 s is for one quiet spell, not for the whole search: each new piece of
        // output starts it again. The search ends early when the probe has ended.
        while (!m_unread.contains(text) && m_finished.isEmpty() && m_output.wait(30000))
            take();
        // Fetches what came together with the end of the process, which the loop may have left
        // unread.
        take();
        const qsizetype at = m_unread.indexOf(text);
        if (at < 0)
            return false;
        // Drops the output up to and including the match, so the next call finds only what was
        // printed later. Tests can follow an order of events this way, such as a login, its loss
        // and the next login.
        m_unread.remove(0, at + text.size());
        return true;
    }

    // Waits for the end; the exit code, or -1 after a crash or when the probe does not end.
    int finish()
    {
        // The spy's wait() counts only signals that come while it waits, so an end that is already
        // recorded has to be asked for first.
        if (m_finished.isEmpty() && !m_finished.wait(60000))
            return -1;
        take();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    void terminate() { m_process.terminate(); }
    QString printed() const { return QString::fromUtf8(m_printed); }

private:
    void take()
    {
        // Reading empties the process's buffer, so the bytes go to both stores: one keeps the full
        // text for messages and final checks, the other is used up by readUntil().
        const QByteArray bytes = m_process.readAll();
        m_printed += bytes;
        m_unread += bytes;
    }

    // Has to stand before the spies, which are built on its address and connect to it.
    QProcess m_process;
    QSignalSpy m_finished;
    QSignalSpy m_output;
    QByteArray m_printed;
    QByteArray m_unread;
};

} // namespace

class TestCorvaneProbe : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QByteArray m_audio;

    // 4 s at 128 kbit/s, about 64000 bytes: enough for the 32768 bytes that the stream tests ask
    // for, and short enough to make quickly.
    QString cbr128()
    {
        Mp3Spec spec;
        spec.seconds = 4;
        return AudioFixtures::makeMp3(m_dir.path(), spec);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QFile::exists(QStringLiteral(CORVANE_PROBE_PATH)));
        // Read here once because the rows of stream_data() and many later tests build their
        // streams from it.
        m_audio = AudioFixtures::readFile(cbr128());
        QVERIFY(m_audio.size() > 60000);
    }

    // Each row gives an answer, whether the connection stays open after it, the probe's time-out,
    // and then the exit code and the pieces of text that must and must not be printed.
    void stream_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("keepOpen");
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("notPrinted");

        const QByteArray stream = withMetadata(m_audio, "Artist - Song");
        const QStringList fields{QStringLiteral("status ok:    yes"), QStringLiteral("icy-metaint:  8192"),
                                 QStringLiteral("icy-br:       128000 bit/s"),
                                 QStringLiteral("content type: audio/mpeg"),
                                 QStringLiteral("icy-name:     Loopback Radio")};
        const QString figures = QStringLiteral("MPEG audio:   128000 bit/s avg (128-128 kbit/s), 44100 Hz, stereo");
        // For streams that break before the first title is complete: neither the audio figures nor
        // a title may be printed.
        const QStringList failed{figures, QStringLiteral("StreamTitle")};

        // The connection stays open, so success means that the probe stopped by itself once it had
        // its bytes and did not wait for the server to close.
        QTest::newRow("header lines end with CR LF")
            << answerHeader("\r\n") + stream << true << "5" << 0
            << fields + QStringList{QStringLiteral("StreamTitle:  Artist - Song"), figures}
            << QStringList{QStringLiteral("error")};
        QTest::newRow("header lines end with LF")
            << answerHeader("\n") + stream << true << "5" << 0
            << fields + QStringList{QStringLiteral("StreamTitle:  Artist - Song"), figures}
            << QStringList{QStringLiteral("error")};
        // Each header line in its own encoding: a Latin-1 name beside a UTF-8 one.
        QByteArray mixed = answerHeader("\r\n", "Caf\xe9 Radio");
        // Only the genre is UTF-8 now, while the name keeps its single Latin-1 byte. Decoding the
        // whole header one way would spoil one of the two, and a replacement character in the
        // output would show it.
        mixed.replace("icy-genre:Test", "icy-genre:Caf\xc3\xa9 Jazz");
        QTest::newRow("Latin-1 station name") << mixed + stream << true << "5" << 0
                                              << QStringList{QStringLiteral("icy-name:     Caf\u00e9 Radio"),
                                                             QStringLiteral("icy-genre:    Caf\u00e9 Jazz"), figures}
                                              << QStringList{QStringLiteral("\ufffd"), QStringLiteral("error")};
        QTest::newRow("UTF-8 title") << answerHeader("\r\n") + withMetadata(m_audio, "Bj\xc3\xb6rk - J\xc3\xb3ga")
                                     << true << "5" << 0
                                     << QStringList{QStringLiteral("StreamTitle:  Bj\u00f6rk - J\u00f3ga"), figures}
                                     << QStringList{QStringLiteral("error")};
        // Escape and carriage return are printed as \x1B and \r, and the backslash itself is
        // doubled. Without the doubling a title that holds a backslash and an r would look the
        // same as an escaped carriage return.
        QTest::newRow("title with control characters")
            << answerHeader("\r\n") + withMetadata(m_audio, "A\x1b[31m - B\rC\\D") << true << "5" << 0
            << QStringList{QStringLiteral("StreamTitle:  A\\x1B[31m - B\\rC\\\\D"), figures}
            << QStringList{QStringLiteral("\x1b"), QStringLiteral("\r")};
        // Read as 0 the metadata would count as audio.
        QTest::newRow("unreadable metadata interval")
            << answerHeader("\r\n", "Loopback Radio", "8192x") + stream << true << "5" << 1
            << QStringList{QStringLiteral("error: the metadata interval \"8192x\" is not usable")}
            << QStringList{figures, QStringLiteral("no MPEG audio frames")};
        // A readable number is refused as well when it lies outside the accepted range; the stream
        // must not be taken apart with it.
        QTest::newRow("metadata interval out of range")
            << answerHeader("\r\n", "Loopback Radio", "16") + stream << true << "5" << 1
            << QStringList{QStringLiteral("error: the metadata interval \"16\" is not usable")}
            << QStringList{figures, QStringLiteral("no MPEG audio frames")};
        QTest::newRow("not found")
            << QByteArray("HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n<html>gone</html>") << false << "5"
            << 1 << QStringList{QStringLiteral("error: the server answered \"HTTP/1.0 404 Not Found\"")}
            << QStringList{QStringLiteral("status ok"), figures};
        // The lines are valid but the closing empty line is missing, so the status must not be
        // reported as ok.
        QTest::newRow("closed before the header's end")
            << QByteArray("ICY 200 OK\r\nicy-metaint:8192\r\n") << false << "5" << 1
            << QStringList{QStringLiteral("error: the connection closed before the answer header ended")}
            << QStringList{QStringLiteral("status ok"), figures};
        // The cut falls after 8192 audio bytes, the length byte, the 48 bytes of title and 1000
        // audio bytes. Only audio counts, hence 8192 + 1000 = 9192. The title was complete by
        // then, so the row does not forbid it.
        QTest::newRow("closed in the audio")
            << answerHeader("\r\n") + stream.left(Metaint + 1 + 48 + 1000) << false << "5" << 1
            << fields + QStringList{QStringLiteral("error: the connection closed after 9192 of 32768 audio bytes")}
            << QStringList{figures};
        // Only 20 of the 48 title bytes arrive. The count stays at 8192, and the message has to
        // say that the break was inside the block.
        QTest::newRow("closed inside a metadata block")
            << answerHeader("\r\n") + stream.left(Metaint + 1 + 20) << false << "5" << 1
            << fields
                + QStringList{QStringLiteral(
                    "error: the connection closed inside a metadata block, after 8192 of 32768 audio bytes")}
            << failed;
        // The connection stays open but silent, so the time-out has to end the run. 5000 bytes are
        // less than one interval, so no metadata was due yet.
        QTest::newRow("stalled in the audio") << answerHeader("\r\n") + stream.left(5000) << true << "0.5" << 1
                                              << fields
                + QStringList{QStringLiteral(
                    "error: the stream sent nothing for 0.5 s after 5000 of 32768 audio bytes")}
                                              << failed;
        QTest::newRow("stalled inside a metadata block")
            << answerHeader("\r\n") + stream.left(Metaint + 1 + 20) << true << "0.5" << 1
            << fields
                + QStringList{QStringLiteral("error: the stream sent nothing for 0.5 s inside a metadata block, after "
                                             "8192 of 32768 audio bytes")}
            << failed;
    }

    void stream()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, keepOpen);
        QFETCH(QString, timeout);
        QFETCH(int, exitCode);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, notPrinted);

        ScriptedStreamServer server(answer, keepOpen);
        QVERIFY(server.listen());
        // 32768 is four intervals, so the run has to step over metadata blocks and the figures
        // come out right only when those are kept out of the audio.
        const ProbeRun run = runProbe({QStringLiteral("--bytes"), QStringLiteral("32768"), QStringLiteral("--timeout"),
                                       timeout, server.url(QStringLiteral("/radio.mp3"))});
        // Compared inside QVERIFY2 so that a failure prints the probe's whole output and not just
        // two numbers.
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.output));
        for (const QString& line : printed)
            QVERIFY2(run.output.contains(line), qPrintable(line + QStringLiteral(" missing in:\n") + run.output));
        for (const QString& text : notPrinted)
            QVERIFY2(!run.output.contains(text), qPrintable(text + QStringLiteral(" printed:\n") + run.output));
        QVERIFY(server.request().startsWith("GET /radio.mp3 HTTP/1.0\r\n"));
        // The scripted server sends metadata whether asked or not. Only this check shows that the
        // probe asks for it, which a real server waits for.
        QVERIFY(server.request().contains("\r\nIcy-MetaData: 1\r\n"));
    }

    // The same kind of rows for a local path in place of a URL.
    void file_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("notPrinted");

        const QString figures = QStringLiteral("MPEG audio:   128000 bit/s avg (128-128 kbit/s), 44100 Hz, stereo");
        QTest::newRow("MP3") << cbr128() << 0 << QStringList{figures}
                             << QStringList{QStringLiteral("ID3v2"), QStringLiteral("error")};

        // A cover larger than the audio that is read; its bytes are noise, full of sync patterns.
        const QString cover = m_dir.filePath(QStringLiteral("cover.jpg"));
        QByteArray picture("\xFF\xD8\xFF\xE0", 4);
        // A fixed seed gives the same noise in each run, so a false match on a sync pattern would
        // come back every time.
        QRandomGenerator random(1500);
        while (picture.size() < 1500 * 1000)
            picture += char(random.bounded(256));
        QFile coverFile(cover);
        QVERIFY(coverFile.open(QIODevice::WriteOnly) && coverFile.write(picture) == picture.size());
        // Closed before the encoder reads it, or its last bytes could still sit in the buffer.
        coverFile.close();
        const QString covered = m_dir.filePath(QStringLiteral("covered.mp3"));
        QVERIFY(AudioFixtures::makeMp3At(
            covered, 4,
            {QStringLiteral("--cbr"), QStringLiteral("-b"), QStringLiteral("128"), QStringLiteral("--ti"), cover}));
        // The tag's size is computed from the file itself, because the encoder decides how much it
        // adds around the picture. The size bytes keep their top bit clear, so they need no
        // unsigned step here.
        const QByteArray head = AudioFixtures::readFile(covered).left(10);
        QVERIFY(head.startsWith("ID3"));
        const qint64 tag = 10
            + (qint64(head[6]) << 21 | qint64(head[7]) << 14 | qint64(head[8]) << 7 | qint64(head[9]));
        // Makes sure that the cover really went into the tag; without it the row would pass on an
        // ordinary small file.
        QVERIFY(tag > 1024 * 1024);
        QTest::newRow("MP3 behind a 1.5 MB cover")
            << covered << 0 << QStringList{QStringLiteral("ID3v2 tag:    %1 bytes, skipped").arg(tag), figures}
            << QStringList{QStringLiteral("error"), QStringLiteral("no MPEG audio frames")};

        // The row checks the unit, rate and channels but leaves the average bit rate open.
        AacSpec aac;
        aac.bitRate = 128000;
        QTest::newRow("ADTS") << AudioFixtures::makeAdts(m_dir.path(), aac) << 0
                              << QStringList{QStringLiteral(" bit/s avg, 44100 Hz, 2 channel(s)")}
                              << QStringList{QStringLiteral("error"), QStringLiteral("no ADTS frames")};
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("missing.mp3")) << 1
                                 << QStringList{QStringLiteral("error: ")} << QStringList{figures};
    }

    void file()
    {
        QFETCH(QString, path);
        QFETCH(int, exitCode);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, notPrinted);

        const ProbeRun run = runProbe({path});
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.output));
        for (const QString& line : printed)
            QVERIFY2(run.output.contains(line), qPrintable(line + QStringLiteral(" missing in:\n") + run.output));
        for (const QString& text : notPrinted)
            QVERIFY2(!run.output.contains(text), qPrintable(text + QStringLiteral(" printed:\n") + run.output));
    }

    void record_data()
    {
        QTest::addColumn<bool>("terminate");
        QTest::addColumn<int>("minimumFiles");
        // Five seconds cut into "hours" of two give at least two files. The number is a minimum,
        // as the cuts need not fall exactly with the start.
        QTest::newRow("time is up") << false << 2;
        // The signal comes as soon as the first file is growing, so one file is all that can be
        // asked for.
        QTest::newRow("SIGTERM mid-recording") << true << 1;
    }

    // The engine records a real stream server in short "hours" and stops as the app does.
    void record()
    {
        QFETCH(bool, terminate);
        QFETCH(int, minimumFiles);
        if (!IcecastServer::toolsPresent() || QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
            QSKIP("icecast2, ezstream, sox, lame or ffprobe is not installed");
        IcecastServer server;
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        QVERIFY2(server.setTitle(QStringLiteral("Probe Artist - Probe Song"), &error), qPrintable(error));
        QTemporaryDir out;
        QVERIFY(out.isValid());

        QStringList arguments{QStringLiteral("record"),         server.streamUrl().toString(),
                              QStringLiteral("--out"),          out.path(),
                              QStringLiteral("--hour-seconds"), QStringLiteral("2")};
        // In the signal row no length is given, so nothing but the signal can end the run.
        if (!terminate)
            arguments << QStringLiteral("--seconds") << QStringLiteral("5");
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QSignalSpy finished(&process, &QProcess::finished);
        QSignalSpy output(&process, &QProcess::readyRead);
        process.start(QStringLiteral(CORVANE_PROBE_PATH), arguments);
        QVERIFY(process.waitForStarted(10000));
        QByteArray printed;
        // The progress line with "bytes, title" is the proof that audio and title have arrived. A
        // signal sent earlier could end the run with nothing recorded.
        if (terminate) {
            // Into the first hour's file, then the signal.
            while (!printed.contains("bytes, title") && finished.isEmpty() && output.wait(30000))
                printed += process.readAll();
            QVERIFY2(printed.contains("bytes, title"), printed.constData());
            process.terminate();
        }
        QVERIFY2(!finished.isEmpty() || finished.wait(60000), printed.constData());
        printed += process.readAll();
        const QString run = QString::fromUtf8(printed);
        // The signal is an orderly end: exit code 0, just as when the time is up.
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(run));
        QVERIFY2(run.contains(QStringLiteral("title \"Probe Artist - Probe Song\"")), qPrintable(run));
        QVERIFY2(run.contains(QStringLiteral("no catalogue server configured: stream reports are skipped")),
                 qPrintable(run));

        // The printed total is checked against the folder below: the number of files here, the sum
        // of their sizes after the loop.
        const QRegularExpressionMatch total =
            QRegularExpression(QStringLiteral("recorded (\\d+) bytes in (\\d+) file")).match(run);
        QVERIFY2(total.hasMatch(), qPrintable(run));
        const QFileInfoList files = QDir(out.path()).entryInfoList(QDir::Files, QDir::Name);
        QVERIFY2(files.size() >= minimumFiles, qPrintable(run));
        QCOMPARE(files.size(), total.captured(2).toInt());
        qint64 sizes = 0;
        for (const QFileInfo& file : files) {
            QVERIFY2(run.contains(QStringLiteral("finished: ") + file.absoluteFilePath()), qPrintable(run));
            QVERIFY2(file.fileName().startsWith(QStringLiteral("Corvane Test Radio"))
                         && file.suffix() == QLatin1String("mp3"),
                     qPrintable(file.fileName()));
            QString why;
            QVERIFY2(playable(file.absoluteFilePath(), &why), qPrintable(file.fileName() + QStringLiteral(": ") + why));
            // Sizes are taken from the disk, tags included, so the printed byte total has to count
            // the tags too.
            sizes += file.size();
        }
        QCOMPARE(sizes, total.captured(1).toLongLong());
    }

    // A Latin-1 station name names the files and their tags as it reads; a title's control
    // characters reach the terminal as escapes.
    void recordShowsStreamTextsAsTheyRead()
    {
        const QByteArray title = "A\x1b[31m - B\rC";
        ScriptedStreamServer server(answerHeader("\r\n", "Caf\xe9 Radio") + withMetadata(m_audio, title), true);
        // The answer alone is about 4 s of audio sent at once; the further blocks keep the stream
        // alive until the 3 s of recording are over.
        server.trickle(m_audio.left(Metaint) + '\0');
        QVERIFY(server.listen());
        QTemporaryDir out;
        const ProbeRun run = runProbe({QStringLiteral("record"), server.url(QStringLiteral("/radio")),
                                       QStringLiteral("--out"), out.path(), QStringLiteral("--seconds"),
                                       QStringLiteral("3")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("title \"A\\x1B[31m - B\\rC\"")), qPrintable(run.output));
        // The whole output is searched, not just the title's line, since a raw control byte
        // anywhere would act on the terminal.
        QVERIFY2(!run.output.contains(QChar(0x1b)) && !run.output.contains(u'\r'), qPrintable(run.output));
        const QFileInfoList files = QDir(out.path()).entryInfoList(QDir::Files);
        QVERIFY2(files.size() == 1, qPrintable(run.output));
        const QString name = files.first().fileName();
        QVERIFY2(name.startsWith(QStringLiteral("Caf\u00e9 Radio_")) && name.endsWith(QStringLiteral(".mp3")),
                 qPrintable(name));
        const QJsonObject tags = Id3Dump::read(files.first().absoluteFilePath());
        // File name and title tag come from the same decoded station name, so they must agree to
        // the letter once the suffix is taken off.
        QCOMPARE(tags.value(u"TIT2").toObject().value(u"text").toArray().at(0).toString(),
                 files.first().completeBaseName());
    }

    // Songs cut at the track events of an XMPP account: the server's part is played from a
    // second account, and without a catalogue server only realignments that name their bytes
    // make songs.
    void recordCut()
    {
        if (!ProsodyServer::toolsPresent())
            QSKIP("prosody is not installed");
        const QString domain = QStringLiteral("corvane.test");
        ProsodyServer::Options options;
        // The accounts log in with a plain password over an unencrypted connection on this
        // machine, which the server has to be told to accept.
        options.allowUnencryptedPlainAuth = true;
        ProsodyServer prosody(options);
        QString error;
        QVERIFY2(prosody.registerUser(QStringLiteral("client"), domain, QStringLiteral("secret"), &error),
                 qPrintable(error));
        QVERIFY2(prosody.registerUser(QStringLiteral("server"), domain, QStringLiteral("secret"), &error),
                 qPrintable(error));
        QVERIFY2(prosody.start(&error), qPrintable(error));

        // 50 s at 128 kbit/s at once, then more blocks while the probe records.
        Mp3Spec spec;
        spec.seconds = 50;
        const QByteArray audio = AudioFixtures::readFile(AudioFixtures::makeMp3(m_dir.path(), spec));
        // The song ends at byte 608000, and this makes sure of more than 768000, so the whole song
        // lies in the part that is sent at once.
        QVERIFY(audio.size() > 48 * 16000);
        ScriptedStreamServer stream(answerHeader("\r\n") + withMetadata(audio, "Artist - Song"), true);
        // Picks the last whole block of the audio, so that the stream goes on with real frames.
        // For 800000 bytes that is 97 × 8192 − 8192 = 786432. The zero byte after it is an empty
        // metadata block.
        stream.trickle(audio.mid(audio.size() / Metaint * Metaint - Metaint, Metaint) + '\0');
        QVERIFY(stream.listen());

        QTemporaryDir out;
        // A home of its own: the probe writes nothing but --out.
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        // These variables would win over HOME and lead the probe to the real user's folders.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            environment.remove(QString::fromLatin1(variable));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        QSignalSpy finished(&process, &QProcess::finished);
        QSignalSpy output(&process, &QProcess::readyRead);
        process.start(QStringLiteral(CORVANE_PROBE_PATH),
                      {QStringLiteral("record"), stream.url(QStringLiteral("/radio")), QStringLiteral("--out"),
                       out.path(), QStringLiteral("--cut"), QStringLiteral("--xmpp"),
                       QStringLiteral("client@") + domain, QStringLiteral("--xmpp-password"), QStringLiteral("secret"),
                       QStringLiteral("--xmpp-host"), QStringLiteral("127.0.0.1:%1").arg(prosody.port())});
        QVERIFY(process.waitForStarted(10000));
        QByteArray printed;
        // Unlike RunningProbe's function this one uses nothing up: it searches all that was
        // printed since the last clear, so a text seen before is found at once.
        const auto readUntil = [&](const QByteArray& text) {
            while (!printed.contains(text) && finished.isEmpty() && output.wait(30000))
                printed += process.readAll();
            return printed.contains(text);
        };
        QVERIFY2(readUntil("recording: "), printed.constData());

        // The song from 2 s to 38 s of the stream, as the server realigns it.
        const QString body = QStringLiteral(
            "{\"sequenceNumber\":1,\"TYPES\":{\"jData.events.TrackShoutcastRealignment\":4},\"events\":[{\"TYPE\":4,"
            "\"streamUID\":\"probe\",\"songID\":\"s1\",\"positionBegin\":{\"bytecount\":32000},"
            "\"positionEnd\":{\"bytecount\":608000},\"trackTags\":{\"artist\":\"AC/DC\",\"title\":\"Back\","
            "\"album\":\"Album\"}}]}");
        // A second account plays the server's part and sends the track events to the probe's
        // account.
        PlainXmppSender sender(domain, prosody.port());
        QVERIFY2(sender.login(QStringLiteral("server"), QStringLiteral("secret"), &error), qPrintable(error));
        // Until the probe's account is online the server bounces the message.
        int attempts = 0;
        while (!sender.deliver(QStringLiteral("client@") + domain, body)) {
            // Gives up after 20 failed deliveries, so a probe that never logs in ends the test
            // with a clear message.
            QVERIFY2(++attempts < 20, "the probe's account never came online");
            // The probe's own progress lines set the pace of the attempts: the buffer is cleared
            // and a new line awaited before the next try. The cleared text is lost to the checks
            // below, which look only for things printed later.
            QVERIFY2(readUntil("recording: ") && (printed.clear(), readUntil("recording: ")), printed.constData());
        }
        QVERIFY2(readUntil("song: "), printed.constData());
        // The same realignment again cuts the same song once more into the same file.
        const qsizetype firstSong = printed.indexOf("song: ");
        QVERIFY(sender.deliver(QStringLiteral("client@") + domain, body));
        // The search starts one byte behind the first match, so only a second "song: " ends it.
        while (printed.indexOf("song: ", firstSong + 1) < 0 && finished.isEmpty() && output.wait(30000))
            printed += process.readAll();
        QVERIFY2(printed.indexOf("song: ", firstSong + 1) >= 0, printed.constData());
        process.terminate();
        QVERIFY2(!finished.isEmpty() || finished.wait(60000), printed.constData());
        printed += process.readAll();
        const QString run = QString::fromUtf8(printed);
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(run));
        // The slash of "AC/DC" is left out of the name, or it would point into a folder; the
        // artist tag read below still has it.
        const QString song = QDir(out.path()).filePath(QStringLiteral("ACDC-Back.mp3"));
        // The song was cut twice but into one file, so it counts once, and the total equals the
        // size of that file and not twice as much.
        QVERIFY2(run.contains(QStringLiteral("recorded %1 bytes in 1 song(s)").arg(QFileInfo(song).size())),
                 qPrintable(run));
        QCOMPARE(run.count(QStringLiteral("finished: ") + song), 1);
        QStringList written;
        // Hidden entries and subfolders are included, because settings and caches usually go into
        // folders with a leading dot.
        for (QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            written << it.next();
        QVERIFY2(written.isEmpty(), qPrintable(written.join(u'\n')));
        // The settings have gone into a hidden folder inside --out instead, which also explains
        // why the home stayed empty.
        QVERIFY(QFile::exists(out.filePath(QStringLiteral(".corvane-probe/config/Corvane/LocalSettings.ini"))));
        QVERIFY2(run.contains(QStringLiteral("song: ") + song), qPrintable(run));
        const QJsonObject tags = Id3Dump::read(song);
        QCOMPARE(tags.value(u"TPE1").toObject().value(u"text").toArray().at(0).toString(), QStringLiteral("AC/DC"));
        QCOMPARE(tags.value(u"TIT2").toObject().value(u"text").toArray().at(0).toString(), QStringLiteral("Back"));
        QString why;
        QVERIFY2(playable(song, &why), qPrintable(why));
        // Only plain, visible files at the top count here, so the hidden settings folder does not
        // disturb the check for a single song and no left-over temporary file.
        QFileInfoList left = QDir(out.path()).entryInfoList(QDir::Files);
        QCOMPARE(left.size(), 1);
    }

    // A wrong XMPP password: said at once without the password, then the recording stops in
    // order and the probe fails.
    void recordCutWithAWrongPassword()
    {
        if (!ProsodyServer::toolsPresent())
            QSKIP("prosody is not installed");
        ProsodyServer::Options options;
        options.allowUnencryptedPlainAuth = true;
        ProsodyServer prosody(options);
        QString error;
        QVERIFY2(prosody.registerUser(QStringLiteral("client"), QStringLiteral("corvane.test"),
                                      QStringLiteral("secret"), &error),
                 qPrintable(error));
        QVERIFY2(prosody.start(&error), qPrintable(error));
        ScriptedStreamServer stream(answerHeader("\r\n") + withMetadata(m_audio, "Artist - Song"), true);
        stream.trickle(m_audio.mid(0, Metaint) + '\0');
        QVERIFY(stream.listen());
        QTemporaryDir out;
        // No length is given, and the scripted stream never ends: only the refused login can make
        // the probe stop.
        RunningProbe probe({QStringLiteral("record"), stream.url(QStringLiteral("/radio")), QStringLiteral("--out"),
                            out.path(), QStringLiteral("--cut"), QStringLiteral("--xmpp"),
                            QStringLiteral("client@corvane.test"), QStringLiteral("--xmpp-password"),
                            QStringLiteral("not-the-secret"), QStringLiteral("--xmpp-host"),
                            QStringLiteral("127.0.0.1:%1").arg(prosody.port())});
        QVERIFY2(probe.readUntil("the XMPP server refused the login of client@corvane.test"),
                 qPrintable(probe.printed()));
        // finish() gives 1 only for an ordinary exit with that code, so a crash on the way out
        // would fail here.
        QCOMPARE(probe.finish(), 1);
        QVERIFY2(probe.printed().contains(QStringLiteral("recorded 0 bytes in 0 song(s)")),
                 qPrintable(probe.printed()));
        QVERIFY2(!probe.printed().contains(QStringLiteral("not-the-secret")), qPrintable(probe.printed()));
        // A refused password is final. A lost connection is tried again, but repeating a wrong
        // password can't help.
        QVERIFY(!probe.printed().contains(QStringLiteral("next attempt")));
        QVERIFY(QDir(out.path()).entryList(QDir::Files).isEmpty());
    }

    // The XMPP server goes away and comes back on the same port: the probe says so, logs in
    // again and cuts the song whose events came after the restart.
    void recordCutSurvivesAnXmppServerRestart()
    {
        if (!ProsodyServer::toolsPresent())
            QSKIP("prosody is not installed");
        const QString domain = QStringLiteral("corvane.test");
        ProsodyServer::Options options;
        options.allowUnencryptedPlainAuth = true;
        ProsodyServer prosody(options);
        QString error;
        for (const QString& user : {QStringLiteral("client"), QStringLiteral("server")})
            QVERIFY2(prosody.registerUser(user, domain, QStringLiteral("secret"), &error), qPrintable(error));
        QVERIFY2(prosody.start(&error), qPrintable(error));

        Mp3Spec spec;
        spec.seconds = 50;
        const QByteArray audio = AudioFixtures::readFile(AudioFixtures::makeMp3(m_dir.path(), spec));
        ScriptedStreamServer stream(answerHeader("\r\n") + withMetadata(audio, "Artist - Song"), true);
        stream.trickle(audio.mid(audio.size() / Metaint * Metaint - Metaint, Metaint) + '\0');
        QVERIFY(stream.listen());

        QTemporaryDir out;
        RunningProbe probe({QStringLiteral("record"), stream.url(QStringLiteral("/radio")), QStringLiteral("--out"),
                            out.path(), QStringLiteral("--cut"), QStringLiteral("--xmpp"),
                            QStringLiteral("client@") + domain, QStringLiteral("--xmpp-password"),
                            QStringLiteral("secret"), QStringLiteral("--xmpp-host"),
                            QStringLiteral("127.0.0.1:%1").arg(prosody.port())});
        // The login has to be complete before the server stops, or the probe would report a failed
        // first attempt and not a lost connection.
        QVERIFY2(probe.readUntil("xmpp: logged in as client@corvane.test"), qPrintable(probe.printed()));
        prosody.stop();
        // The message names the first waiting time. Its arrival also shows that the loss was
        // noticed before the server comes back.
        QVERIFY2(probe.readUntil("xmpp: the connection was lost; next attempt in 1 s"), qPrintable(probe.printed()));
        QVERIFY2(prosody.start(&error), qPrintable(error));
        QVERIFY2(probe.readUntil("xmpp: logged in again as client@corvane.test"), qPrintable(probe.printed()));

        // Made only now, since a connection from before the restart would have been cut along with
        // the probe's.
        PlainXmppSender sender(domain, prosody.port());
        QVERIFY2(sender.login(QStringLiteral("server"), QStringLiteral("secret"), &error), qPrintable(error));
        // One delivery without retries is enough here: the probe has just reported that its
        // account is online again.
        QVERIFY2(sender.deliver(QStringLiteral("client@") + domain, realignedSong()), qPrintable(probe.printed()));
        QVERIFY2(probe.readUntil("song: "), qPrintable(probe.printed()));
        probe.terminate();
        QCOMPARE(probe.finish(), 0);
        QVERIFY2(probe.printed().contains(QStringLiteral(" in 1 song(s)")), qPrintable(probe.printed()));
        QVERIFY(QFileInfo::exists(QDir(out.path()).filePath(QStringLiteral("ACDC-Back.mp3"))));
    }

    // The station's source dies while the probe records: what was recorded is named and listed,
    // and the run fails.
    void recordLostStream()
    {
        if (!IcecastServer::toolsPresent() || QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
            QSKIP("icecast2, ezstream, sox, lame or ffprobe is not installed");
        IcecastServer server;
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        QTemporaryDir out;
        QVERIFY(out.isValid());
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QSignalSpy finished(&process, &QProcess::finished);
        QSignalSpy output(&process, &QProcess::readyRead);
        // Neither a length nor a signal follows, so the probe has to end by itself when the audio
        // stops coming.
        process.start(QStringLiteral(CORVANE_PROBE_PATH),
                      {QStringLiteral("record"), server.streamUrl().toString(), QStringLiteral("--out"), out.path()});
        QVERIFY(process.waitForStarted(10000));
        QByteArray printed;
        // Audio must have been recorded before the source stops; only then is there something to
        // finish and list.
        while (!printed.contains("bytes, title") && finished.isEmpty() && output.wait(30000))
            printed += process.readAll();
        QVERIFY2(printed.contains("bytes, title"), printed.constData());
        server.stopSource();
        // Within the dead-stream time-out of 15 s at the latest.
        QVERIFY2(!finished.isEmpty() || finished.wait(60000), printed.constData());
        printed += process.readAll();
        const QString run = QString::fromUtf8(printed);
        // The recording is kept, but the run counts as failed because it did not end as asked.
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 1, qPrintable(run));
        QVERIFY2(run.contains(QStringLiteral("the stream was lost: ")), qPrintable(run));
        const QFileInfoList files = QDir(out.path()).entryInfoList(QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 1);
        QVERIFY2(run.contains(QStringLiteral("finished: ") + files.first().absoluteFilePath()), qPrintable(run));
        QVERIFY2(files.first().suffix() == QLatin1String("mp3"), qPrintable(files.first().fileName()));
        QString why;
        // The file was closed after a sudden end and still has to be a complete recording that a
        // player accepts.
        QVERIFY2(playable(files.first().absoluteFilePath(), &why), qPrintable(why));
    }

    // A full disk: the probe says so once, stops, exits 1, and what it reports is on disk in
    // whole blocks.
    void recordFailsOnAFullDisk()
    {
        ScriptedStreamServer stream(answerHeader("\r\n") + withMetadata(m_audio, "Artist - Song"), true);
        stream.trickle(m_audio.left(Metaint) + '\0');
        QVERIFY(stream.listen());
        QTemporaryDir out;
        // The 60 s are only an upper bound. The file limit is reached much sooner, as the trickled
        // blocks come far faster than real time.
        const ProbeRun run = runProbe({QStringLiteral("record"), stream.url(QStringLiteral("/radio")),
                                       QStringLiteral("--out"), out.path(), QStringLiteral("--seconds"),
                                       QStringLiteral("60")},
                                      [] {
                                          // Files of the probe may grow to 100 kB; a larger write fails.
                                          std::signal(SIGXFSZ, SIG_IGN);
                                          // With the signal ignored, a write beyond the limit
                                          // returns an error as it does on a full disk; by default
                                          // the signal would kill the process. Both the ignored
                                          // signal and the limit stay in force when the probe's
                                          // program replaces the forked child.
                                          const struct rlimit limit = {100000, RLIM_INFINITY};
                                          ::setrlimit(RLIMIT_FSIZE, &limit);
                                      });
        QVERIFY2(run.exitCode == 1, qPrintable(run.output));
        // The ring or the file, whichever fills first; said once, not once a block.
        QVERIFY2(run.output.count(QStringLiteral("corvane-probe: recording failed: ")) == 1, qPrintable(run.output));
        QVERIFY2(run.output.contains(
                     QRegularExpression(QStringLiteral("recording failed: (Ring|Continuous) write failed: "))),
                 qPrintable(run.output));
        QVERIFY2(!run.output.contains(QStringLiteral("no recording was finished")), qPrintable(run.output));
        const QRegularExpressionMatch total =
            QRegularExpression(QStringLiteral("recorded (\\d+) bytes in 1 file")).match(run.output);
        QVERIFY2(total.hasMatch(), qPrintable(run.output));
        const QFileInfoList files = QDir(out.path()).entryInfoList(QDir::Files);
        QCOMPARE(files.size(), 1);
        // The printed total must be what is really on disk, so bytes of the failed write may not
        // be counted.
        QCOMPARE(files.first().size(), total.captured(1).toLongLong());
        const QByteArray file = AudioFixtures::readFile(files.first().absoluteFilePath());
        // The tag is taken off first, as only the audio is written in blocks. The limit is no
        // multiple of the block size: without a tag, 12 blocks are 98304 bytes and a 13th could
        // leave 1696 bytes of itself, which must not remain.
        const qint64 audio = file.size() - id3Size(file);
        // Whole blocks only, and every one the progress counted.
        QVERIFY2(audio > 0 && audio % Metaint == 0, qPrintable(QString::number(audio)));
        const QRegularExpression progress(QStringLiteral("recording: (\\d+) bytes"));
        for (auto it = progress.globalMatch(run.output); it.hasNext();) {
            // A progress line may lag behind the file but never run ahead of it, or it would have
            // counted a block that was not saved.
            const qint64 counted = it.next().captured(1).toLongLong();
            QVERIFY2(counted <= audio, qPrintable(run.output));
        }
    }

    // What a killed run left in --out is finished (or removed) before the next run records.
    void recordFinishesAnEarlierRun()
    {
        ScriptedStreamServer stream(answerHeader("\r\n") + withMetadata(m_audio, "Artist - Song"), true);
        stream.trickle(m_audio.left(Metaint) + '\0');
        QVERIFY(stream.listen());
        QTemporaryDir out;
        const QDir folder(out.path());
        // Three kinds of left-overs share one prefix: this one with an identifier after it, and
        // two with a station name and a time. Of those two, one holds audio and the other nothing
        // but a tag.
        const QString ring = folder.filePath(QStringLiteral("~aWRsaW5n-3f2b8c1e-9d4a-4e7b-8a6c-1b2d3e4f5a6b"));
        const QString unfinished = folder.filePath(QStringLiteral("~aWRsaW5n-Old Radio_01_01_2026_10-00-00"));
        const QString tagOnly = folder.filePath(QStringLiteral("~aWRsaW5n-Old Radio_01_01_2026_11-00-00"));
        // The length is passed because the bytes hold zeros, at which a plain string would end.
        // The size field says 16, and 16 bytes follow, so the tag is complete and the file has no
        // audio at all.
        const QByteArray tag = QByteArray("ID3\x03\x00\x00\x00\x00\x00\x10", 10) + QByteArray(16, '\0');
        for (const auto& [path, content] :
             {std::pair{ring, QByteArray(Metaint, '\x55')}, std::pair{unfinished, m_audio.left(3 * Metaint)},
              std::pair{tagOnly, tag}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Sets the files' time an hour back, as an earlier run would have left them. They were
            // closed first, so no late write can renew the time.
            QVERIFY(
                file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        const ProbeRun run = runProbe({QStringLiteral("record"), stream.url(QStringLiteral("/radio")),
                                       QStringLiteral("--out"), out.path(), QStringLiteral("--seconds"),
                                       QStringLiteral("2")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        // Finishing takes the prefix off and adds the suffix; the station and time in the name
        // stay those of the earlier run.
        const QString finished = folder.filePath(QStringLiteral("Old Radio_01_01_2026_10-00-00.mp3"));
        QVERIFY2(run.output.contains(QStringLiteral("finished from an earlier run: ") + finished),
                 qPrintable(run.output));
        QCOMPARE(run.output.count(QStringLiteral("finished from an earlier run: ")), 1);
        // The audio must come through byte for byte. Three blocks are compared, with nothing added
        // or cut.
        QCOMPARE(AudioFixtures::readFile(finished), m_audio.left(3 * Metaint));
        QVERIFY(!QFile::exists(ring));
        QVERIFY(!QFile::exists(tagOnly));
        QVERIFY(!QFile::exists(unfinished));
        // This run's own recording is the only other file, and it is not counted as the earlier one.
        QCOMPARE(folder.entryList(QDir::Files).size(), 2);
        QVERIFY2(run.output.contains(QStringLiteral("recorded "))
                     && run.output.contains(QStringLiteral(" in 1 file(s)")),
                 qPrintable(run.output));
    }

    // The stream ends before a block reaches the recorder: the file holds a tag alone.
    void recordOfAStreamWithoutAudioFinishesNothing()
    {
        // One whole interval, the length byte, the 48 bytes of title and 100 further bytes, and
        // then the connection closes. Even so, no recording may be reported or kept.
        ScriptedStreamServer stream(
            answerHeader("\r\n") + withMetadata(m_audio, "Artist - Song").left(Metaint + 1 + 48 + 100), false);
        QVERIFY(stream.listen());
        QTemporaryDir out;
        const ProbeRun run = runProbe({QStringLiteral("record"), stream.url(QStringLiteral("/radio")),
                                       QStringLiteral("--out"), out.path(), QStringLiteral("--seconds"),
                                       QStringLiteral("2")});
        QVERIFY2(run.exitCode == 1, qPrintable(run.output));
        QVERIFY2(!run.output.contains(QStringLiteral("finished: ")), qPrintable(run.output));
        QVERIFY2(!run.output.contains(QStringLiteral("in 1 file(s)")), qPrintable(run.output));
        // Hidden files are listed too, so a temporary file that was left behind would show up
        // here.
        const QStringList left = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u',') + QLatin1Char('\n') + run.output));
    }

    void recordRefused_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("not found") << QByteArray("HTTP/1.0 404 Not Found\r\n\r\n")
                                   << "the server answered \"HTTP/1.0 404 Not Found\"";
        QByteArray ogg = answerHeader("\r\n");
        // Only the announced type changes while the bytes are still MP3, so the refusal has to
        // come from the header and not from a look at the audio.
        ogg.replace("audio/mpeg", "application/ogg");
        QTest::newRow("Ogg stream") << ogg + withMetadata(m_audio, "Artist - Song")
                                    << "the stream is neither MP3 nor AAC";
    }

    void recordRefused()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        // The connection closes after the answer. The message must still be about the refusal and
        // not about a lost connection.
        ScriptedStreamServer server(answer, false);
        QVERIFY(server.listen());
        QTemporaryDir out;
        const ProbeRun run = runProbe({QStringLiteral("record"), server.url(QStringLiteral("/radio")),
                                       QStringLiteral("--out"), out.path(), QStringLiteral("--seconds"),
                                       QStringLiteral("2")});
        QVERIFY2(run.exitCode == 1, qPrintable(run.output));
        QVERIFY2(run.output.contains(message), qPrintable(run.output));
        // A refused stream leaves neither a recording nor a visible folder in --out.
        QVERIFY(QDir(out.path()).isEmpty());
    }

    // A real stream server with in-band titles.
    void icecastStream()
    {
        if (!IcecastServer::toolsPresent())
            QSKIP("icecast2, ezstream, sox or lame is not installed");
        IcecastServer server;
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        // Set before the probe connects, so that the title is there in the metadata that its short
        // read passes.
        QVERIFY2(server.setTitle(QStringLiteral("Probe Artist - Probe Song"), &error), qPrintable(error));

        // The server announces an interval of 16000, so 40000 audio bytes are two and a half
        // intervals and the run passes two metadata blocks.
        const ProbeRun run = runProbe(
            {QStringLiteral("--bytes"), QStringLiteral("40000"), server.streamUrl().toString()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        // The blanks after each label belong to the check, as the probe prints its values in a
        // column.
        for (const QString& line :
             {QStringLiteral("status ok:    yes"), QStringLiteral("icy-metaint:  16000"),
              QStringLiteral("icy-br:       128000 bit/s"), QStringLiteral("content type: audio/mpeg"),
              QStringLiteral("icy-name:     Corvane Test Radio"),
              QStringLiteral("StreamTitle:  Probe Artist - Probe Song"),
              QStringLiteral("MPEG audio:   128000 bit/s avg (128-128 kbit/s), 44100 Hz, stereo")})
            QVERIFY2(run.output.contains(line), qPrintable(line + QStringLiteral(" missing in:\n") + run.output));
    }
};

// Needs an event loop for sockets and processes but no display, so the variant without a GUI
// application is used.
QTEST_GUILESS_MAIN(TestCorvaneProbe)
#include "tst_CorvaneProbe.moc"
