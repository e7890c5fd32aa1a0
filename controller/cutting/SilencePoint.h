#pragma once

#include <QtGlobal>

namespace Corvane::Controller::Stream::SilenceDetection {

// Where in an excerpt the quietest whole second begins. The default value is the answer
// "no silence found".
class SilencePoint {
public:
    // Index of the one-second window from the start of the excerpt's audio; -1 for none.
    qint32 SecondsToPoint = -1;
    // SecondsToPoint in PCM bytes; 0 for none.
    quint64 BytesToPoint = 0;
    // The window's median absolute sample value; -1 for none.
    qint16 PoverOfPoint = -1;
    // The lowest threshold level (0 to 29) the window qualified at; -1 for none.
    qint32 SilenceThresholdLevel = -1;

    bool operator==(const SilencePoint&) const = default;
};

} // namespace Corvane::Controller::Stream::SilenceDetection
