/*
 * Exercises the rewriting, reading and stripping of ID3 tags on real MP3 files made for the test.
 * Two fixtures are built once, one plain and one carrying old tags, and tests that change a file
 * work on their own copy in the shared temporary folder. Results are checked from two sides, by
 * the independent dump and by the class's own reader, and the audio is compared byte for byte.
 * Failures are covered too: a write that runs out of room, input that is not audio, and a missing
 * source. An empty error string means success throughout.
 */
#include "platform/tags/Id3File.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/Id3Dump.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace Corvane::Platform;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::Id3Dump;

namespace {

// An unreadable or missing file gives the same empty result as an empty one, so a test that cares
// about existence must check it separately.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The umbrella lies outside Latin-1, so the title needs a Unicode encoding. The picture is 20004
// bytes long, which makes the tag far larger than the headroom in the full-disk test. The comment
// of a single space must survive untrimmed.
Id3Values sampleValues()
{
    Id3Values values;
    values.title = QStringLiteral("Título ☂");
    values.artist = QStringLiteral("Artïst");
    values.album = QStringLiteral("Album");
    values.pictures.append({"image/jpg", 6, QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(20000, 'j')});
    values.comments = {QStringLiteral("Station"), QStringLiteral("http://h/c.jpg"), QStringLiteral(" ")};
    return values;
}

} // namespace

