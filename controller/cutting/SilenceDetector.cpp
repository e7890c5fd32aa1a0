#include "controller/cutting/SilenceDetector.h"



#include <algorithm>

namespace Corvane::Controller::Stream::SilenceDetection {

SilencePoint SilenceDetector::SilenceTracker(const QByteArray& data)
{
    const int step = (maxRmsSilence - minRmsSilence) / (numSilenceTrackers - 1);
    const QList<SilenceProbe> probes = CreateSilenceProbes(data);
    for (int level = 0; level < numSilenceTrackers; ++level) {
        const SilenceStorage storage = FindSilencePoint(minRmsSilence + level * step, level, probes);
        if (!storage.Points.isEmpty())
            return storage.Points.first();
    }
    return SilencePoint();
}

QList<SilenceDetector::SilenceProbe> SilenceDetector::CreateSilenceProbes(const QByteArray& data)
{
    QList<SilenceProbe> probes;
    QList<qint16> window;
    window.reserve(byterate / bytesPerSingleChannelSample + 1);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype advance = qsizetype(bytesPerSingleChannelSample) * channels;
    qsizetype byteCount = 0;
    int index = 0;
    // A last odd byte is no sample.
    for (qsizetype position = 0; position + 2 <= data.size(); position += advance, byteCount += advance) {
        const auto sample = qint16(quint16(bytes[position]) | quint16(bytes[position + 1]) << 8);
        window.append(sample == -32768 ? qint16(32767) : qint16(sample < 0 ? -sample : sample));
        if (byteCount >= byterate) {
            probes.append(SilenceProbe{float(index), GetMedian(window)});
            ++index;
            window.clear();
            byteCount = 0;
        }
    }
    return probes;
}

SilenceStorage SilenceDetector::FindSilencePoint(int rms, int silenceThreshold, const QList<SilenceProbe>& probes)
{
    SilenceStorage storage;
    storage.Threshold = rms;
    for (const SilenceProbe& probe : probes) {
        if (probe.Seconds > startScanPosition && probe.Amplitude < rms) {
            const auto index = qint32(probe.Seconds);
            SilencePoint point;
            point.SecondsToPoint = index;
            point.BytesToPoint = quint64(qint32(channels * byterate * index));
            point.PoverOfPoint = probe.Amplitude;
            point.SilenceThresholdLevel = silenceThreshold;
            storage.Points.append(point);
        }
    }
    std::stable_sort(storage.Points.begin(), storage.Points.end(),
                     [](const SilencePoint& a, const SilencePoint& b) { return a.PoverOfPoint < b.PoverOfPoint; });
    return storage;
}

qint16 SilenceDetector::GetMedian(QList<qint16> values)
{
    // The element a full sort would put at count / 2.
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace Corvane::Controller::Stream::SilenceDetection
