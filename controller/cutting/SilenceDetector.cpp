/*
 * Looks for a quiet second in an audio file or in an encoded excerpt. Both routes end in the same
 * steps on a pool thread: the PCM is split into one-second windows, each is reduced to a median
 * loudness, and SilenceTracker raises a threshold until some window lies below it. The file route
 * first has the converter write a temporary file, which is deleted after the search or when a step
 * throws. A search that fails gives nullopt, while one that ran without success gives a default
 * SilencePoint.
 */
#include "controller/cutting/SilenceDetector.h"

#include "common/files/TemporaryRecording.h"
#include "platform/async/RunOnPool.h"
#include "platform/media/PcmDecoder.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>
#include <exception>
#include <vector>

namespace Corvane::Controller::Stream::SilenceDetection {

SilenceDetector::SilenceDetector() : decoder(std::make_shared<Platform::PcmDecoder>(byterate / 2, channels)) {}

QCoro::Task<std::optional<SilencePoint>> SilenceDetector::GetSilenceCharacteristic(QString inputFile,
                                                                                   QString formatName, QString folder)
{
    const QString fileName = TemporaryFileName();
    QString converted;
    try {
        converted = co_await converter.Converter(inputFile, formatName, fileName, folder);
    } catch (const std::exception&) {
        // The converter threw before returning a path, so it is rebuilt from the same folder and
        // name.
        QFile::remove(QDir(folder).filePath(fileName));
        co_return std::nullopt;
    }
    if (converted.isNull())
        co_return std::nullopt;
    auto job = [converted] { return SearchConvertedFile(converted); };
    try {
        co_return co_await Platform::runOnPool(job);
    } catch (const std::exception&) {
        // SearchConvertedFile deletes the file itself; this covers a job that threw before getting
        // that far.
        QFile::remove(converted);
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<SilencePoint>> SilenceDetector::GetSilenceCharacteristic(QByteArray excerpt)
{
    auto job = [excerpt, decoder = decoder]() -> std::optional<SilencePoint> {
        // For example, 980 bytes of PCM plus 44 make 1024 and are refused, while 981 are searched.
        const std::optional<QByteArray> pcm = decoder->decode(excerpt);
        // The same limit as for a converted file, whose header is not held here.
        if (!pcm || pcm->size() + headerLength <= minimumConvertedLength)
            return std::nullopt;
        return SilenceTracker(*pcm);
    };
    try {
        co_return co_await Platform::runOnPool(job);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

std::optional<SilencePoint> SilenceDetector::SearchConvertedFile(const QString& path)
{
    std::optional<SilencePoint> found;
    try {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.size() > minimumConvertedLength) {
            const QByteArray header = file.read(headerLength);
            QByteArray data = file.read(file.size() - headerLength);
            file.close();
            if (header.size() == headerLength)
                found = SilenceTracker(data);
        }
    } catch (const std::exception&) {
        found.reset();
    }
    // Reached after a caught exception too. The QFile is closed by then, which matters on
    // platforms that refuse to delete an open file.
    QFile::remove(path);
    return found;
}

SilencePoint SilenceDetector::SilenceTracker(const QByteArray& data)
{
    // 32467 / 29 gives a step of 1119, so the thresholds run 300, 1419, 2538 and so on up to
    // 32751. A window whose median is 32751 or more qualifies at no level.
    const int step = (maxRmsSilence - minRmsSilence) / (numSilenceTrackers - 1);
    const QList<SilenceProbe> probes = CreateSilenceProbes(data);
    for (int level = 0; level < numSilenceTrackers; ++level) {
        const SilenceStorage storage = FindSilencePoint(minRmsSilence + level * step, level, probes);
        if (!storage.Points.isEmpty())
            return storage.Points.first();
    }
    return SilencePoint();
}

QString SilenceDetector::TemporaryFileName()
{
    // Named like a ring file: a fresh GUID never names the ring itself.
    return Common::TemporaryRecording::prefix() + QUuid::createUuid().toString(QUuid::WithoutBraces);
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
        // The absolute value of -32768 does not fit into qint16, so it counts as 32767.
        window.append(sample == -32768 ? qint16(32767) : qint16(sample < 0 ? -sample : sample));
        // The first window closes at byte 32000 with 2001 samples; later ones hold 2000. Audio
        // left over after the last full window gives no probe, so PCM of one second or less has
        // none at all.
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
            // Second 3 gives 1 * 32000 * 3 = 96000 bytes.
            point.BytesToPoint = quint64(qint32(channels * byterate * index));
            point.PoverOfPoint = probe.Amplitude;
            point.SilenceThresholdLevel = silenceThreshold;
            storage.Points.append(point);
        }
    }
    // The sort is stable, so of two equally quiet windows the earlier one stays in front and is
    // the one SilenceTracker returns.
    std::stable_sort(storage.Points.begin(), storage.Points.end(),
                     [](const SilencePoint& a, const SilencePoint& b) { return a.PoverOfPoint < b.PoverOfPoint; });
    return storage;
}

// Works on its own copy because nth_element reorders the values. The list must not be empty;
// CreateSilenceProbes calls this only after an append. Of 2000 values it takes the upper of the
// two middle ones.
qint16 SilenceDetector::GetMedian(QList<qint16> values)
{
    // The element a full sort would put at count / 2.
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace Corvane::Controller::Stream::SilenceDetection