class TestId3File : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Both fixtures are shared by the tests and must stay unchanged: copy them before rewriting or
    // stripping in place.
    QString m_plain;
    QString m_tagged;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_plain = m_dir.filePath("plain.mp3");
        m_tagged = m_dir.filePath("tagged.mp3");
        QVERIFY(AudioFixtures::makeMp3At(m_plain));
        // By default lame may settle for a version 1 tag when the values fit, so --add-id3v2 is
        // needed to get both kinds.
        QVERIFY(AudioFixtures::makeMp3At(m_tagged, 1.0, {"--tt", "Old title", "--tc", "old comment", "--add-id3v2"}));
        const QJsonObject before = Id3Dump::read(m_tagged);
        // Without both old tags in the fixture, the later checks that they are gone would prove
        // nothing.
        QVERIFY(before["present"].toBool());
        QVERIFY(before["id3v1"].toBool());
    }

    void writesOneUtf16Id3v23TagAndDropsOldTags()
    {
        const QString path = m_dir.filePath("retag.mp3");
        QVERIFY(QFile::copy(m_tagged, path));
        const Id3Values values = sampleValues();
        // Source and target are the same path here, so the file is replaced by its own retagged
        // form.
        QCOMPARE(Id3File::rewrite(path, path, &values), QString());

        const QJsonObject seen = Id3Dump::read(path);
        QCOMPARE(seen["version"].toArray(), QJsonArray({2, 3, 0}));
        QVERIFY(!seen["id3v1"].toBool());
        QCOMPARE(seen["order"].toArray(), QJsonArray({"TIT2", "TPE1", "TALB", "APIC", "COMM", "COMM", "COMM"}));
        QCOMPARE(seen["TIT2"]["text"].toArray(), QJsonArray({QStringLiteral("Título ☂")}));
        // Encoding 1 is UTF-16 with a byte order mark. Version 2.3 has no UTF-8 text encoding.
        QCOMPARE(seen["TIT2"]["encoding"].toInt(), 1);
        QCOMPARE(seen["TPE1"]["encoding"].toInt(), 1);
        QCOMPARE(seen["TPE1"]["text"].toArray(), QJsonArray({QStringLiteral("Artïst")}));
        const QJsonObject picture = seen["pictures"].toArray().at(0).toObject();
        QCOMPARE(picture["type"].toInt(), 6);
        // The MIME type is written as it was given, not normalised to image/jpeg.
        QCOMPARE(picture["mime"].toString(), QStringLiteral("image/jpg"));
        QCOMPARE(picture["desc"].toString(), QString());
        QCOMPARE(
            picture["sha1"].toString(),
            QString::fromLatin1(QCryptographicHash::hash(values.pictures[0].data, QCryptographicHash::Sha1).toHex()));
        const QJsonArray comments = seen["comments"].toArray();
        QCOMPARE(comments.size(), 3);
        // The three comments share language and empty description, so only their text and position
        // tell them apart; comparing by index also checks that their order is kept.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(comments[i]["encoding"].toInt(), 1);
            QCOMPARE(comments[i]["lang"].toString(), QStringLiteral("eng"));
            QCOMPARE(comments[i]["desc"].toString(), QString());
            QCOMPARE(comments[i]["text"].toString(), values.comments[i]);
        }

        const auto read = Id3File::read(path);
        QVERIFY(read && read->hasId3v2 && !read->hasId3v1);
        QCOMPARE(read->id3v2.title, values.title);
        QCOMPARE(read->id3v2.comments, values.comments);
        // value(0) yields a default picture when the list is empty, so a lost picture shows up as
        // a failed comparison instead of an out-of-range access.
        QCOMPARE(read->id3v2.pictures.value(0).data, values.pictures[0].data);
        QCOMPARE(read->id3v2.pictures.value(0).pictureType, 6);
    }

    void copyKeepsSourceAndWithoutValuesOnlyStrips()
    {
        const QString source = m_dir.filePath("source.mp3");
        const QString tagged = m_dir.filePath("copy.mp3");
        QVERIFY(QFile::copy(m_tagged, source));
        const Id3Values values = sampleValues();
        QCOMPARE(Id3File::rewrite(source, tagged, &values), QString());
        QCOMPARE(fileBytes(source), fileBytes(m_tagged));

        // A null values pointer means strip only: old tags go and no new one is written.
        QCOMPARE(Id3File::rewrite(source, source, nullptr), QString());
        const auto stripped = Id3File::read(source);
        QVERIFY(stripped && !stripped->hasId3v1 && !stripped->hasId3v2);
        // The tagged copy is its tag followed by exactly the stripped audio.
        QVERIFY(fileBytes(tagged).endsWith(fileBytes(source)));
    }

    void failedWriteLeavesTheFileAsItWas()
    {
        const QString path = m_dir.filePath("full-disk.mp3");
        QVERIFY(QFile::copy(m_plain, path));
        const QByteArray original = fileBytes(path);
        const Id3Values values = sampleValues();

        // Files may not grow beyond the song: the tag cannot be written.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards.
        rlimit small = saved;
        // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the
        // process. Sixteen spare bytes leave room for the song itself, but not for a tag with a
        // picture of over 20000 bytes.
        small.rlim_cur = rlim_t(original.size() + 16);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const QString error = Id3File::rewrite(path, path, &values);
        // The limit is restored before the result is examined, since a failing check returns at
        // once and would leave later tests under the small limit.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);

        QVERIFY(!error.isEmpty());
        QCOMPARE(fileBytes(path), original);
        // Exactly one match, hidden files included, means no partly written file with the song's
        // name is left beside it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter("full-disk").size(), 1);
    }

    void notAnMp3IsRefused()
    {
        const QString path = m_dir.filePath("text.mp3");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("just some text, not audio");
        // Closing flushes the buffered text to disk, so that rewrite() sees it.
        file.close();
        const Id3Values values = sampleValues();
        QVERIFY(!Id3File::rewrite(path, path, &values).isEmpty());
        QCOMPARE(fileBytes(path), QByteArray("just some text, not audio"));
        QVERIFY(!Id3File::rewrite(m_dir.filePath("missing.mp3"), m_dir.filePath("out.mp3"), &values).isEmpty());
        // A missing source must not leave an empty target behind.
        QVERIFY(!QFile::exists(m_dir.filePath("out.mp3")));
    }

    // A recording is tagged before its first frame arrives.
    void sourceWithoutAudioGivesTheTagAlone()
    {
        const QString path = m_dir.filePath("empty.mp3");
        QFile empty(path);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        const Id3Values values = sampleValues();
        QCOMPARE(Id3File::rewrite(path, path, &values), QString());
        const QByteArray tag = fileBytes(path);
        QVERIFY(tag.startsWith("ID3\x03\x00"));
        const auto read = Id3File::read(path);
        QVERIFY(read && read->hasId3v2);
        QCOMPARE(read->id3v2.comments, values.comments);

        // Tagged again while still without audio: one tag, the new one.
        Id3Values other;
        other.title = QStringLiteral("Other");
        QCOMPARE(Id3File::rewrite(path, path, &other), QString());
        QCOMPARE(Id3File::read(path)->id3v2.title, QStringLiteral("Other"));
        // The new values replace the old tag as a whole; fields left unset are not carried over
        // from it.
        QVERIFY(Id3File::read(path)->id3v2.comments.isEmpty());
        QCOMPARE(Id3File::stripInPlace(path), QString());
        // The file held nothing but its tag, so stripping leaves it empty, not deleted.
        QCOMPARE(fileBytes(path), QByteArray());
    }

    void stripInPlaceKeepsTheFileAndItsAudio()
    {
        const QString path = m_dir.filePath("strip-here.mp3");
        QVERIFY(QFile::copy(m_tagged, path));
        const QString copy = m_dir.filePath("strip-copy.mp3");
        // The stripped copy made by rewrite() is the reference that the in-place result must match
        // byte for byte.
        QCOMPARE(Id3File::rewrite(m_tagged, copy, nullptr), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Taken before the strip and kept open: had the file been swapped for a new one, this
        // handle would still see the old file with its old length.
        const int handle = file.handle();

        QCOMPARE(Id3File::stripInPlace(path), QString());
        const auto stripped = Id3File::read(path);
        QVERIFY(stripped && !stripped->hasId3v1 && !stripped->hasId3v2);
        QCOMPARE(fileBytes(path), fileBytes(copy));
        // The handle opened before still reads the file: it was changed where it lies.
        QVERIFY(::lseek(handle, 0, SEEK_END) == QFileInfo(path).size());
        // Stripping a file without tags succeeds and changes nothing.
        QCOMPARE(Id3File::stripInPlace(path), QString());
        QCOMPARE(fileBytes(path), fileBytes(copy));

        const QString text = m_dir.filePath("strip-text.mp3");
        QFile notAudio(text);
        QVERIFY(notAudio.open(QIODevice::WriteOnly));
        // A version 1 tag starts with TAG exactly 128 bytes before the end. This text is only 30
        // bytes long, so the word in it must not be taken for one.
        notAudio.write("plain text, TAG at the end? no");
        notAudio.close();
        QVERIFY(!Id3File::stripInPlace(text).isEmpty());
        QCOMPARE(fileBytes(text), QByteArray("plain text, TAG at the end? no"));
        QVERIFY(!Id3File::stripInPlace(m_dir.filePath("missing.mp3")).isEmpty());
    }
};

CORVANE_TEST_MAIN(TestId3File)
#include "tst_Id3File.moc"
