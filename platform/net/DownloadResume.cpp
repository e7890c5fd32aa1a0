/*
 * Turns file sizes, validators and answer headers into the next step of a download. The offset
 * from resumeOffset goes into the request, the answer's Content-Range is parsed, and decide weighs
 * both to append, start over, ask again, finish or fail. Bytes are appended only when a validator
 * was kept and the answer starts exactly at the offset. Nothing here keeps state between calls.
 */
#include "platform/net/DownloadResume.h"

namespace Corvane::Platform {

namespace {

// Digits only, no sign or blank, and no overflow; -1 otherwise.
qint64 resumeNumber(const QByteArray& text)
{
    // Eighteen digits stay below the qint64 maximum, so the loop needs no overflow check.
    if (text.isEmpty() || text.size() > 18)
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<DownloadResume::Range> DownloadResume::parseContentRange(const QByteArray& value)
{
    const QByteArray text = value.trimmed();
    const qsizetype blank = text.indexOf(' ');
    if (blank <= 0 || text.left(blank).compare("bytes", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QByteArray rangeText = text.mid(blank + 1).trimmed();
    const qsizetype slash = rangeText.indexOf('/');
    if (slash <= 0)
        return std::nullopt;
    const QByteArray span = rangeText.left(slash);
    const QByteArray totalText = rangeText.mid(slash + 1);
    Range range;
    if (totalText != "*") {
        range.total = resumeNumber(totalText);
        if (range.total < 0)
            return std::nullopt;
    }
    if (span == "*")
        return range.total >= 0 ? std::optional<Range>(range) : std::nullopt;
    const qsizetype dash = span.indexOf('-');
    if (dash <= 0)
        return std::nullopt;
    range.first = resumeNumber(span.left(dash));
    range.last = resumeNumber(span.mid(dash + 1));
    // LAST is inclusive: 0-499/500 passes, 0-500/500 does not. A malformed number is -1 and fails
    // here too.
    if (range.first < 0 || range.last < range.first || (range.total >= 0 && range.last >= range.total))
        return std::nullopt;
    return range;
}

QByteArray DownloadResume::ifRange(const QByteArray& etag, const QByteArray& lastModified)
{
    // A weak tag cannot guard a range.
    if (!etag.isEmpty() && !etag.startsWith("W/"))
        return etag;
    return lastModified;
}

qint64 DownloadResume::resumeOffset(qint64 fileSize, qint64 total, const QByteArray& etag,
                                    const QByteArray& lastModified)
{
    // Without a validator nothing tells whether the kept bytes still belong to the content.
    if (fileSize <= 0 || ifRange(etag, lastModified).isEmpty())
        return 0;
    // A file exactly as long as the total still gives its size: asking from 500 of 500 can bring a
    // 416, which decide may take as Complete.
    if (total > 0 && fileSize > total)
        return 0;
    return fileSize;
}

DownloadResume::Decision DownloadResume::decide(const Sent& sent, const Received& received)
{
    const bool ranged = sent.offset > 0;
    switch (received.status) {
    // A server may answer a range request with 200 and the whole content, so the kept bytes are
    // overwritten, not continued.
    case 200: return {Action::StartOver, received.contentLength >= 0 ? received.contentLength : 0};
    case 206: {
        const qint64 rangeTotal = received.range && received.range->total > 0 ? received.range->total : 0;
        if (!ranged) {
            // A part nobody asked for.
            if (received.range && received.range->first > 0)
                return {Action::Fail, 0};
            return {Action::StartOver,
                    rangeTotal > 0 ? rangeTotal : (received.contentLength >= 0 ? received.contentLength : 0)};
        }
        // Appending a part that begins elsewhere would leave a gap or repeat bytes in the file.
        if (ifRange(sent.etag, sent.lastModified).isEmpty() || !received.range || received.range->first != sent.offset)
            return {Action::Restart, 0};
        // A tag missing from the answer does not count as a change. The date is compared only when
        // no tag was kept.
        const bool etagChanged = !sent.etag.isEmpty() && !received.etag.isEmpty() && received.etag != sent.etag;
        const bool dateChanged = sent.etag.isEmpty() && !sent.lastModified.isEmpty() && !received.lastModified.isEmpty()
            && received.lastModified != sent.lastModified;
        if (etagChanged || dateChanged)
            return {Action::Restart, 0};
        // The length of a 206 body covers just the part: offset 300 plus length 200 gives 500.
        const qint64 total = rangeTotal > 0 ? rangeTotal
                                            : (received.contentLength >= 0 ? sent.offset + received.contentLength : 0);
        // Another size is another content, whatever the validators say.
        if (sent.total > 0 && total > 0 && total != sent.total)
            return {Action::Restart, 0};
        return {Action::Append, total};
    }
    case 416: {
        if (!ranged)
            return {Action::Fail, 0};
        // Asked from the end of a whole file: the server says the content is that long.
        const bool whole = received.range && received.range->first < 0 && received.range->total == sent.offset
            && (sent.total == 0 || sent.total == sent.offset) && !ifRange(sent.etag, sent.lastModified).isEmpty();
        // Any other 416 to a ranged request means the offset does not fit the content, so it is
        // fetched anew.
        if (whole)
            return {Action::Complete, sent.offset};
        return {Action::Restart, 0};
    }
    default: return {Action::Fail, 0};
    }
}

std::optional<int> DownloadResume::retryDelayMs(int retry, int maxRetries, int firstDelayMs)
{
    if (retry < 1 || retry > maxRetries)
        return std::nullopt;
    constexpr qint64 kLongestMs = 60 * 1000;
    const qint64 first = qMax(0, firstDelayMs);
    // A first delay above one minute becomes the limit itself, so the pause is then the same for
    // each try.
    const qint64 longest = qMax(first, kLongestMs);
    qint64 delay = first;
    // From 1000 ms the pauses are 1000, 2000, 4000 and so on; try 7 reaches 64000 and is cut to
    // 60000.
    for (int i = 1; i < retry && delay < longest; ++i)
        delay *= 2;
    return int(qMin(delay, longest));
}

} // namespace Corvane::Platform
