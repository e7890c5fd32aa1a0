/*
 * Records a local Icecast stream in a child process, kills that process in the middle and checks
 * what the child's cleaning run makes of the files left behind. The child prints how many bytes it
 * has received; the last count read before the kill is the measure for the recovered file's size
 * and, through the constant bit rate, its playing time. The order matters: the temporary files are
 * looked at after the kill and before the cleaning, the final file after it. Server and input file
 * are set up once for the test class, which is skipped when a needed tool is absent.
 */
#include "common/files/FolderWorker.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/IcecastServer.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Corvane::Common::FolderWorker;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::IcecastServer;

// Set before main runs, so this process and the children that inherit its environment use the same
// temporary folders.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// 128000 bits are 16000 bytes a second, the rate the input file is encoded with below.
constexpr qint64 kBytesPerSecond = 128000 / 8;
// At this rate one block is one second of audio; it is also the tolerance for size and playing
// time.
constexpr qint64 kBlock = 16000;

QString folderFor(const char* kind)
{
    return FolderWorker().GetFolderForRecording(QStringLiteral("radio"), QString::fromLatin1(kind));
}

// Length of a leading ID3v2 tag with its 10-byte header, or 0 without one. The size field has
// seven bits in each of four bytes: 0, 0, 2, 1 is 2 * 128 + 1 = 257, so the tag takes 267 bytes.
qint64 id3Size(const QByteArray& file)
{
    if (!file.startsWith("ID3") || file.size() < 10)
        return 0;
    // char may be signed; going through quint8 keeps bytes from 0x80 on from turning negative.
    const auto b = [&](int i) { return qint64(quint8(file[i])); };
    return 10 + ((b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9));
}

} // namespace

// A continuous recording whose process is killed comes back at the next start as a playable
// file under its final name, holding what the recording had received.
class TestRecordingRecovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!IcecastServer::toolsPresent())
            QSKIP("icecast2, ezstream, sox or lame is not installed");
        if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
            QSKIP("ffprobe is not installed");
        m_child = QCoreApplication::applicationDirPath() + QStringLiteral("/corvane_recording_child");
        // A missing tool skips the test, but the child belongs to the build, so its absence is a
        // failure.
        QVERIFY2(QFile::exists(m_child), qPrintable(m_child));
        QVERIFY(m_dir.isValid());
        const QString intake = m_dir.filePath(QStringLiteral("intake.mp3"));
        // A constant bit rate is needed because bytes are turned into seconds by a plain division
        // later.
        QVERIFY(AudioFixtures::makeMp3At(intake, 6,
                                         {QStringLiteral("--cbr"), QStringLiteral("-b"), QStringLiteral("128")}));
        IcecastServer::Options options;
        options.intakeFile = intake;
        m_server = std::make_unique<IcecastServer>(options);
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
    }

    void cleanupTestCase() { m_server.reset(); }

    void killedRecordingComesBackPlayable()
    {
        QProcess recording;
        recording.start(m_child, {QStringLiteral("record"), m_server->streamUrl().toString()});
        QVERIFY(recording.waitForStarted());
        qint64 received = 0;
        // A read may end in the middle of a line; the rest stays here until its line break has
        // come.
        QByteArray pending;
        QString said;
        const QDeadlineTimer deadline(30000);
        // Ends at 80000 bytes, about five seconds of audio, or after 30 seconds, or when the child
        // exits by itself, as it does when it cannot record.
        while (received < 5 * kBlock && !deadline.hasExpired() && recording.state() == QProcess::Running) {
            recording.waitForReadyRead(1000);
            pending += recording.readAllStandardOutput();
            qsizetype end = 0;
            // Takes off complete lines one by one. The count begins after the nine characters of
            // "received "; other lines are kept to explain a failure.
            while ((end = pending.indexOf('\n')) >= 0) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 1);
                if (line.startsWith("received "))
                    received = line.mid(9).toLongLong();
                else
                    said += QString::fromUtf8(line) + u'\n';
            }
        }
        QVERIFY2(received >= 5 * kBlock,
                 qPrintable(said + QString::fromUtf8(pending + recording.readAllStandardOutput())));
        // On Unix this is SIGKILL, which the child cannot handle: nothing in it gets to close or
        // rename a file.
        recording.kill();
        QVERIFY(recording.waitForFinished());
        QCOMPARE(recording.exitStatus(), QProcess::CrashExit);

        // The kill leaves one temporary file in each folder; the one named after the station is
        // the continuous recording.
        const QDir continual(folderFor("continual"));
        const QDir individual(folderFor("individual"));
        QCOMPARE(continual.entryList({QStringLiteral("~aWRsaW5n-Test Radio_*")}, QDir::Files).size(), 1);
        QCOMPARE(individual.entryList({QStringLiteral("~aWRsaW5n-*")}, QDir::Files).size(), 1);

        // The next start.
        QProcess start;
        start.start(m_child, {QStringLiteral("clean")});
        QVERIFY(start.waitForFinished(30000));
        QCOMPARE(start.exitCode(), 0);

        // Both folders must be free of temporary names, and exactly one final name may have
        // appeared.
        QVERIFY(individual.entryList({QStringLiteral("~*")}, QDir::Files).isEmpty());
        QVERIFY(continual.entryList({QStringLiteral("~*")}, QDir::Files).isEmpty());
        const QStringList finals = continual.entryList({QStringLiteral("Test Radio_*.mp3")}, QDir::Files);
        QCOMPARE(finals.size(), 1);
        const QString path = continual.filePath(finals.first());

        const QByteArray file = AudioFixtures::readFile(path);
        // The received count is audio alone, so the tag is taken off before comparing. The child
        // reports every 100 ms and may have written more after its last report, hence the
        // tolerance of a block.
        const qint64 audio = file.size() - id3Size(file);
        QVERIFY2(qAbs(audio - received) <= kBlock,
                 qPrintable(QStringLiteral("%1 audio bytes, %2 received").arg(audio).arg(received)));

        QProcess probe;
        // Prints bare key=value lines without section headers, which the search below relies on.
        probe.start(QStringLiteral("ffprobe"),
                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                     QStringLiteral("format=format_name,duration"), QStringLiteral("-of"),
                     QStringLiteral("default=nw=1"), path});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitCode(), 0);
        const QString answer = QString::fromUtf8(probe.readAllStandardOutput());
        QVERIFY2(answer.contains(QStringLiteral("format_name=mp3")), qPrintable(answer));
        const qsizetype at = answer.indexOf(QStringLiteral("duration="));
        QVERIFY2(at >= 0, qPrintable(answer));
        // Nine is the length of "duration="; the number runs to the end of its line.
        const double duration = answer.mid(at + 9).section(u'\n', 0, 0).toDouble();
        // For 80000 bytes this is 5 s. The playing time may differ by one block, 1 s, plus 0.1 s.
        const double expected = double(received) / kBytesPerSecond;
        QVERIFY2(qAbs(duration - expected) <= double(kBlock) / kBytesPerSecond + 0.1,
                 qPrintable(QStringLiteral("%1 s played, %2 s received").arg(duration).arg(expected)));
    }

private:
    QString m_child;
    // Declared before the server, so the folder with the server's input file is removed after the
    // server is gone.
    QTemporaryDir m_dir;
    std::unique_ptr<IcecastServer> m_server;
};

CORVANE_TEST_MAIN(TestRecordingRecovery)
#include "tst_RecordingRecovery.moc"
