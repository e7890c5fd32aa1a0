#pragma once

#include <QString>

#include <optional>

namespace Corvane::Platform {

// How long a media file plays. MP3 files are measured by their headers (the info frame of a
// VBR file, else the bit rate and the audio size); ".aac" and ".mp4" files by a discoverer
// that reads as far as it needs. The type is taken from the name, in any letter case.
//
// Threading: no state; any thread, one file per call. The discoverer may take a while, so
// the callers on the UI thread run it on the pool.
class MediaInfo {
public:
    MediaInfo() = delete;

    // Whole milliseconds; nothing for a file that cannot be opened or read as its type, and
    // for any other type.
    static std::optional<qint64> durationMs(const QString& path);

private:
    static std::optional<qint64> mp3DurationMs(const QString& path);
    static std::optional<qint64> discoveredDurationMs(const QString& path);
};

} // namespace Corvane::Platform
