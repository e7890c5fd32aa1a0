// Feeds arbitrary stream bytes to the excerpt decoder's format check: where the audio behind
// the leading ID3v2 tags starts stays inside the bytes, and an empty tag put in front moves
// the audio by its ten bytes and changes neither the start's content nor the kind found.
#include "platform/media/PcmDecoder.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

using Corvane::Platform::PcmDecoder;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype start = PcmDecoder::audioStart(bytes);
    require(start >= 0 && start <= bytes.size());
    const PcmDecoder::Kind kind = PcmDecoder::sniff(bytes);
    require(kind == PcmDecoder::sniff(bytes));
    for (qsizetype from : {qsizetype(0), start, bytes.size(), bytes.size() / 2})
        static_cast<void>(PcmDecoder::sniff(bytes, from));

    const QByteArray tagged = QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00", 10) + bytes;
    require(PcmDecoder::audioStart(tagged) == start + 10);
    require(PcmDecoder::sniff(tagged) == kind);
    return 0;
}
