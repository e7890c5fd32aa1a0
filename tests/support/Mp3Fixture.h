#pragma once

#include <QString>
#include <QStringList>

namespace Corvane::Tests {

// Real MP3 files made at test time with sox (a sine tone) and lame.
class Mp3Fixture {
public:
    // Encodes `seconds` of a tone into path; extra lame arguments add tags
    // ("--tt", "Old", "--add-id3v2" ...). Returns false when a tool failed.
    static bool make(const QString& path, double seconds = 1.0, const QStringList& lameArguments = {});
};

} // namespace Corvane::Tests
