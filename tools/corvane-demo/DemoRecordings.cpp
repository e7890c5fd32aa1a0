/*
 * Fills an empty recordings folder with sample audio. Each file is made in a temporary folder and
 * reaches its final place only once complete, and that temporary folder goes when seeding returns.
 * The three samples are independent: one that fails is left out of the returned text and the
 * others still count.
 */
#include "DemoRecordings.h"

#include "platform/tags/Id3File.h"
#include "tests/support/AudioFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using Corvane::Tests::AacSpec;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::Mp3Spec;

namespace {

const QString kStation = QStringLiteral("Corvane Demo Radio");

// An empty source path means the file was not made. QFile::rename copies when the folders are on
// different file systems, and refuses to replace an existing target.
bool moved(const QString& from, const QString& to) { return !from.isEmpty() && QFile::rename(from, to); }

} // namespace

QString DemoRecordings::seed(const QString& recordingsFolder, const QString& episodesFolder)
{
    const QDir recordings(recordingsFolder);
    // Hidden files count as content too. The empty result tells the caller that there is nothing
    // to report.
    if (!recordings.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        return {};
    QTemporaryDir work;
    if (!work.isValid())
        return QStringLiteral("no temporary folder for the demo's recordings");

    QStringList made;
    // The recorder's own tag: artist, title, and the station as the first comment.
    const QString song = AudioFixtures::makeMp3(work.path(), Mp3Spec{.seconds = 12.0});
    Corvane::Platform::Id3Values tags;
    tags.artist = QStringLiteral("The Demo Band");
    tags.title = QStringLiteral("Short Song");
    tags.comments << kStation;
    // rewrite() returns an error text, so an empty one is success; it writes the tagged copy
    // straight into the recordings folder.
    if (!song.isEmpty()
        && Corvane::Platform::Id3File::rewrite(song, recordings.filePath(QStringLiteral("The Demo Band-Short Song.mp3")),
                                                &tags)
               .isEmpty())
        made << QStringLiteral("a song");

    if (moved(AudioFixtures::makeAdts(work.path(), AacSpec{.seconds = 30.0}),
              recordings.filePath(kStation + QStringLiteral(".aac"))))
        made << QStringLiteral("a continuous recording");

    if (QDir().mkpath(episodesFolder)
        && moved(AudioFixtures::makeMp3(work.path(), Mp3Spec{.bitRateKbps = 96, .seconds = 20.0}),
                 QDir(episodesFolder).filePath(QStringLiteral("Demo episode one.mp3"))))
        made << QStringLiteral("a downloaded episode");

    return made.isEmpty() ? QStringLiteral("the demo's recordings could not be made (sox, lame, ffmpeg?)")
                          : QStringLiteral("seeded ") + made.join(QStringLiteral(", "));
}
