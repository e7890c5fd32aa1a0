/*
 * Maps growing stream positions onto a ring of fixed length and copies data out of it. Callers
 * pass absolute byte positions; GetPositionAtRing reduces them to an offset, and CopyStreams and
 * GetSequenceBytes read on from there, going back to offset 0 when the device runs out. Both put
 * the source's position back once they finish, so a caller can go on from where it was. The
 * remaining methods compute names and numbers without touching a device.
 */
#include "common/shoutcast/RecordHelper.h"

#include "common/CommonConstants.h"

#include <QIODevice>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Corvane::Common::ShoutCast {

namespace {

// Division and remainder are both undefined in C++ for these two cases, so this has to run before
// either.
void checkDivision(qint64 position, qint64 ringLength)
{
    if (ringLength == 0)
        throw std::invalid_argument("ring length is 0");
    if (ringLength == -1 && position == std::numeric_limits<qint64>::min())
        throw std::overflow_error("ring position overflows");
}

[[noreturn]] void fail(const QIODevice& device, const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + device.errorString().toStdString());
}

void seekTo(QIODevice& device, qint64 position)
{
    if (!device.seek(position))
        fail(device, "cannot set the ring position");
}

qint64 readInto(QIODevice& device, char* data, qint64 count)
{
    const qint64 got = device.read(data, count);
    if (got < 0)
        fail(device, "cannot read the ring");
    return got;
}

void writeAll(QIODevice& device, const char* data, qint64 count)
{
    while (count > 0) {
        const qint64 written = device.write(data, count);
        // A partial write goes round again; 0 counts as a failure, since otherwise the loop might
        // never end.
        if (written <= 0)
            fail(device, "cannot write the copy");
        data += written;
        count -= written;
    }
}

} // namespace

// The format is matched exactly, case included, and an unknown one gives an empty name. IDLING and
// CONTINUE share a marker, so the name does not tell them apart.
QString RecordHelper::GetTempFileName(const QString& format, const QString& guid) const
{
    QString marker;
    if (format == QLatin1String("MP3"))
        marker = QString(CommonConstants::MP3_BASE64);
    else if (format == QLatin1String("AAC"))
        marker = QString(CommonConstants::AAC_BASE64);
    else if (format == QLatin1String("AACP"))
        marker = QString(CommonConstants::AACP_BASE64);
    else if (format == QLatin1String("WAV"))
        marker = QString(CommonConstants::WAV_BASE64);
    else if (format == QLatin1String("IDLING") || format == QLatin1String("CONTINUE"))
        marker = QString(CommonConstants::IDLING_BASE64);
    else
        return QString(QLatin1String(""));
    return QLatin1Char('~') + marker + QLatin1Char('-') + guid;
}

qint64 RecordHelper::CopyStreams(QIODevice& source, QIODevice& destination, qint64 sourceBeginPosition,
                                 qint64 /*sourceEndPosition: the length decides*/, qint64 neededLength,
                                 qint64 ringLength, QByteArray& buffer) const
{
    const qint64 start = GetPositionAtRing(sourceBeginPosition, ringLength);
    const qint64 remembered = source.pos();
    seekTo(source, start);

    qint64 copied = 0;
    if (neededLength > 0) {
        qint64 count = std::min<qint64>(buffer.size(), neededLength);
        bool justWrapped = false;
        while (copied < neededLength) {
            const qint64 got = readInto(source, buffer.data(), count);
            // An empty read triggers the wrap, not ringLength, so the device must end where the
            // ring does. With a 1000-byte ring, begin 2900, length 300 and a 256-byte buffer:
            // start at 900, read 100 bytes, get an empty read, go back to 0, read 200.
            if (got == 0) {
                // Nothing even from the start of the file: the ring holds nothing to copy.
                if (justWrapped)
                    break;
                seekTo(source, 0);
                justWrapped = true;
                continue;
            }
            justWrapped = false;
            writeAll(destination, buffer.constData(), got);
            copied += got;
            // Shrinks the last read so that nothing beyond neededLength is copied.
            count = std::min(count, neededLength - copied);
        }
    }

    seekTo(source, remembered);
    return copied;
}

void RecordHelper::GetSequenceBytes(QIODevice& source, qint64 sourceBeginPosition, qint64 ringLength,
                                    QByteArray& resultBytes) const
{
    const qint64 start = GetPositionAtRing(sourceBeginPosition, ringLength);
    const qint64 remembered = source.pos();
    seekTo(source, start);

    const qint64 size = resultBytes.size();
    const qint64 got = readInto(source, resultBytes.data(), size);
    // A short read is taken as the end of the ring, and the rest comes from offset 0. The caller
    // sets the length through the size of resultBytes.
    if (got < size) {
        seekTo(source, 0);
        readInto(source, resultBytes.data() + got, size - got);
    }

    seekTo(source, remembered);
}

bool RecordHelper::CheckRange(qint64 beginPosition, qint64 endPosition, qint64 possibleRingMinPosition,
                              qint64 possibleRingMaxPosition) const
{
    return beginPosition >= possibleRingMinPosition && endPosition <= possibleRingMaxPosition;
}

// Position 2900 in a ring of 1000 lies in round 2, counted from 0, at offset 900 as
// GetPositionAtRing gives it.
qint32 RecordHelper::GetNumberOfRing(qint64 position, qint64 ringLength) const
{
    checkDivision(position, ringLength);
    return static_cast<qint32>(position / ringLength);
}

qint64 RecordHelper::GetPositionAtRing(qint64 position, qint64 ringLength) const
{
    checkDivision(position, ringLength);
    return position % ringLength;
}

qint64 RecordHelper::GetPositionWithArrearge(qint64 position, qint32 byteRate, qint32 arreargeLengthInSeconds) const
{
    // A 32-bit product would wrap for huge rates and step forward instead of back.
    const qint64 delay = qint64(byteRate) * qint64(arreargeLengthInSeconds);
    qint64 result = 0;
    // With a positive delay an overflow means a result far below 0, so it becomes 0 like other
    // negative results; a negative delay can only overflow upwards. Position 100000 at 16000
    // bytes/s and 10 seconds gives -60000, hence 0.
    if (__builtin_sub_overflow(position, delay, &result))
        return delay > 0 ? 0 : std::numeric_limits<qint64>::max();
    return result < 0 ? 0 : result;
}

} // namespace Corvane::Common::ShoutCast
