#pragma once

#include "platform/media/AudioTranscoder.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace Corvane::Controller::Stream::SilenceDetection {

// Turns an audio file into another format through the platform's transcoder. Keeps the
// profile of the last format name and builds a new one only when the name changes.
class FileConverter {
public:
    FileConverter() = default;

    // Converts inputFile into the file fileName in folder (an existing one is replaced) and
    // returns its path; a null text when inputFile is null or the conversion fails. A failed
    // conversion leaves no file behind. "WAV" gives 16 kHz mono 16-bit PCM; any other name but
    // "MP3" and "WMA" gives WAV in the source's own rate and channels.
    QCoro::Task<QString> Converter(QString inputFile, QString formatName, QString fileName, QString folder);

    QString CurrentFormat() const { return currentFormat; }
    // Counts the profiles built so far.
    int ProfileRevision() const { return profileRevision; }

private:
    static Platform::AudioProfile profileFor(const QString& formatName);

    std::optional<Platform::AudioProfile> profile;
    QString currentFormat;
    int profileRevision = 0;
};

} // namespace Corvane::Controller::Stream::SilenceDetection
