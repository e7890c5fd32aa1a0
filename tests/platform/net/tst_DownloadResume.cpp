/*
 * Checks, as tables of plain values, the rules for picking up an interrupted HTTP download. Each
 * test slot runs once for each row of the _data slot that shares its name. The tables cover
 * reading a Content-Range header, judging a response against the request, choosing the offset and
 * If-Range value for a request, and spacing the retries. No network or file is touched, and the
 * tests share no state; only answers() joins two steps, passing the parsed range on to decide().
 */
#include "platform/net/DownloadResume.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

using Corvane::Platform::DownloadResume;
using Action = DownloadResume::Action;

// Lets QtTest store an Action in a table column and fetch it again. It has to stand outside any
// namespace and before the first use in addColumn() or QFETCH.
Q_DECLARE_METATYPE(DownloadResume::Action)

class TestDownloadResume : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void contentRanges_data();
    void contentRanges();
    void answers_data();
    void answers();
    void resumeOffsets_data();
    void resumeOffsets();
    void retryDelays_data();
    void retryDelays();
};

// In a valid row -1 marks a part the header leaves open. In an invalid row the three numbers are
// only filler, since contentRanges() returns before comparing them.
void TestDownloadResume::contentRanges_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<qint64>("total");

    // Both ends are inclusive byte positions: 0-499 is 500 bytes.
    QTest::newRow("span and total") << QByteArray("bytes 0-499/1234") << true << qint64(0) << qint64(499)
                                    << qint64(1234);
    QTest::newRow("total unknown") << QByteArray("bytes 500-999/*") << true << qint64(500) << qint64(999) << qint64(-1);
    // The form a 416 response uses: no span, just the current size.
    QTest::newRow("unsatisfied: total only")
        << QByteArray("bytes */1234") << true << qint64(-1) << qint64(-1) << qint64(1234);
    QTest::newRow("unit in capitals") << QByteArray("BYTES 1-2/3") << true << qint64(1) << qint64(2) << qint64(3);
    QTest::newRow("blanks around") << QByteArray("  bytes 1-2/3 ") << true << qint64(1) << qint64(2) << qint64(3);
    // Either the span or the total may be unknown, but not both.
    QTest::newRow("nothing known") << QByteArray("bytes */*") << false << qint64(-1) << qint64(-1) << qint64(-1);
    QTest::newRow("other unit") << QByteArray("items 0-1/2") << false << qint64(-1) << qint64(-1) << qint64(-1);
    QTest::newRow("last before first") << QByteArray("bytes 5-4/10") << false << qint64(-1) << qint64(-1) << qint64(-1);
    // Positions count from zero, so with a total of 10 the highest valid last is 9.
    QTest::newRow("last at the total") << QByteArray("bytes 0-10/10") << false << qint64(-1) << qint64(-1)
                                       << qint64(-1);
    QTest::newRow("no total") << QByteArray("bytes 0-5") << false << qint64(-1) << qint64(-1) << qint64(-1);
    // Only bare digits count as a number. General integer parsing, such as toLongLong(), would
    // accept the plus sign.
    QTest::newRow("signed start") << QByteArray("bytes +1-5/10") << false << qint64(-1) << qint64(-1) << qint64(-1);
    QTest::newRow("negative start") << QByteArray("bytes -1-5/10") << false << qint64(-1) << qint64(-1) << qint64(-1);
    // Twenty digits exceed the qint64 maximum of 9223372036854775807. The whole header is refused,
    // rather than the total being taken as unknown.
    QTest::newRow("overflowing number") << QByteArray("bytes 0-1/99999999999999999999") << false << qint64(-1)
                                        << qint64(-1) << qint64(-1);
    QTest::newRow("empty") << QByteArray() << false << qint64(-1) << qint64(-1) << qint64(-1);
}

void TestDownloadResume::contentRanges()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(qint64, total);
    const auto range = DownloadResume::parseContentRange(text);
    QCOMPARE(range.has_value(), valid);
    // The comparison above has already returned on a mismatch, so an empty range here is an
    // expected one and must not be dereferenced.
    if (!range)
        return;
    QCOMPARE(range->first, first);
    QCOMPARE(range->last, last);
    QCOMPARE(range->total, total);
}

