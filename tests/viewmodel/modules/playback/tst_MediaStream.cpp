/*
 * Encodes one short MP3 and one short ADTS clip up front, then tests radio streams at two levels.
 * The first test starts a stream straight on a bare channel and checks which parameters make it
 * refuse. The second serves the clips from a scripted local server and lets the factory pick a
 * stream for the connected reader. Both are data driven, so each case is a row in the matching
 * _data slot.
 */
#include "controller/DataChannel.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/ScriptedStreamServer.h"
#include "tests/viewmodel/modules/playback/RadioFixture.h"
#include "viewmodel/modules/playback/MediaStreamFactory.h"
#include "viewmodel/modules/playback/RadioAacStream.h"
#include "viewmodel/modules/playback/RadioMp3Stream.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Corvane::Controller::DataChannel;
using Corvane::Tests::AacSpec;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::RadioFixture;
using Corvane::Tests::ScriptedStreamServer;
using Corvane::ViewModel::Modules::Playback::MediaStream;
using Corvane::ViewModel::Modules::Playback::MediaStreamFactory;
using Corvane::ViewModel::Modules::Playback::RadioAacStream;
using Corvane::ViewModel::Modules::Playback::RadioMp3Stream;

class TestMediaStream : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before the other slots and skips them all if a check here fails, so the
    // tests can rely on both clips being loaded.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString mp3 = m_dir.filePath(QStringLiteral("station.mp3"));
        QVERIFY(AudioFixtures::makeMp3At(mp3, 3.0, {QStringLiteral("-t"), QStringLiteral("--cbr")}));
        m_mp3 = AudioFixtures::readFile(mp3);
        const QString adts = AudioFixtures::makeAdts(m_dir.path(), AacSpec{128000, 44100, 2, 3.0});
        // An empty path is how a failed encode shows up, so it is checked before the file is read.
        QVERIFY(!adts.isEmpty());
        m_adts = AudioFixtures::readFile(adts);
    }

    void startNeedsWhatTheParserIsTold_data()
    {
        QTest::addColumn<bool>("mp3");
        QTest::addColumn<quint32>("metaint");
        QTest::addColumn<int>("channelSize");
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<quint32>("channels");
        QTest::addColumn<int>("sampleSize");
        // The expected size follows the metaint for MP3: 16000 gives 4000, so four blocks fill one
        // interval. The AAC row has the same input and expects 1024.
        QTest::newRow("an MP3 stream cuts by the metaint's table") << true << 16000u << 16000 << 44100u << 2u << 4000;
        QTest::newRow("an AAC stream always cuts 1024") << false << 16000u << 16000 << 44100u << 2u << 1024;
        // From here on a sampleSize of 0 means the start must be refused; it is not a size the
        // stream reports.
        QTest::newRow("no sample rate builds no source") << true << 8192u << 8192 << 0u << 2u << 0;
        QTest::newRow("no channels build no source") << false << 8192u << 8192 << 48000u << 0u << 0;
        QTest::newRow("no metaint builds no source") << true << 0u << 8192 << 44100u << 2u << 0;
        // The channel block of 16000 is larger than the metaint of 8192, while every other
        // argument is valid.
        QTest::newRow("blocks longer than the metaint build no source") << true << 8192u << 16000 << 44100u << 2u
                                                                        << 0;
    }

    void startNeedsWhatTheParserIsTold()
    {
        QFETCH(bool, mp3);
        QFETCH(quint32, metaint);
        QFETCH(int, channelSize);
        QFETCH(quint32, rate);
        QFETCH(quint32, channels);
        QFETCH(int, sampleSize);
        std::shared_ptr<MediaStream> stream;
        if (mp3)
            stream = std::make_shared<RadioMp3Stream>();
        else
            stream = std::make_shared<RadioAacStream>();
        // Taken before the start, because a refused start must leave the buffer size as it was.
        const int before = stream->Int32BufferSize();
        auto channel = std::make_shared<DataChannel>(channelSize, 128000, 1, false);
        const bool started = stream->StartMediaStreamSource(channel, metaint, 128000, rate, channels, nullptr);
        QCOMPARE(started, sampleSize > 0);
        QCOMPARE(stream->MediaSource() != nullptr, started);
        QCOMPARE(stream->Int32BufferSize(), started ? sampleSize : before);
        // Nothing listens on a channel whose stream did not start.
        QCOMPARE(channel->OnChannelIsFilled.hasHandlers(), started);
    }

    void theFactoryChoosesByStreamType_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("displayType");
        QTest::addColumn<QString>("made");
        QTest::newRow("MP3 gives the MP3 stream") << QByteArray("audio/mpeg") << "MP3" << "mp3";
        QTest::newRow("AAC gives the AAC stream") << QByteArray("audio/aac") << "AAC" << "aac";
        QTest::newRow("AAC+ gives the AAC stream") << QByteArray("audio/aacp") << "AAC" << "aac";
        QTest::newRow("another type gives none") << QByteArray("audio/ogg") << "MP3" << "";
    }

    void theFactoryChoosesByStreamType()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QString, displayType);
        QFETCH(QString, made);
        // The prefix also matches audio/aacp, so both AAC rows get ADTS data. The audio/ogg row
        // gets MP3 data and the MP3 display type, yet expects no stream, so neither of those may
        // decide the choice.
        const bool aac = contentType.startsWith("audio/aac");
        ScriptedStreamServer server;
        server.setScript(RadioFixture::loopedStation(aac ? m_adts : m_mp3, 8192, contentType));
        QVERIFY(server.start());
        RadioFixture fixture(server.url(), displayType);
        QVERIFY(fixture.start());
        const std::shared_ptr<MediaStream> stream = MediaStreamFactory::GetMediaStreamByStreamType(fixture.reader());
        // Both casts are compared in every row, so a stream of the wrong kind fails too. With no
        // stream both sides are false, which matches the empty made value.
        QCOMPARE(stream && std::dynamic_pointer_cast<RadioMp3Stream>(stream), made == QLatin1String("mp3"));
        QCOMPARE(stream && std::dynamic_pointer_cast<RadioAacStream>(stream), made == QLatin1String("aac"));
        if (stream) {
            // 8192 is the interval given to the scripted station above, so the value has to travel
            // through the reader into the stream.
            QCOMPARE(stream->MetaInt(), 8192u);
            QCOMPARE(stream->SampleRate(), 44100u);
            QCOMPARE(stream->ChannelCount(), 2u);
        }
        QVERIFY(!MediaStreamFactory::GetMediaStreamByStreamType(nullptr));
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_mp3;
    QByteArray m_adts;
};

CORVANE_TEST_MAIN(TestMediaStream)
#include "tst_MediaStream.moc"
