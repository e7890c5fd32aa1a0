/*
 * Holds fixed lengths in seconds and their byte counterparts, which the constructor works out once
 * from the byte rate and the getters hand out unchanged.
 */
#pragma once

#include <QtGlobal>

namespace Corvane::Controller::Streaming {

// The window of the silence search around a reported song end, in seconds and in stream bytes.
class StreamSilenceParameters {
public:
    explicit StreamSilenceParameters(qint32 byteRate);

    double SilenceLengthInSeconds() const { return silenceLengthInSeconds; }
    double SearchWindowLeftInSeconds() const { return searchWindowLeftInSeconds; }
    double SearchWindowRightInSeconds() const { return searchWindowRightInSeconds; }
    double TotalSearchWindowInSeconds() const { return totalSearchWindowInSeconds; }
    qint32 SilenceLengthInBytes() const { return silenceLengthInBytes; }
    qint32 SearchWindowLeftInBytes() const { return searchWindowLeftInBytes; }
    qint32 SearchWindowRightInBytes() const { return searchWindowRightInBytes; }
    qint32 TotalSearchWindowInBytes() const { return totalSearchWindowInBytes; }

private:
    // The seconds are declared before the byte fields because members are initialized in this
    // order and the constructor computes the bytes from them.
    double silenceLengthInSeconds = 0.75;
    double searchWindowLeftInSeconds = 2.0;
    double searchWindowRightInSeconds = 2.0;
    double totalSearchWindowInSeconds = searchWindowLeftInSeconds + searchWindowRightInSeconds;
    // At 16000 bytes per second: 12000 for the silence, 32000 for either side and 64000 in total.
    qint32 silenceLengthInBytes;
    qint32 searchWindowLeftInBytes;
    qint32 searchWindowRightInBytes;
    qint32 totalSearchWindowInBytes;
};

} // namespace Corvane::Controller::Streaming