// The offset and the sent columns describe the request; status and the columns from etag to
// contentRange describe the response; action and the last total are the expected decision. A total
// of 0 means unknown, while a contentLength of -1 means that none was stated. Restart and Fail
// expect a total of 0.
void TestDownloadResume::answers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("sentTotal");
    QTest::addColumn<QByteArray>("sentEtag");
    QTest::addColumn<QByteArray>("sentDate");
    QTest::addColumn<QByteArray>("etag");
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<qint64>("contentLength");
    QTest::addColumn<QByteArray>("contentRange");
    QTest::addColumn<Action>("action");
    QTest::addColumn<qint64>("total");

    // The quotes are part of an entity tag, and a weak tag carries W/ in front of them.
    const QByteArray a("\"a\"");
    const QByteArray b("\"b\"");
    const QByteArray day1("Wed, 21 Oct 2026 07:28:00 GMT");
    const QByteArray day2("Thu, 22 Oct 2026 07:28:00 GMT");
    const QByteArray none;

    QTest::newRow("206 at the offset under the same tag: append")
        << 206 << qint64(100) << qint64(300) << a << none << a << none << qint64(200) << QByteArray("bytes 100-299/300")
        << Action::Append << qint64(300);
    // A validator that the response leaves out is not taken as a change; only a differing one is.
    QTest::newRow("206 that repeats no validator: append")
        << 206 << qint64(100) << qint64(300) << a << none << none << none << qint64(200)
        << QByteArray("bytes 100-299/300") << Action::Append << qint64(300);
    QTest::newRow("206 under the same date: append")
        << 206 << qint64(100) << qint64(300) << none << day1 << none << day1 << qint64(200)
        << QByteArray("bytes 100-299/300") << Action::Append << qint64(300);
    // 100 bytes held plus 200 to come make 300, which agrees with a last position of 299.
    QTest::newRow("206 of unknown total: the length tells it")
        << 206 << qint64(100) << qint64(0) << a << none << a << none << qint64(200) << QByteArray("bytes 100-299/*")
        << Action::Append << qint64(300);
    // Another tag means other content: appending would join the start of one version to the end of
    // another.
    QTest::newRow("206 with another tag: restart")
        << 206 << qint64(100) << qint64(300) << a << none << b << none << qint64(200) << QByteArray("bytes 100-299/300")
        << Action::Restart << qint64(0);
    QTest::newRow("206 with another date and no tag sent: restart")
        << 206 << qint64(100) << qint64(300) << none << day1 << none << day2 << qint64(200)
        << QByteArray("bytes 100-299/300") << Action::Restart << qint64(0);
    // The body starts at byte 50 while 100 bytes are held, so appending would put it in the wrong
    // place.
    QTest::newRow("206 from another offset: restart")
        << 206 << qint64(100) << qint64(300) << a << none << a << none << qint64(250) << QByteArray("bytes 50-299/300")
        << Action::Restart << qint64(0);
    QTest::newRow("206 without Content-Range: restart") << 206 << qint64(100) << qint64(300) << a << none << a << none
                                                        << qint64(200) << QByteArray() << Action::Restart << qint64(0);
    // The recorded total of 300 and the 400 named here contradict each other, and the matching tag
    // does not outweigh that.
    QTest::newRow("206 of another total under the same tag: restart")
        << 206 << qint64(100) << qint64(300) << a << none << a << none << qint64(300) << QByteArray("bytes 100-399/400")
        << Action::Restart << qint64(0);
    // With no tag or date sent, nothing shows that the bytes held and the new ones come from the
    // same version, even though the numbers fit.
    QTest::newRow("206 to a range no validator guarded: restart")
        << 206 << qint64(100) << qint64(300) << none << none << none << none << qint64(200)
        << QByteArray("bytes 100-299/300") << Action::Restart << qint64(0);
    // A weak tag promises equivalent content, not identical bytes, so it cannot vouch for joining
    // two parts.
    QTest::newRow("206 to a range only a weak tag guarded: restart")
        << 206 << qint64(100) << qint64(300) << QByteArray("W/\"a\"") << none << QByteArray("W/\"a\"") << none
        << qint64(200) << QByteArray("bytes 100-299/300") << Action::Restart << qint64(0);
    // A 200 body is the whole file from its first byte, so it cannot follow the 100 bytes held.
    // The total comes from the Content-Length.
    QTest::newRow("200 to a range: start over") << 200 << qint64(100) << qint64(300) << a << none << a << none
                                                << qint64(300) << QByteArray() << Action::StartOver << qint64(300);
    // The -1 of an unstated length becomes 0 in the decision and is not passed on as a total.
    QTest::newRow("200 without a length: total unknown")
        << 200 << qint64(0) << qint64(0) << none << none << none << none << qint64(-1) << QByteArray()
        << Action::StartOver << qint64(0);
    // The span starts at zero, just where a whole request does, so the response is handled like a
    // 200.
    QTest::newRow("206 from zero to a whole request: start over")
        << 206 << qint64(0) << qint64(0) << none << none << a << none << qint64(300) << QByteArray("bytes 0-299/300")
        << Action::StartOver << qint64(300);
    // Nothing is held, so a body from byte 100 would leave a gap. A restart would only repeat the
    // same whole request.
    QTest::newRow("206 from elsewhere to a whole request: fail")
        << 206 << qint64(0) << qint64(0) << none << none << a << none << qint64(200) << QByteArray("bytes 100-299/300")
        << Action::Fail << qint64(0);
    // Asking from byte 300 of a 300-byte file is out of range because all of it is already held.
    // The contentLength of 9 belongs to the error body and must not end up as the total.
    QTest::newRow("416 naming the file's size: complete")
        << 416 << qint64(300) << qint64(300) << a << none << none << none << qint64(9) << QByteArray("bytes */300")
        << Action::Complete << qint64(300);
    QTest::newRow("416 naming the file's size, total not known: complete")
        << 416 << qint64(300) << qint64(0) << none << day1 << none << none << qint64(9) << QByteArray("bytes */300")
        << Action::Complete << qint64(300);
    // The server's file has 200 bytes but 300 are held, so those cannot be a part of it.
    QTest::newRow("416 naming another size: restart")
        << 416 << qint64(300) << qint64(300) << a << none << none << none << qint64(9) << QByteArray("bytes */200")
        << Action::Restart << qint64(0);
    // The size named equals the offset, yet the recorded total of 500 says the download was of a
    // different file.
    QTest::newRow("416 where the recorded total differs: restart")
        << 416 << qint64(300) << qint64(500) << a << none << none << none << qint64(9) << QByteArray("bytes */300")
        << Action::Restart << qint64(0);
    QTest::newRow("416 without Content-Range: restart")
        << 416 << qint64(300) << qint64(300) << a << none << none << none << qint64(9) << QByteArray()
        << Action::Restart << qint64(0);
    // Equal size alone does not prove equal content; some validator must have been sent.
    QTest::newRow("416 to a range no validator guarded: restart")
        << 416 << qint64(300) << qint64(300) << none << none << none << none << qint64(9) << QByteArray("bytes */300")
        << Action::Restart << qint64(0);
    QTest::newRow("416 to a whole request: fail")
        << 416 << qint64(0) << qint64(0) << none << none << none << none << qint64(9) << QByteArray("bytes */300")
        << Action::Fail << qint64(0);
    QTest::newRow("404: fail") << 404 << qint64(100) << qint64(300) << a << none << none << none << qint64(9)
                               << QByteArray() << Action::Fail << qint64(0);
    QTest::newRow("no status: fail") << 0 << qint64(0) << qint64(0) << none << none << none << none << qint64(-1)
                                     << QByteArray() << Action::Fail << qint64(0);
}

