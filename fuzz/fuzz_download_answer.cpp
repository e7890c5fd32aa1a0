// Reads arbitrary bytes as the header of a download's answer, line by line as libcurl hands it
// over, and settles what it means for a file that holds some bytes already. Every range it
// accepts is ordered and inside its total, and every decision keeps to the resume rules: bytes
// are appended only at the offset asked for, under a validator, at the recorded size.
#include "platform/net/CurlPolicy.h"
#include "platform/net/DownloadResume.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

using Corvane::Platform::CurlPolicy;
using Corvane::Platform::DownloadResume;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkRange(const std::optional<DownloadResume::Range>& range)
{
    if (!range)
        return;
    require(range->total >= -1);
    require((range->first < 0) == (range->last < 0));
    require(range->first < 0 || range->first <= range->last);
    require(range->total < 0 || range->last < range->total);
    require(range->first >= 0 || range->total >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first line says what the file holds: "OFFSET TOTAL ETAG DATE".
    const qsizetype end = input.indexOf('\n');
    const QList<QByteArray> held = input.left(end < 0 ? 0 : end).split(' ');
    DownloadResume::Sent sent;
    sent.offset = qMax<qint64>(0, held.value(0).toLongLong());
    sent.total = qMax<qint64>(0, held.value(1).toLongLong());
    sent.etag = held.value(2);
    sent.lastModified = held.value(3);

    DownloadResume::Received answer;
    for (const QByteArray& line : input.mid(end + 1).split('\n')) {
        const CurlPolicy::HeaderLine header = CurlPolicy::parseHeader(line.constData(), std::size_t(line.size()));
        require(!header.statusLine || header.name.isEmpty());
        if (header.statusLine) {
            answer = DownloadResume::Received{.status = header.status};
        } else if (header.is("Content-Range")) {
            answer.range = DownloadResume::parseContentRange(header.value);
            checkRange(answer.range);
        } else if (header.is("Content-Length")) {
            bool ok = false;
            const qint64 length = header.value.toLongLong(&ok);
            answer.contentLength = ok && length >= 0 ? length : -1;
        } else if (header.is("ETag")) {
            answer.etag = header.value;
        } else if (header.is("Last-Modified")) {
            answer.lastModified = header.value;
        }
    }

    const DownloadResume::Decision decision = DownloadResume::decide(sent, answer);
    require(decision.total >= 0);
    switch (decision.action) {
    case DownloadResume::Action::Append:
        require(answer.status == 206 && sent.offset > 0 && answer.range && answer.range->first == sent.offset);
        require(!DownloadResume::ifRange(sent.etag, sent.lastModified).isEmpty());
        require(sent.total == 0 || decision.total == 0 || decision.total == sent.total);
        break;
    case DownloadResume::Action::Complete:
        require(answer.status == 416 && decision.total == sent.offset && sent.offset > 0);
        break;
    case DownloadResume::Action::StartOver: require(answer.status == 200 || answer.status == 206); break;
    case DownloadResume::Action::Restart: require(sent.offset > 0); break;
    case DownloadResume::Action::Fail: break;
    }
    const qint64 offset = DownloadResume::resumeOffset(sent.offset, sent.total, sent.etag, sent.lastModified);
    require(offset == 0 || offset == sent.offset);
    return 0;
}
