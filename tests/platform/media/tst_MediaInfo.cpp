/*
 * Measures generated audio with MediaInfo::durationMs() and expects MP3, ADTS and MP4 files to
 * come out within 100 ms of the length they were made with, while files without measurable audio,
 * missing files and files that cannot be read give no value. The table rows name a fixture kind or
 * raw content; the test bodies write the file, rename it where the row asks, and measure it by
 * path. One temporary directory serves the whole run, and the tests that encode audio do so in a
 * subdirectory of their own, so equal fixture names from two rows cannot meet.
 */
#include "platform/media/MediaInfo.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using Corvane::Platform::MediaInfo;
using Corvane::Tests::AacSpec;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::Mp3Spec;

class TestMediaInfo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A failure here makes Qt Test skip the test functions, so none of them works in a directory
    // that was not created.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void durationOfAudio_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("renameTo");

        QTest::newRow("constant bit rate MP3 is measured by its headers") << "mp3" << 6.0 << "";
        QTest::newRow("variable bit rate MP3 is measured by its info frame") << "vbr" << 7.0 << "";
        QTest::newRow("an upper-case MP3 name is still MP3") << "mp3" << 3.0 << "LOUD.MP3";
        QTest::newRow("ADTS AAC is measured by the discoverer") << "aac" << 4.0 << "";
        QTest::newRow("AAC in MP4 is measured by the discoverer") << "mp4" << 5.0 << "";
        QTest::newRow("a mixed-case MP4 name is still MP4") << "mp4" << 2.0 << "clip.Mp4";
    }
    void durationOfAudio()
    {
        QFETCH(QString, kind);
        QFETCH(double, seconds);
        QFETCH(QString, renameTo);

        QTemporaryDir here(dir.filePath(QStringLiteral("case-XXXXXX")));
        QString path;
        // Both names stand for MP3 and differ only in the vbr flag. The other branch knows "aac"
        // by name and takes anything else for MP4, so a new kind needs its own test here.
        if (kind == u"mp3" || kind == u"vbr") {
            Mp3Spec spec;
            spec.seconds = seconds;
            spec.vbr = kind == u"vbr";
            path = AudioFixtures::makeMp3(here.path(), spec);
        } else {
            AacSpec spec;
            spec.seconds = seconds;
            path = kind == u"aac" ? AudioFixtures::makeAdts(here.path(), spec)
                                  : AudioFixtures::makeMp4(here.path(), spec);
        }
        QVERIFY(!path.isEmpty());
        // An empty cell keeps the name the fixture was made with. Otherwise the same bytes get the
        // new name, so only the name can change the result.
        if (!renameTo.isEmpty()) {
            const QString renamed = here.filePath(renameTo);
            QVERIFY(QFile::rename(path, renamed));
            path = renamed;
        }

        const auto duration = MediaInfo::durationMs(path);
        QVERIFY(duration.has_value());
        // Encoders pad the start and the last frame; a frame is 26 ms for MP3 and 23 ms for AAC.
        QVERIFY2(qAbs(*duration - qint64(seconds * 1000)) <= 100, qPrintable(QString::number(*duration)));
    }

    void noDuration_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");

        QTest::newRow("text under an MP3 name") << "notes.mp3" << QByteArray("just some words, no frames\n");
        QTest::newRow("text under an MP4 name") << "notes.mp4" << QByteArray("just some words, no boxes\n");
        QTest::newRow("an empty AAC file") << "empty.aac" << QByteArray();
        QTest::newRow("a type that is not measured") << "song.wav" << QByteArray("RIFF");
        QTest::newRow("a file without a type") << "README" << QByteArray("words");
    }
    void noDuration()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);

        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes QFile's buffer; durationMs() opens the file by path and would otherwise
        // find it without its content.
        file.close();
        QVERIFY(!MediaInfo::durationMs(file.fileName()).has_value());
    }

    void missingFileHasNoDuration() { QVERIFY(!MediaInfo::durationMs(dir.filePath("gone.mp3")).has_value()); }

    void unreadableFileHasNoDuration()
    {
        if (::geteuid() == 0)
            QSKIP("root reads a file of mode 000");
        QTemporaryDir here(dir.filePath(QStringLiteral("locked-XXXXXX")));
        const QString path = AudioFixtures::makeMp3(here.path(), Mp3Spec{});
        QVERIFY(!path.isEmpty());
        // An empty set clears the read, write and execute bits of owner, group and others. The
        // directory around the file stays writable, so the file can still be removed with it.
        QVERIFY(QFile::setPermissions(path, QFile::Permissions()));
        QVERIFY(!MediaInfo::durationMs(path).has_value());
    }

private:
    QTemporaryDir dir;
};

CORVANE_TEST_MAIN(TestMediaInfo)
#include "tst_MediaInfo.moc"