void TestDownloadResume::answers()
{
    QFETCH(int, status);
    QFETCH(qint64, offset);
    QFETCH(qint64, sentTotal);
    QFETCH(QByteArray, sentEtag);
    QFETCH(QByteArray, sentDate);
    QFETCH(QByteArray, etag);
    QFETCH(QByteArray, date);
    QFETCH(qint64, contentLength);
    QFETCH(QByteArray, contentRange);
    QFETCH(Action, action);
    QFETCH(qint64, total);

    // The values are matched to the members by position. Neighbours share a type, offset with
    // sentTotal and tag with date, so a swap would still compile.
    const DownloadResume::Sent sent{offset, sentTotal, sentEtag, sentDate};
    // Parsing happens here, so a malformed or absent header reaches decide() as an empty range.
    const DownloadResume::Received received{status, etag, date, contentLength,
                                            DownloadResume::parseContentRange(contentRange)};
    const DownloadResume::Decision decision = DownloadResume::decide(sent, received);
    QCOMPARE(decision.action, action);
    QCOMPARE(decision.total, total);
}

// A total of 0 means unknown. The offset and the If-Range value come from separate functions, so a
// row can expect an offset of zero and still a validator.
void TestDownloadResume::resumeOffsets_data()
{
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QByteArray>("etag");
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QByteArray>("ifRange");

    const QByteArray day("Wed, 21 Oct 2026 07:28:00 GMT");
    QTest::newRow("strong tag: from the file's end")
        << qint64(100) << qint64(300) << QByteArray("\"a\"") << QByteArray() << qint64(100) << QByteArray("\"a\"");
    // A strong tag wins over the date, as it identifies the exact bytes.
    QTest::newRow("tag and date: the tag guards")
        << qint64(100) << qint64(300) << QByteArray("\"a\"") << day << qint64(100) << QByteArray("\"a\"");
    QTest::newRow("date only: from the file's end")
        << qint64(100) << qint64(300) << QByteArray() << day << qint64(100) << day;
    // The weak tag is passed over, and the date alone is enough to resume.
    QTest::newRow("weak tag and a date: the date guards")
        << qint64(100) << qint64(300) << QByteArray("W/\"a\"") << day << qint64(100) << day;
    QTest::newRow("weak tag only: from zero")
        << qint64(100) << qint64(300) << QByteArray("W/\"a\"") << QByteArray() << qint64(0) << QByteArray();
    QTest::newRow("no validator ever received: from zero")
        << qint64(100) << qint64(300) << QByteArray() << QByteArray() << qint64(0) << QByteArray();
    // 400 bytes held of a 300-byte file cannot be a beginning of it. The tag is still returned,
    // because ifRange() is given no sizes.
    QTest::newRow("file beyond the total: from zero")
        << qint64(400) << qint64(300) << QByteArray("\"a\"") << QByteArray() << qint64(0) << QByteArray("\"a\"");
    // Without a known total there is no limit to check the 400 bytes against.
    QTest::newRow("total unknown: from the file's end")
        << qint64(400) << qint64(0) << QByteArray("\"a\"") << QByteArray() << qint64(400) << QByteArray("\"a\"");
    QTest::newRow("empty file: from zero")
        << qint64(0) << qint64(300) << QByteArray("\"a\"") << QByteArray() << qint64(0) << QByteArray("\"a\"");
}

