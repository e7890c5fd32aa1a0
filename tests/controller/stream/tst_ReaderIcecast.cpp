/*
 * Runs a reader against an Icecast server that the test starts itself, and compares what arrives
 * with the MP3 that was fed in. The intake file is kept in memory as the reference. Titles are
 * changed on the server while the stream plays and are then looked up in the recorded reports. The
 * consumers join after the reader has started, and the reader is stopped before the bytes are
 * compared, so that the buffers no longer grow.
 */
#include "controller/stream/ReaderModule.h"
#include "tests/controller/stream/RecordingReports.h"
#include "tests/controller/stream/StreamConsumers.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/IcecastServer.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Corvane::Common::MediaStreamType;
using Corvane::Common::ReaderState;
using Corvane::Controller::Stream::ReaderModule;
using Corvane::Platform::AsyncGate;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::IcecastServer;
using Corvane::Tests::RecordingReports;
using Corvane::Tests::StreamConsumers;

namespace {

QStringList reportedTitles(const RecordingReports& reports)
{
    // A TagsChanged report carries the title in argument 3, as Base64 of its bytes.
    QStringList titles;
    for (const auto& call : reports.calls(QStringLiteral("TagsChanged")))
        titles.append(QString::fromUtf8(QByteArray::fromBase64(call.arguments.at(3).toLatin1())));
    return titles;
}

// True when bytes run in order through the looped source, starting anywhere in it.
bool isLoopedRun(const QByteArray& source, const QByteArray& bytes)
{
    // The source is doubled so that an opening of 256 bytes that crosses the loop's end is still
    // found. The first match decides the start. Empty bytes match at 0 and pass, unless the source
    // is empty too.
    const QByteArray twice = source + source;
    const qsizetype start = twice.indexOf(bytes.left(256));
    if (start < 0 || start >= source.size())
        return false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != source.at((start + i) % source.size()))
            return false;
    }
    return true;
}

} // namespace

// A reader on a real icecast2 mount fed by ezstream with a lame MP3.
class TestReaderIcecast : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A skip here leaves out the whole class, and m_server stays null, which the reset in
        // cleanupTestCase tolerates.
        if (!IcecastServer::toolsPresent())
            QSKIP("icecast2, ezstream, sox or lame is not installed");
        QVERIFY(m_dir.isValid());
        const QString intake = m_dir.filePath(QStringLiteral("intake.mp3"));
        QVERIFY(AudioFixtures::makeMp3At(intake, 6,
                                         {QStringLiteral("--cbr"), QStringLiteral("-b"), QStringLiteral("128")}));
        m_source = AudioFixtures::readFile(intake);
        QVERIFY(!m_source.isEmpty());
        IcecastServer::Options options;
        options.intakeFile = intake;
        m_server = std::make_unique<IcecastServer>(options);
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
    }

    void cleanupTestCase() { m_server.reset(); }

    void deliversTheSourceBytesAndEveryTitleOnce()
    {
        auto reports = std::make_shared<RecordingReports>();
        reports->setMirrors({m_server->streamUrl().toString()});
        auto reader = ReaderModule::create(QStringLiteral("session"), QStringLiteral("server.example"),
                                           QStringLiteral("stream"), QStringLiteral("MP3"),
                                           std::make_shared<AsyncGate>(), reports);
        QVERIFY(QCoro::waitFor(reader->StartConnectionToTheStation()));
        QCOMPARE(reader->IcyMetaint(), 16000u);
        QCOMPARE(reader->StreamType(), MediaStreamType::MP3);
        QCOMPARE(reader->Id3BitRate(), 128000);
        QCOMPARE(reader->Id3SampleRate(), 44100);
        QCOMPARE(reader->Id3ChannelCount(), 2);

        StreamConsumers consumers(*reader, StreamConsumers::PlayerMode::OtherThread, true);
        const QString first = QStringLiteral("Bj\u00f6rk - J\u00f3ga");
        const QString second = QStringLiteral("Second - Title");
        QString error;
        QTRY_VERIFY(consumers.recorderBytes().size() >= 16000);
        QVERIFY2(m_server->setTitle(first, &error), qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(reportedTitles(*reports).contains(first), 20000);
        QVERIFY2(m_server->setTitle(second, &error), qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(reportedTitles(*reports).contains(second), 20000);
        // A few blocks more: a title sent again without a change would show now.
        const qsizetype seen = consumers.recorderBytes().size();
        // At 128 kbit/s an interval of 16000 bytes is one second of audio, so this waits for about
        // three seconds more of the stream.
        QTRY_VERIFY_WITH_TIMEOUT(consumers.recorderBytes().size() >= seen + 3 * 16000, 20000);
        QCoro::waitFor(reader->StopConnectionToTheStation());
        QCOMPARE(reader->Status(), ReaderState::STOPPED);

        const QStringList titles = reportedTitles(*reports);
        QCOMPARE(titles.count(first), 1);
        QCOMPARE(titles.count(second), 1);
        const QByteArray recorded = consumers.recorderBytes();
        // Blocks are handed over whole, so a remainder would mean a torn block.
        QCOMPARE(recorded.size() % 16000, 0);
        QVERIFY(isLoopedRun(m_source, recorded));
        const QByteArray played = consumers.playerBytes();
        // The player may be one block behind the recorder at the stop, or ahead of it, so either
        // buffer may be the prefix of the other.
        QVERIFY(played.size() >= recorded.size() - 16000);
        QVERIFY(recorded.startsWith(played.left(recorded.size())) || played.startsWith(recorded));
        QTRY_COMPARE(reports->count(QStringLiteral("ConnectionEnded")), 1);
    }

private:
    // Declared before the server, so the directory with the intake file is removed after the
    // server is gone.
    QTemporaryDir m_dir;
    QByteArray m_source;
    std::unique_ptr<IcecastServer> m_server;
};

CORVANE_TEST_MAIN(TestReaderIcecast)
#include "tst_ReaderIcecast.moc"
