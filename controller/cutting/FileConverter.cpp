/*
 * Maps a format name to a transcoding profile and writes the converted copy on a pool thread,
 * reporting success through the returned path. The cached profile is touched only before the
 * co_await; the pool job works on its own copies of the paths and the profile, so a later call
 * with another format cannot change a running conversion.
 */
#include "controller/cutting/FileConverter.h"

#include "platform/async/RunOnPool.h"

#include <QDir>
#include <QFile>

namespace Corvane::Controller::Stream::SilenceDetection {

using Platform::AudioProfile;
using Platform::AudioTranscoder;

AudioProfile FileConverter::profileFor(const QString& formatName)
{
    AudioProfile made;
    if (formatName == QLatin1String("WAV")) {
        made.channels = 1;
        made.bitsPerSample = 16;
        made.bitrate = 256000;
        made.sampleRate = 16000;
    } else if (formatName == QLatin1String("MP3")) {
        made.container = AudioProfile::Container::Mp3;
    } else if (formatName == QLatin1String("WMA")) {
        made.container = AudioProfile::Container::Wma;
    }
    return made;
}

QCoro::Task<QString> FileConverter::Converter(QString inputFile, QString formatName, QString fileName, QString folder)
{
    if (inputFile.isNull())
        co_return QString();
    // The optional is empty until the first call, which therefore builds a profile whatever the
    // name is.
    if (!profile || formatName != currentFormat) {
        profile = profileFor(formatName);
        currentFormat = formatName;
        ++profileRevision;
    }
    const QString destination = QDir(folder).filePath(fileName);
    auto job = [source = inputFile, destination, wanted = *profile] {
        // The target is first created empty, so a folder that cannot be written to ends the job
        // before any transcoding.
        QFile::remove(destination);
        QFile created(destination);
        if (!created.open(QIODevice::WriteOnly))
            return false;
        created.close();
        if (AudioTranscoder::transcodeFile(source, destination, wanted))
            return true;
        // A half-written or empty file is of no use to anyone.
        QFile::remove(destination);
        return false;
    };
    const bool converted = co_await Platform::runOnPool(job);
    co_return converted ? destination : QString();
}

} // namespace Corvane::Controller::Stream::SilenceDetection
