#pragma once

#include "controller/cutting/SilencePoint.h"
#include "controller/cutting/SilenceStorage.h"

#include <QByteArray>
#include <QList>

namespace Corvane::Controller::Stream::SilenceDetection {

// Finds the quietest whole second of a short excerpt around a song boundary: the excerpt is
// decoded to 16 kHz mono 16-bit PCM and every second's loudness is the median of every 8th
// sample's absolute value. Window 0 is never chosen. One search at a time per detector.
class SilenceDetector {
public:
    class SilenceProbe {
    public:
        float Seconds = 0;
        qint16 Amplitude = 0;
    };

    static constexpr int byterate = 32000;
    static constexpr int channels = 1;
    static constexpr int bytesPerSingleChannelSample = 16;
    static constexpr int headerLength = 44;
    static constexpr int startScanPosition = 0;
    static constexpr int minRmsSilence = 300;
    static constexpr int maxRmsSilence = 32767;
    static constexpr int numSilenceTrackers = 30;

    SilenceDetector() = default;

    // The search over 16 kHz mono 16-bit little-endian PCM without a header.
    static SilencePoint SilenceTracker(const QByteArray& data);

private:
    static QList<SilenceProbe> CreateSilenceProbes(const QByteArray& data);
    static SilenceStorage FindSilencePoint(int rms, int silenceThreshold, const QList<SilenceProbe>& probes);
    static qint16 GetMedian(QList<qint16> values);
};

} // namespace Corvane::Controller::Stream::SilenceDetection