void TestDownloadResume::resumeOffsets()
{
    QFETCH(qint64, fileSize);
    QFETCH(qint64, total);
    QFETCH(QByteArray, etag);
    QFETCH(QByteArray, date);
    QFETCH(qint64, offset);
    QFETCH(QByteArray, ifRange);
    QCOMPARE(DownloadResume::resumeOffset(fileSize, total, etag, date), offset);
    QCOMPARE(DownloadResume::ifRange(etag, date), ifRange);
}

// Retries count from 1, and each delay is the first one doubled retry - 1 times: the third is 1000
// * 2 * 2 = 4000 ms.
void TestDownloadResume::retryDelays_data()
{
    QTest::addColumn<int>("retry");
    QTest::addColumn<int>("maxRetries");
    QTest::addColumn<int>("firstDelayMs");
    // -1: no further try.
    QTest::addColumn<int>("delayMs");

    QTest::newRow("first try after the first delay") << 1 << 3 << 1000 << 1000;
    QTest::newRow("second after twice as long") << 2 << 3 << 1000 << 2000;
    QTest::newRow("third after four times as long") << 3 << 3 << 1000 << 4000;
    // maxRetries is inclusive: the third of 3 is still made, the fourth is not.
    QTest::newRow("no fourth: the error stands") << 4 << 3 << 1000 << -1;
    QTest::newRow("no tries at all") << 1 << 0 << 1000 << -1;
    // Unlimited doubling would give 1000 * 2^39, far beyond an int. From a first delay of 1000 the
    // cap already applies at the seventh retry, where 64000 would be due.
    QTest::newRow("a long row waits a minute at most") << 40 << 50 << 1000 << 60000;
    // The cap never shortens the first delay. Doubling would give 180000, and the result is held
    // at 90000 rather than cut to 60000.
    QTest::newRow("a first delay above a minute stays") << 2 << 3 << 90000 << 90000;
}

void TestDownloadResume::retryDelays()
{
    QFETCH(int, retry);
    QFETCH(int, maxRetries);
    QFETCH(int, firstDelayMs);
    QFETCH(int, delayMs);
    const std::optional<int> delay = DownloadResume::retryDelayMs(retry, maxRetries, firstDelayMs);
    // An empty result means no further try; -1 can stand for it because no row expects a negative
    // delay.
    QCOMPARE(delay.value_or(-1), delayMs);
}

CORVANE_TEST_MAIN(TestDownloadResume)

#include "tst_DownloadResume.moc"
