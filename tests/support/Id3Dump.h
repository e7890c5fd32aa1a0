#pragma once

#include <QJsonObject>
#include <QString>

namespace Corvane::Tests {

// An MP3 file's tags as an independent reader (python3-mutagen plus a raw frame walk,
// tests/support/id3_dump.py) sees them: "present", "version", "order" (frame ids),
// "TIT2"/"TPE1"/"TALB" {text, encoding}, "pictures", "comments", "id3v1".
class Id3Dump {
public:
    // An empty object when the reader failed.
    static QJsonObject read(const QString& path);
};

} // namespace Corvane::Tests
