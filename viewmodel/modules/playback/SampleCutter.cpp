/*
 * Regroups blocks of any length into equal samples, carrying an unfinished one between calls in a
 * single buffer whose used length stays below the sample size.
 */
#include "viewmodel/modules/playback/SampleCutter.h"

#include <algorithm>
#include <cstring>

namespace Corvane::ViewModel::Modules::Playback {

SampleCutter::SampleCutter(int sampleSize) : sampleBytes(std::max(sampleSize, 1), '\0') {}

QList<QByteArray> SampleCutter::Cut(const QByteArray& block)
{
    QList<QByteArray> samples;
    const qsizetype size = sampleBytes.size();
    samples.reserve(block.size() / size + 1);
    qsizetype position = 0;
    while (position < block.size()) {
        // At least 1, so the loop advances. With size 4 and two blocks of 6, the first gives one
        // sample and leaves 2 bytes; the second completes that sample with 2, then cuts 4
        // directly.
        const qsizetype take = std::min(size - filled, block.size() - position);
        if (filled == 0 && take == size) {
            samples.append(block.mid(position, size));
        } else {
            std::memcpy(sampleBytes.data() + filled, block.constData() + position, size_t(take));
            filled += take;
            if (filled == size) {
                // A deep copy, because the buffer is overwritten by the next begun sample.
                samples.append(QByteArray(sampleBytes.constData(), size));
                filled = 0;
            }
        }
        position += take;
    }
    return samples;
}

QByteArray SampleCutter::TakeRest()
{
    const QByteArray rest(sampleBytes.constData(), filled);
    filled = 0;
    return rest;
}

} // namespace Corvane::ViewModel::Modules::Playback
