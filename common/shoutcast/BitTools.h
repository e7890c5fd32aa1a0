#pragma once

#include <QByteArray>

namespace Corvane::Common::ShoutCast {

// Bit- and byte-pattern routines over byte arrays. A null QByteArray stands for a missing array:
// it fails with std::invalid_argument naming the parameter; range errors are std::out_of_range.
class BitTools {
public:
    BitTools() = delete;

    static constexpr int SyncSafeIntegerSize = 4;
    static constexpr int ByteSize = 8;

    // Index of the first position where every data byte, masked, equals the pattern byte; -1 if none.
    static int FindBitPattern(const QByteArray& data, const QByteArray& pattern, const QByteArray& mask,
                              int startIndex = 0);
    static int FindBytePattern(const QByteArray& data, const QByteArray& pattern, int startIndex = 0);

    // The maskSize bits from firstBit on; bit 0 is the most significant bit of data[0].
    static int MaskBits(const QByteArray& data, int firstBit, int maskSize);

    static int ConvertSyncSafeToInt32(const QByteArray& syncSafeData, int startIndex);
};

} // namespace Corvane::Common::ShoutCast
