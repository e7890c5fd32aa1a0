/*
 * Searches byte arrays for masked patterns and reads big-endian bit fields and sync-safe integers
 * from them. The frame parser finds a sync with FindBitPattern and then takes the header apart
 * with MaskBits. Null arrays and bad ranges throw, while a search without a match returns -1.
 */
#include "common/shoutcast/BitTools.h"

#include <stdexcept>
#include <string>

namespace Corvane::Common::ShoutCast {

namespace {

// Null and empty differ here: an empty array passes and is left to the caller's own checks.
void requireNotNull(const QByteArray& value, const char* name)
{
    if (value.isNull())
        throw std::invalid_argument(std::string(name) + " must not be null");
}

} // namespace

int BitTools::FindBitPattern(const QByteArray& data, const QByteArray& pattern, const QByteArray& mask, int startIndex)
{
    requireNotNull(data, "data");
    requireNotNull(pattern, "pattern");
    requireNotNull(mask, "mask");
    // This comes before the index check, so data shorter than the pattern gives -1 even with a
    // start index out of range.
    if (pattern.isEmpty() || data.isEmpty() || data.size() < pattern.size() || mask.size() != pattern.size())
        return -1;
    if (startIndex < 0 || startIndex >= data.size())
        throw std::out_of_range("Start index must be in the range [0,data.Length-1]");

    // A failed partial match restarts one byte after its first byte, so a match that begins
    // inside the partial one ("0A 0A 0B" for "0A 0B") is still found.
    const auto* d = reinterpret_cast<const unsigned char*>(data.constData());
    const auto* p = reinterpret_cast<const unsigned char*>(pattern.constData());
    const auto* m = reinterpret_cast<const unsigned char*>(mask.constData());
    const qsizetype length = pattern.size();
    // A start index behind this point but still inside the data skips the loop and gives -1.
    const qsizetype lastStart = data.size() - length;
    for (qsizetype i = startIndex; i <= lastStart; ++i) {
        // The mask is applied to the data and not to the pattern, so a pattern bit set outside the
        // mask can never match. With FF F0 as both, the bytes FF F1 match, since F1 & F0 is F0.
        if ((d[i] & m[0]) != p[0])
            continue;
        qsizetype j = 1;
        while (j < length && (d[i + j] & m[j]) == p[j])
            ++j;
        if (j == length)
            return int(i);
    }
    return -1;
}

int BitTools::FindBytePattern(const QByteArray& data, const QByteArray& pattern, int startIndex)
{
    // A null pattern keeps a null mask, so FindBitPattern reports the pattern as the null
    // argument.
    const QByteArray mask = pattern.isNull() ? QByteArray() : QByteArray(pattern.size(), char(0xFF));
    return FindBitPattern(data, pattern, mask, startIndex);
}

// Bit 0 is the highest bit of byte 0, and the field comes back right-aligned.
int BitTools::MaskBits(const QByteArray& data, int firstBit, int maskSize)
{
    requireNotNull(data, "data");
    if (data.isEmpty() || firstBit < 0 || maskSize < 1)
        throw std::invalid_argument("data array, firstBit, or maskSize are too small");
    if (qint64(firstBit) + maskSize > qint64(data.size()) * ByteSize)
        throw std::invalid_argument("Attempting to mask outside of the data array");
    if (maskSize > 32)
        throw std::invalid_argument("maskSize is larger than an integer");

    const int firstByte = firstBit / ByteSize;
    const int lastByte = (firstBit + maskSize - 1) / ByteSize;
    // A 32-bit field that starts inside a byte touches five bytes, which is why 64 bits are
    // needed.
    quint64 joined = 0;
    for (int i = firstByte; i <= lastByte; ++i)
        joined = (joined << ByteSize) | quint8(data[i]);
    // Drops the bits behind the field. For firstBit 18 and maskSize 4 the field lies in byte 2, so
    // the shift is 24 - 4 - 18 = 2 and the mask is 15.
    const int shift = ((lastByte + 1) * ByteSize - maskSize - firstBit) % ByteSize;
    const quint64 field = (joined >> shift) & ((quint64(1) << maskSize) - 1);
    // A full 32-bit field with its top bit set comes out negative.
    return int(quint32(field));
}

int BitTools::ConvertSyncSafeToInt32(const QByteArray& syncSafeData, int startIndex)
{
    requireNotNull(syncSafeData, "syncSafeData");
    if (startIndex < 0 || startIndex >= syncSafeData.size())
        throw std::out_of_range("startIndex is outside of the syncSafeData array");
    if (syncSafeData.size() < SyncSafeIntegerSize)
        throw std::invalid_argument("syncSafeData array is smaller than an integer(4 bytes)");
    if (qint64(startIndex) + 3 >= syncSafeData.size())
        throw std::out_of_range("This startIndex is too close to the end of the data array");

    // Each byte carries seven bits, hence the steps of 7: 00 00 02 01 gives 2 * 128 + 1 = 257.
    const auto byte = [&](int k) { return int(quint8(syncSafeData[startIndex + k])); };
    return byte(0) << 21 | byte(1) << 14 | byte(2) << 7 | byte(3);
}

} // namespace Corvane::Common::ShoutCast
