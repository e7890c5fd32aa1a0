#pragma once

#include "platform/tags/Id3Values.h"

#include <QString>

#include <optional>

namespace Corvane::Platform {

// ID3 tags of MP3 files through TagLib. Tags are written as ID3v2.3 with UTF-16 texts
// (comments in language "eng" with empty descriptions).
class Id3File {
public:
    // Makes destination a copy of source without any ID3v1, ID3v2 or APE tag and, when
    // values are given, with one ID3v2.3 tag of them at its start. The copy is built in a
    // temporary file next to destination, checked, and renamed over destination only when
    // complete: on failure destination (and source) keep what they held. source and
    // destination may be the same file. A source that holds no audio (empty, or tags
    // only) gives the tag alone, for audio to be appended. Returns the empty text on
    // success, else why not.
    static QString rewrite(const QString& source, const QString& destination, const Id3Values* values);

    // Removes every ID3v1, ID3v2 and APE tag of the file where it lies, without a copy.
    // A file that is neither MP3 audio, tags nor empty is refused and left as it is.
    // Returns the empty text on success, else why not.
    static QString stripInPlace(const QString& path);

    // The tags of the file; nothing when it cannot be read as MP3.
    static std::optional<Id3Contents> read(const QString& path);
};

} // namespace Corvane::Platform
