#pragma once

#include <QByteArray>

#include <optional>

namespace Corvane::Platform {

// The rules by which a download goes on from the bytes its file holds: where to ask from, what
// an answer means for the file, and when a broken transfer is tried again. Pure functions of
// what was sent and what came back, so the engine only carries them out.
class DownloadResume {
public:
    // A Content-Range value: "bytes FIRST-LAST/TOTAL", "bytes FIRST-LAST/*" or "bytes */TOTAL";
    // -1 where the value leaves a number open.
    struct Range {
        qint64 first = -1;
        qint64 last = -1;
        qint64 total = -1;
    };
    // None for anything else (other units, signs, a LAST before FIRST or beyond TOTAL).
    static std::optional<Range> parseContentRange(const QByteArray& value);

    // What the request asked for.
    struct Sent {
        // Bytes kept in the file and asked for from here on with Range; 0: the whole content.
        qint64 offset = 0;
        // The content's size as last seen; 0: unknown.
        qint64 total = 0;
        // Validators of the kept bytes, as received with them.
        QByteArray etag;
        QByteArray lastModified;
    };
    // The final answer's status line and headers.
    struct Received {
        int status = 0;
        QByteArray etag;
        QByteArray lastModified;
        qint64 contentLength = -1;
        std::optional<Range> range;
    };
    enum class Action {
        Append, // the body continues the file from the offset
        StartOver, // the body is the whole content: the file is written again from its start
        Restart, // the answer is dropped and the whole content asked for again
        Complete, // the file holds the whole content already; the body is not part of it
        Fail, // an answer that carries no content
    };
    struct Decision {
        Action action = Action::Fail;
        // The content's size by this answer; 0: unknown.
        qint64 total = 0;
    };

    // What guards a range in If-Range: a strong tag, else the date; empty: nothing does.
    static QByteArray ifRange(const QByteArray& etag, const QByteArray& lastModified);
    // Where a resume asks from: the file's size when a validator guards the bytes and they do
    // not go past the known total; otherwise 0, the whole content.
    static qint64 resumeOffset(qint64 fileSize, qint64 total, const QByteArray& etag, const QByteArray& lastModified);
    static Decision decide(const Sent& sent, const Received& received);
    // The pause before try number `retry` (from 1) after a stall or a broken connection: the
    // first delay, doubled with each try up to a minute; none once `maxRetries` tries have been
    // made.
    static std::optional<int> retryDelayMs(int retry, int maxRetries, int firstDelayMs);
};

} // namespace Corvane::Platform
