/*
 * Checks a fixed-size, single-block buffer that a producer fills and a consumer empties, with
 * notices raised in between. Each test builds its own channel, drives it directly and then looks
 * at the copied bytes, the two revision counters and the recorded notices. Writes and reads take a
 * flag that decides whether a notice goes out, so the tests can move data silently and attribute
 * any notice to one particular call.
 */
#include "controller/DataChannel.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

#include <stdexcept>

using Corvane::Controller::DataChannel;

namespace {

// Records the channel number carried by each notice, in order of arrival. The handlers capture
// this object's address, so it must stay in place while the channel can still raise anything.
struct Signals {
    QList<int> filled;
    QList<int> cleared;
    QList<int> stopped;

    explicit Signals(DataChannel& channel)
    {
        channel.OnChannelIsFilled.add([this](int n) { filled.append(n); });
        channel.OnChannelIsCleared.add([this](int n) { cleared.append(n); });
        channel.OnChannelIsStopped.add([this](int n) { stopped.append(n); });
    }
};

} // namespace

class TestDataChannel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aNewChannelIsNotInUse()
    {
        DataChannel channel(16, 128000, 2, false);
        QVERIFY(!channel.InUse());
        QCOMPARE(channel.ChannelSize(), 16);
        QCOMPARE(channel.BitRate(), 128000);
        QCOMPARE(channel.ChannelNumber(), 2);
        QVERIFY(!channel.IsDataFilled());
        QVERIFY(!channel.IsDataCleared());
    }

    void startSignalsEmptiedAndResetsRevisions()
    {
        DataChannel channel(4, 0, 1, false);
        Signals seen(channel);
        // Writing and reading silently lifts the revision to 1 without a notice, so the one
        // cleared entry checked below can only come from the start call.
        channel.SetBytesToChannel("abcd", false);
        QByteArray out(4, '\0');
        channel.GetBytesFromChannel(out, false);
        QCOMPARE(channel.SetRevision(), 1);
        channel.StartStreamChannel();
        QVERIFY(channel.InUse());
        QCOMPARE(seen.cleared, QList<int>{1});
        QCOMPARE(channel.SetRevision(), 0);
        QCOMPARE(channel.GetRevision(), 0);
    }

    void stopTellsOnlyThatTheConsumerLeft()
    {
        DataChannel channel(4, 0, 2, false);
        channel.StartStreamChannel();
        channel.SetBytesToChannel("abcd", false);
        // Attached after the start, because starting raises a cleared notice that would otherwise
        // break the check for an empty list.
        Signals seen(channel);
        channel.StopStreamChannel();
        QVERIFY(!channel.InUse());
        QCOMPARE(channel.SetRevision(), 0);
        QCOMPARE(channel.GetRevision(), 0);
        QVERIFY(seen.filled.isEmpty());
        QVERIFY(seen.cleared.isEmpty());
        QCOMPARE(seen.stopped, QList<int>{2});
    }

    void copiesInAndOut_data()
    {
        QTest::addColumn<bool>("notify");
        QTest::newRow("with notices") << true;
        QTest::newRow("silent") << false;
    }

    void copiesInAndOut()
    {
        QFETCH(bool, notify);
        DataChannel channel(4, 0, 1, false);
        Signals seen(channel);
        channel.SetBytesToChannel("wxyz", notify);
        QVERIFY(channel.IsDataFilled());
        QCOMPARE(channel.SetRevision(), 1);
        // Two bytes longer than the block on purpose: only the first four are overwritten, so the
        // trailing dashes survive as "wxyz--".
        QByteArray out(6, '-');
        channel.GetBytesFromChannel(out, notify);
        QCOMPARE(out, QByteArray("wxyz--"));
        QVERIFY(channel.IsDataCleared());
        QCOMPARE(channel.GetRevision(), 1);
        QCOMPARE(seen.filled, notify ? QList<int>{1} : QList<int>{});
        QCOMPARE(seen.cleared, notify ? QList<int>{1} : QList<int>{});
        // The explicit calls raise their notices whatever the earlier flag was: 1 + 1 = 2 entries
        // when notifying, 0 + 1 = 1 when silent.
        channel.NotifyCleared();
        channel.NotifyFilled();
        QCOMPARE(seen.cleared.size(), notify ? 2 : 1);
        QCOMPARE(seen.filled.size(), notify ? 2 : 1);
    }

    void aSecondWriteOverwrites()
    {
        DataChannel channel(3, 0, 1, false);
        channel.SetBytesToChannel("abc", false);
        // An unread block does not hold up the next write; it is replaced, and both writes count
        // towards the revision.
        channel.SetBytesToChannel("xyz", false);
        QByteArray out(3, '\0');
        channel.GetBytesFromChannel(out, false);
        QCOMPARE(out, QByteArray("xyz"));
        QCOMPARE(channel.SetRevision(), 2);
    }

    void refusesBlocksThatDoNotFit()
    {
        DataChannel channel(3, 0, 1, false);
        QVERIFY_THROWS_EXCEPTION(std::length_error, channel.SetBytesToChannel("abcd", false));
        QByteArray shortBuffer(2, '\0');
        QVERIFY_THROWS_EXCEPTION(std::length_error, channel.GetBytesFromChannel(shortBuffer, false));
        // Both refused calls, four bytes into three and three bytes into two, leave the counters
        // at 0, so a failed copy is not counted.
        QCOMPARE(channel.SetRevision(), 0);
        QCOMPARE(channel.GetRevision(), 0);
    }

    void aFilledHandlerMayTakeTheBlockOnItsThread()
    {
        DataChannel channel(4, 0, 2, false);
        QByteArray taken(4, '\0');
        int cleared = 0;
        // The handler runs inside the write call and calls back into the same channel, so the
        // write must not hold a non-recursive lock while raising. The silent read followed by one
        // explicit notice gives exactly one cleared count.
        channel.OnChannelIsFilled.add([&](int) {
            channel.GetBytesFromChannel(taken, false);
            channel.NotifyCleared();
        });
        channel.OnChannelIsCleared.add([&](int) { ++cleared; });
        channel.SetBytesToChannel("data", true);
        QCOMPARE(taken, QByteArray("data"));
        QCOMPARE(cleared, 1);
    }
};

CORVANE_TEST_MAIN(TestDataChannel)
#include "tst_DataChannel.moc"
