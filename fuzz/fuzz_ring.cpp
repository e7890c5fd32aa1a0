// The ring arithmetic, the copies out of a ring file and the pattern search, each checked
// against its plain definition: a position lands at position modulo the ring length, a copy
// reads the ring's bytes in order across its end, the search finds the first occurrence that
// ends within its window.
#include "common/shoutcast/KMPsearch.h"
#include "common/shoutcast/RecordHelper.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

using Corvane::Common::ShoutCast::KMPsearch;
using Corvane::Common::ShoutCast::RecordHelper;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Reads the fuzz input front to back; past its end everything is 0.
class InputReader {
public:
    InputReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    quint32 number(int bytes)
    {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | (m_at < m_size ? m_data[m_at++] : 0);
        return value;
    }

    QByteArray bytes(size_t count)
    {
        count = std::min(count, m_size - m_at);
        const QByteArray out(reinterpret_cast<const char*>(m_data + m_at), qsizetype(count));
        m_at += count;
        return out;
    }

    QByteArray rest() { return bytes(m_size - m_at); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

void checkArithmetic(const RecordHelper& helper, qint64 position, qint64 ringLength, qint32 byteRate, qint32 seconds)
{
    const qint64 at = helper.GetPositionAtRing(position, ringLength);
    const qint32 rings = helper.GetNumberOfRing(position, ringLength);
    require(at >= 0 && at < ringLength);
    require(qint64(rings) * ringLength + at == position);

    const qint64 earlier = helper.GetPositionWithArrearge(position, byteRate, seconds);
    require(earlier == std::max<qint64>(0, position - qint64(byteRate) * seconds));
}

void checkCopies(const RecordHelper& helper, const QByteArray& ring, qint64 begin, qint64 needed, int bufferSize,
                 int sequenceSize, qint64 sourcePosition)
{
    const qint64 length = ring.size();
    QByteArray file = ring;
    QBuffer source(&file);
    require(source.open(QIODevice::ReadOnly) && source.seek(sourcePosition));

    QByteArray copy;
    QBuffer destination(&copy);
    require(destination.open(QIODevice::WriteOnly));
    QByteArray buffer(bufferSize, '\0');
    require(helper.CopyStreams(source, destination, begin, begin + needed, needed, length, buffer) == needed);
    require(source.pos() == sourcePosition);
    require(copy.size() == needed);
    const qint64 start = begin % length;
    for (qint64 i = 0; i < needed; ++i)
        require(copy[i] == ring[(start + i) % length]);

    // One wrap at most; what neither read reaches keeps its bytes.
    QByteArray sequence(sequenceSize, '\x5A');
    helper.GetSequenceBytes(source, begin, length, sequence);
    require(source.pos() == sourcePosition);
    const qint64 reached = std::min<qint64>(sequenceSize, (length - start) + length);
    for (qint64 i = 0; i < sequenceSize; ++i)
        require(sequence[i] == (i < reached ? ring[(start + i) % length] : '\x5A'));
}

int plainSearch(const QByteArray& pattern, const QByteArray& block, int window)
{
    const qsizetype examined = std::min<qsizetype>(std::max(window, 0), block.size());
    for (qsizetype at = 0; at + pattern.size() <= examined; ++at) {
        if (std::equal(pattern.begin(), pattern.end(), block.begin() + at))
            return int(at);
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputReader input(data, size);
    const RecordHelper helper;

    // Few enough rings for their count to fit its 32 bits.
    const qint64 position = input.number(4) & 0x7FFFFFFF;
    const qint64 ringLength = 1 + input.number(3);
    const qint32 byteRate = qint32(input.number(3));
    const qint32 seconds = qint32(input.number(1));
    checkArithmetic(helper, position, ringLength, byteRate, seconds);

    // A ring file of up to 255 bytes, copied from anywhere, through buffers of any size.
    const QByteArray ring = input.bytes(1 + input.number(1));
    if (!ring.isEmpty()) {
        const qint64 begin = input.number(2);
        const qint64 needed = input.number(2) % (3 * ring.size() + 1);
        const int bufferSize = 1 + int(input.number(1));
        const int sequenceSize = int(input.number(1));
        const qint64 sourcePosition = input.number(1) % ring.size();
        checkCopies(helper, ring, begin, needed, bufferSize, sequenceSize, sourcePosition);
    }

    // Small alphabets give many partial matches.
    const quint32 shape = input.number(1);
    const int window = int(input.number(2)) - 16;
    QByteArray pattern = input.bytes(1 + shape % 12);
    QByteArray block = input.rest();
    if (shape & 0x80) {
        for (char& c : pattern)
            c = char('a' + quint8(c) % 3);
        for (char& c : block)
            c = char('a' + quint8(c) % 3);
    }
    if (!pattern.isEmpty())
        require(KMPsearch(pattern, window).Search(block) == plainSearch(pattern, block, window));
    return 0;
}
