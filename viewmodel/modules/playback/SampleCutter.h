#pragma once

#include <QByteArray>
#include <QList>

namespace Corvane::ViewModel::Modules::Playback {

// Cuts the blocks of a station's player channel into samples of one size, in order, with no
// byte lost or repeated. For a block of L bytes read from position P with samples of B bytes:
// while B is less than what is left, a whole sample comes from the block; when B equals what is
// left, the block's last sample ends it; when B is greater, the rest of the block starts a
// sample that the next block's first bytes complete (a sample spanning two blocks).
//
// Threading: one caller at a time (the channel's filled handler).
class SampleCutter {
public:
    // A size of 0 or less is taken as 1.
    explicit SampleCutter(int sampleSize);

    // The samples that the block completes; the rest waits for the next block.
    QList<QByteArray> Cut(const QByteArray& block);

    // The begun sample, shorter than the size, at the end of the stream; empty when none.
    QByteArray TakeRest();

    int SampleSize() const { return int(sampleBytes.size()); }
    // Bytes of a sample begun in an earlier block.
    int Pending() const { return int(filled); }

private:
    QByteArray sampleBytes;
    qsizetype filled = 0;
};

} // namespace Corvane::ViewModel::Modules::Playback
