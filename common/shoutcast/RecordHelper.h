#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace Corvane::Common::ShoutCast {

// Arithmetic and copies of the ring file: absolute stream positions land at
// position modulo the ring length, so reads wrap at the physical end of the file.
// A ring length of 0 throws std::invalid_argument; a device that fails a seek,
// read or write throws std::runtime_error.
class RecordHelper {
public:
    RecordHelper() = default;

    // "~" + marker + "-" + guid for the recording formats, "" for any other.
    QString GetTempFileName(const QString& format, const QString& guid) const;

    // Copies neededLength bytes of the ring from sourceBeginPosition through buffer into
    // destination. The copy ends early only when the ring yields nothing even right after
    // a wrap (an empty ring file or an empty buffer). Returns the bytes copied.
    // The source's position is restored; the destination's stays behind the written bytes.
    qint64 CopyStreams(QIODevice& source, QIODevice& destination, qint64 sourceBeginPosition, qint64 sourceEndPosition,
                       qint64 neededLength, qint64 ringLength, QByteArray& buffer) const;

    // Fills resultBytes from the ring at sourceBeginPosition, wrapping once at most.
    void GetSequenceBytes(QIODevice& source, qint64 sourceBeginPosition, qint64 ringLength,
                          QByteArray& resultBytes) const;

    bool CheckRange(qint64 beginPosition, qint64 endPosition, qint64 possibleRingMinPosition,
                    qint64 possibleRingMaxPosition) const;
    qint32 GetNumberOfRing(qint64 position, qint64 ringLength) const;
    qint64 GetPositionAtRing(qint64 position, qint64 ringLength) const;
    qint64 GetPositionWithArrearge(qint64 position, qint32 byteRate, qint32 arreargeLengthInSeconds) const;
};

} // namespace Corvane::Common::ShoutCast
