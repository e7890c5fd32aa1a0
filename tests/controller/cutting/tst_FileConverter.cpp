/*
 * Tests the conversion of a compressed recording into a PCM file that the silence search can read.
 * A call names a format, a file name and a folder, and returns the path written or a null string.
 * The tests run the coroutine to its end with QCoro::waitFor() and then inspect the WAV header,
 * the size and the folder. The converter keeps its profile between calls, which the revision test
 * relies on.
 */
#include "controller/cutting/FileConverter.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using Corvane::Controller::Stream::SilenceDetection::FileConverter;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::Mp3Spec;

class TestFileConverter : public QObject {
    Q_OBJECT

private:
    // Holds the generated MP3 files for all slots and is removed with the test object. Output goes
    // to separate folders, so a folder listing shows nothing but what the converter left.
    QTemporaryDir fixtures;

private Q_SLOTS:
    void formats_data()
    {
        QTest::addColumn<QString>("formatName");
        QTest::addColumn<bool>("converted");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("channels");
        QTest::newRow("WAV: the search's PCM") << QStringLiteral("WAV") << true << 16000 << 1;
        // An unknown name does not fail. It still gives a WAV file, here with the source's 44100
        // Hz and two channels instead of 16000 Hz mono.
        QTest::newRow("other name: the source's format") << QStringLiteral("FLAC") << true << 44100 << 2;
        QTest::newRow("MP3 cannot be written") << QStringLiteral("MP3") << false << 0 << 0;
        QTest::newRow("WMA cannot be written") << QStringLiteral("WMA") << false << 0 << 0;
    }
    void formats()
    {
        QFETCH(QString, formatName);
        QFETCH(bool, converted);
        QFETCH(int, sampleRate);
        QFETCH(int, channels);
        const QString input = AudioFixtures::makeMp3(fixtures.path(), Mp3Spec{128, 44100, 2, false, false, 2.0});
        QVERIFY(!input.isEmpty());
        QTemporaryDir folder;
        FileConverter converter;
        const QString name = QStringLiteral("converted");
        const QString result = QCoro::waitFor(converter.Converter(input, formatName, name, folder.path()));
        // The requested name is stored even when the conversion then fails, so this is checked
        // before the two cases part.
        QCOMPARE(converter.CurrentFormat(), formatName);
        if (!converted) {
            QVERIFY(result.isNull());
            // Not even an empty file stays.
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
            return;
        }
        // The name is used exactly as passed; no extension is added.
        QCOMPARE(result, QDir(folder.path()).filePath(name));
        const QByteArray wav = AudioFixtures::readFile(result);
        // A plain PCM WAV header takes 44 bytes. This check also keeps the reads at fixed offsets
        // below inside the data.
        QVERIFY(wav.size() > 44);
        // WAV stores the channel count at offset 22 and the sample rate at offset 24, both
        // little-endian.
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 22), quint16(channels));
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 24), quint32(sampleRate));
        // Two seconds exactly, at two bytes a sample: 32000 * 1 * 2 = 64000 bytes for the WAV row
        // and 88200 * 2 * 2 = 352800 for the other. Padding left over from MP3 decoding would make
        // the file longer.
        QCOMPARE(qint64(wav.size() - 44), qint64(2.0 * sampleRate) * channels * 2);
    }

    void replacesAnExistingFile()
    {
        const QString input = AudioFixtures::makeMp3(fixtures.path(), Mp3Spec{128, 44100, 2, false, false, 2.0});
        QTemporaryDir folder;
        QFile old(folder.filePath(QStringLiteral("converted")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Far longer than the 64044 bytes of the result, so a file that was overwritten but not
        // truncated would keep its tail and fail the size check.
        old.write(QByteArray(500000, 'x'));
        old.close();
        FileConverter converter;
        const QString result = QCoro::waitFor(
            converter.Converter(input, QStringLiteral("WAV"), QStringLiteral("converted"), folder.path()));
        QCOMPARE(QFileInfo(result).size(), qint64(44 + 2 * 32000));
    }

    // A profile is built for a new format name only.
    void profileKeptWhileTheFormatStays()
    {
        const QString input = AudioFixtures::makeMp3(fixtures.path(), Mp3Spec{128, 44100, 2, false, false, 2.0});
        QTemporaryDir folder;
        FileConverter converter;
        QList<int> revisions;
        for (const char* format : {"WAV", "WAV", "MP3", "WAV"}) {
            QCoro::waitFor(converter.Converter(input, QString::fromLatin1(format), QStringLiteral("c"), folder.path()));
            revisions << converter.ProfileRevision();
        }
        // The second WAV reuses the profile. MP3 raises the number although it cannot be written,
        // and going back to WAV builds again, because the profile of an earlier format is not
        // kept.
        QCOMPARE(revisions, (QList<int>{1, 1, 2, 3}));
    }

    void nullInput()
    {
        QTemporaryDir folder;
        FileConverter converter;
        QVERIFY(
            QCoro::waitFor(converter.Converter(QString(), QStringLiteral("WAV"), QStringLiteral("c"), folder.path()))
                .isNull());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

CORVANE_TEST_MAIN(TestFileConverter)
#include "tst_FileConverter.moc"
