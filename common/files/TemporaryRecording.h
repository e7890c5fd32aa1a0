#pragma once

#include <QString>

namespace Corvane::Common {

// The files that the recorder names "~" + the idling marker + "-" + a rest while it
// writes them: with a GUID as the rest (always 8-4-4-4-12 hex digits, no braces) the
// ring file of a station, with anything else but a GUID in another form a continuous
// recording that gets its final name when it is closed.
class TemporaryRecording {
public:
    static QString prefix();
    static bool isRingFile(const QString& fileName);
    static bool isUnfinishedRecording(const QString& fileName);
    // The name a continuous recording gets when it is closed: the name without the
    // prefix, + ".mp3" or ".aac" by the file's audio.
    static QString finalName(const QString& filePath);

    // Cleans what an earlier run left in the folder: ring files are deleted, unfinished
    // continuous recordings are renamed to their final names (a free variant when
    // that name is taken). Files changed since this process started belong to this run
    // and are left alone. False at the first file that cannot be handled.
    static bool cleanFolder(const QString& folder);
};

} // namespace Corvane::Common
