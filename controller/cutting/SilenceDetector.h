#pragma once

#include "controller/cutting/FileConverter.h"
#include "controller/cutting/SilencePoint.h"
#include "controller/cutting/SilenceStorage.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace Corvane::Platform {
class PcmDecoder;
}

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
    // Converted files of at most this many bytes, header included, are not searched.
    static constexpr int minimumConvertedLength = 1024;

    SilenceDetector();

    // Converts inputFile (formatName "WAV" for a meaningful search) into a temporary file in
    // folder, searches it and deletes it. Nothing when the search cannot run: no converted
    // file, one of at most 1024 bytes, or a failure while reading.
    QCoro::Task<std::optional<SilencePoint>> GetSilenceCharacteristic(QString inputFile, QString formatName,
                                                                      QString folder);
    // The same for an encoded excerpt held in memory: no file is written.
    QCoro::Task<std::optional<SilencePoint>> GetSilenceCharacteristic(QByteArray excerpt);

    // Searches a converted WAV file (a 44-byte header, then the PCM) and deletes it.
    static std::optional<SilencePoint> SearchConvertedFile(const QString& path);
    // The search over 16 kHz mono 16-bit little-endian PCM without a header.
    static SilencePoint SilenceTracker(const QByteArray& data);

    // A name for a temporary file in a recordings folder that the start-up cleaning removes
    // when a run ends before the file is deleted.
    static QString TemporaryFileName();

    FileConverter& Converter() { return converter; }

private:
    static QList<SilenceProbe> CreateSilenceProbes(const QByteArray& data);
    static SilenceStorage FindSilencePoint(int rms, int silenceThreshold, const QList<SilenceProbe>& probes);
    static qint16 GetMedian(QList<qint16> values);

    FileConverter converter;
    // Kept from one excerpt to the next: building the decoding chain costs more than running
    // it. Shared with the search running on the pool, which may outlast the detector.
    std::shared_ptr<Platform::PcmDecoder> decoder;
};

} // namespace Corvane::Controller::Stream::SilenceDetection
