/*
 * Feeds numbered blocks through a real data channel into a RecorderModule and checks the ring
 * file, the continuous file, the published recorder state and the notices that let the reader go
 * on. A Harness joins the channel, the state module, the recorder module and, if wanted, a
 * ScriptedCutter in place of the song cutter. Each test starts the module, mostly picks a mode
 * with ManageRecording, feeds blocks and stops it again. Results are read straight after feed, so
 * the tests rely on a block being handled before that call returns.
 */
#include "common/files/FolderWorker.h"
#include "controller/DataChannel.h"
#include "controller/StateModule.h"
#include "controller/streaming/RecorderModule.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTest>
#include <QUuid>

#include <atomic>
#include <csignal>
#include <memory>
#include <stdexcept>

#include <sys/resource.h>

using Corvane::Common::FolderWorker;
using Corvane::Common::RecorderState;
using Corvane::Common::ShadowRecorderState;
using Corvane::Controller::DataChannel;
using Corvane::Controller::StateModule;
using Corvane::Controller::Streaming::IStreamCutActions;
using Corvane::Controller::Streaming::RecorderModule;
using Corvane::Controller::Streaming::StreamInfoBox;

// Runs during static initialisation, before main, so that folders looked up later lie in the
// temporary home.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Used for the channel and for the stream box alike; both must agree on the length of a block.
constexpr int kBlock = 100;

// The start value moves by 17 a block, the bytes inside by 3: block 0 begins 0, 3, 6 and block 1
// begins 17, 20, 23. Swapped or shifted blocks in a file therefore compare unequal.
QByteArray numberedBlock(int n)
{
    QByteArray bytes(kBlock, '\0');
    for (int i = 0; i < kBlock; ++i)
        bytes[i] = char((n * 17 + i * 3) & 0xFF);
    return bytes;
}

// A file that cannot be opened reads as empty.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The song cutter's side as the module sees it: what is due is set by the test, what ran is
// written down with the number of the block it ran for.
class ScriptedCutter : public IStreamCutActions {
public:
    bool IsReady() const override { return ready; }
    bool WaitingFoNextSong() const override { return waiting; }
    // Asking takes the flag away, so one raised flag gives one action even though the module asks
    // again at later blocks.
    bool CheckForEndBeginActions() override { return endBeginDue.exchange(false); }
    // The attempt is noted before the throw, so a failed action is in the list too. The exception
    // is kept in the task and comes out where the module awaits it.
    QCoro::Task<> MakeEndBeginAction() override
    {
        note(QStringLiteral("end/begin"));
        if (failActions)
            throw std::runtime_error("cut failed");
        co_return;
    }
    // Unlike the end/begin flag this one stays up until the action itself lowers it. In a mode
    // that makes no realignment it is still due at the end, and the list shows that it was not
    // acted on.
    bool CheckForRealignmentActions() override { return realignmentDue.load(); }
    QCoro::Task<> MakeRealignmentAction() override
    {
        realignmentDue = false;
        note(QStringLiteral("realignment"));
        co_return;
    }
    void SetXmppWorkerToZeroState() override {}
    void StopXmppWorker() override { stopped = true; }
    QCoro::Task<> SongsFinished() override { co_return; }

    // Returns a copy made under the lock, as note may append from another thread.
    QStringList actions()
    {
        QMutexLocker lock(&mutex);
        return done;
    }

    // Atomic, so that the test can change them while the module reads them on another thread.
    std::atomic<bool> ready{true};
    std::atomic<bool> waiting{true};
    std::atomic<bool> endBeginDue{false};
    std::atomic<bool> realignmentDue{false};
    std::atomic<bool> failActions{false};
    std::atomic<bool> stopped{false};
    std::atomic<int> blockNumber{0};

private:
    // Writes entries such as "end/begin @0": the action and the block that was being handled.
    void note(const QString& what)
    {
        QMutexLocker lock(&mutex);
        done.append(what + QStringLiteral(" @") + QString::number(blockNumber));
    }
    QMutex mutex;
    QStringList done;
};

// Stands for the reader: fills the recorder channel and counts its cleared notices.
struct Harness {
    // 40 bits a second are 5 bytes a second; over a ring of one minute that is 300 bytes, three
    // blocks. The 60 seconds of a continuous file give three blocks as well. Without a cutter the
    // module gets a null factory.
    explicit Harness(bool withCutter = true)
        : box(std::make_shared<StreamInfoBox>(QStringLiteral("s"), QStringLiteral("h"), QStringLiteral("stream"),
                                              QUuid::createUuid().toString(QUuid::WithoutBraces),
                                              QStringLiteral(".aac"), kBlock, 40, 1, QStringLiteral("Module"),
                                              QString(), 60)),
          channel(std::make_shared<DataChannel>(kBlock, 40, 2, false)),
          cutter(withCutter ? std::make_shared<ScriptedCutter>() : nullptr),
          module(RecorderModule::create(
              box, channel, state,
              withCutter ? RecorderModule::CutActionsFactory([this](const auto&) { return cutter; }) : nullptr))
    {
        // The handler captures this, so the destructor has to take it off before the counter goes
        // away.
        clearedToken = channel->OnChannelIsCleared.add([this](int) { ++cleared; });
    }
    ~Harness() { channel->OnChannelIsCleared.remove(clearedToken); }

    // The number is set before the block enters the channel, because the cutter's actions run
    // while the block is handled and note that number.
    void feed(int n)
    {
        if (cutter)
            cutter->blockNumber = n;
        channel->SetBytesToChannel(numberedBlock(n), true);
    }

    QByteArray ring() const { return fileBytes(module->RingRecorder()->RingFilePath()); }

    // Members are built in this order, whatever the initialiser list says: the module is given the
    // box, the channel and the state, and its factory may read the cutter, so it comes after all
    // four.
    std::shared_ptr<StreamInfoBox> box;
    std::shared_ptr<DataChannel> channel;
    StateModule state;
    std::shared_ptr<ScriptedCutter> cutter;
    std::shared_ptr<RecorderModule> module;
    std::atomic<int> cleared{0};
    unsigned long long clearedToken = 0;
};

} // namespace

class TestRecorderModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The default action of SIGXFSZ ends the process. Ignored, a write over the limit fails with
    // EFBIG instead, which the recorder can report.
    void initTestCase() { std::signal(SIGXFSZ, SIG_IGN); }

    // The disk fills while recording continuously: the user is told through the status, and
    // the recorder is not shown as still recording.
    void aWriteFailureIsPublishedAsTheRecordersError()
    {
        Harness harness(false);
        QCoro::waitFor(harness.module->StartRecorderModule());
        QCoro::waitFor(harness.module->ManageRecording(ShadowRecorderState::CONTINUERECORDING_WAIT));
        QCOMPARE(harness.state.Status()->RecorderStateIndex(), ShadowRecorderState::CONTINUERECORDING_WAIT);
        // Taken after the start and the mode switch, so that the only further revision counted is
        // the one of the failure.
        const qint32 revision = harness.state.Status()->ControllerRevision();
        // Only the soft limit is lowered and the hard one kept, so an ordinary user can raise it
        // again. At 150 bytes block 0 fits, and block 1 stops after 50 bytes.
        struct rlimit old = {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        // The ring and the file (no tag: AAC) each take one block and half of the next.
        const struct rlimit lowered = {rlim_t(kBlock + kBlock / 2), old.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
        harness.feed(0);
        harness.feed(1);
        harness.feed(2);
        // The limit holds for the whole process, test output included, so it is lifted before the
        // checks.
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &old), 0);
        QVERIFY(!harness.module->RingRecorder()->Failure().isEmpty());
        // The error is shown by the text; the index falls back to STOPPED, which is also what ends
        // IsRecordingInProgress.
        QCOMPARE(harness.state.Status()->RecorderStateText(), StateModule::RecorderErrorText());
        QCOMPARE(harness.state.Status()->RecorderStateIndex(), ShadowRecorderState::STOPPED);
        QVERIFY(!harness.state.Status()->IsRecordingInProgress());
        // Published once, when it happened.
        QCOMPARE(harness.state.Status()->ControllerRevision(), revision + 1);
        // Reading goes on: the start's notice and one a block.
        QCOMPARE(harness.cleared.load(), 4);
        QCoro::waitFor(harness.module->StopRecorderModule());
    }

    // A mode whose file cannot be made is not shown as taken.
    void aSwitchThatCannotOpenItsFileShowsTheError()
    {
        // The ring is already running when the folder is blocked, so the failure seen here is that
        // of the continuous file alone.
        Harness harness(false);
        QCoro::waitFor(harness.module->StartRecorderModule());
        // Where the folder was, a file is: no recording can be made there.
        const QString folder = FolderWorker().GetFolderForRecording(QStringLiteral("radio"),
                                                                    QStringLiteral("continual"));
        const QString away = folder + QStringLiteral(" away");
        // A plain file in the folder's place makes an open below it fail even for root, which
        // removed permissions would not.
        QVERIFY(QDir().rename(folder, away));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCoro::waitFor(harness.module->ManageRecording(ShadowRecorderState::CONTINUERECORDING_WAIT));
        // The folder is put back before the results are checked: a failing check leaves the
        // function at once and would leave the blocker to the tests that follow.
        QVERIFY(blocker.remove());
        QVERIFY(QDir().rename(away, folder));
        QVERIFY(harness.module->RingRecorder()->Failure().startsWith(QStringLiteral("Continuous file not opened: ")));
        QCOMPARE(harness.state.Status()->RecorderStateText(), StateModule::RecorderErrorText());
        QCOMPARE(harness.state.Status()->RecorderStateIndex(), ShadowRecorderState::STOPPED);
        // Asking again is a new attempt; leaving the mode shows the idle ring.
        QCoro::waitFor(harness.module->ManageRecording(ShadowRecorderState::IDLINGRECORDING));
        // A successful switch replaces the shown error, so the index goes from STOPPED back to
        // idling.
        QCOMPARE(harness.state.Status()->RecorderStateIndex(), ShadowRecorderState::IDLINGRECORDING);
        QCoro::waitFor(harness.module->StopRecorderModule());
    }

    void startOpensTheRingBeforeTheFirstBlock()
    {
        // With no block fed yet, the ring file must exist and the channel be in use; the first
        // block then has a place to go.
        Harness harness(false);
        QCoro::waitFor(harness.module->StartRecorderModule());
        QCOMPARE(harness.module->Status(), RecorderState::STARTED);
        QVERIFY(harness.channel->InUse());
        // The start itself lets the reader fill the channel.
        QCOMPARE(harness.cleared.load(), 1);
        QVERIFY(QFile::exists(harness.module->RingRecorder()->RingFilePath()));
        QCOMPARE(harness.state.Status()->RecorderStateIndex(), ShadowRecorderState::IDLINGRECORDING);
        for (int n = 0; n < 3; ++n)
            harness.feed(n);
        // One notice from the start and one for each of the three blocks.
        QCOMPARE(harness.cleared.load(), 4);
        QCOMPARE(harness.ring(), numberedBlock(0) + numberedBlock(1) + numberedBlock(2));

        // Kept before the stop, which removes the file.
        const QString ringPath = harness.module->RingRecorder()->RingFilePath();
        QCoro::waitFor(harness.module->StopRecorderModule());
        QCOMPARE(harness.module->Status(), RecorderState::STOPPED);
        QVERIFY(!QFile::exists(ringPath));
    }

    void blocksKeptWhileTheCutterIsBusyGoFirst()
    {
        Harness harness;
        QCoro::waitFor(harness.module->StartRecorderModule());
        // While the cutter is not ready the module puts blocks into its BufferWriter and leaves
        // the ring file alone.
        harness.cutter->ready = false;
        harness.feed(0);
        harness.feed(1);
        QVERIFY(harness.module->BufferWriter().IsFilled());
        QCOMPARE(harness.ring(), QByteArray());
        // One notice from the start and two for the kept blocks: a busy cutter does not hold up
        // the reader.
        QCOMPARE(harness.cleared.load(), 3);
        harness.cutter->ready = true;
        // This block finds the cutter ready again. The kept blocks 0 and 1 are written before it,
        // so the ring has the order of the stream and the buffer is empty.
        harness.feed(2);
        QVERIFY(!harness.module->BufferWriter().IsFilled());
        QCOMPARE(harness.ring(), numberedBlock(0) + numberedBlock(1) + numberedBlock(2));
        QCoro::waitFor(harness.module->StopRecorderModule());
        QVERIFY(harness.cutter->stopped);
    }

    void oneActionPerBlock_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected");
        // Both actions are due at block 0, but a block takes one. End/begin goes first, and the
        // realignment, still due, is made at block 1.
        const QStringList both{QStringLiteral("end/begin @0"), QStringLiteral("realignment @1")};
        QTest::newRow("cutting, waiting") << int(ShadowRecorderState::RECORDANDCUT_WAIT) << both;
        QTest::newRow("idling: no realignment")
            << int(ShadowRecorderState::IDLINGRECORDING) << QStringList{QStringLiteral("end/begin @0")};
        QTest::newRow("continuous: no realignment")
            << int(ShadowRecorderState::CONTINUERECORDING_WAIT) << QStringList{QStringLiteral("end/begin @0")};
    }

    void oneActionPerBlock()
    {
        QFETCH(int, mode);
        Harness harness;
        QCoro::waitFor(harness.module->StartRecorderModule());
        QCoro::waitFor(harness.module->ManageRecording(ShadowRecorderState(mode)));
        // Both flags are raised before the first block, so the order in the list is the module's
        // choice and not the order of feeding.
        harness.cutter->endBeginDue = true;
        harness.cutter->realignmentDue = true;
        harness.feed(0);
        harness.feed(1);
        // A third block with nothing new due shows that neither action is repeated.
        harness.feed(2);
        QTEST(harness.cutter->actions(), "expected");
        QCoro::waitFor(harness.module->StopRecorderModule());
    }

    void failingActionStillLetsTheNextBlockBeRead()
    {
        Harness harness;
        QCoro::waitFor(harness.module->StartRecorderModule());
        // The action throws when block 0 is handled. The flag was already taken by the check, so
        // block 1 meets no action.
        harness.cutter->failActions = true;
        harness.cutter->endBeginDue = true;
        harness.feed(0);
        // The start's notice and the one of block 0, which must come in spite of the exception:
        // without it the reader would wait forever for a free channel.
        QCOMPARE(harness.cleared.load(), 2);
        harness.feed(1);
        QCOMPARE(harness.cleared.load(), 3);
        QCOMPARE(harness.ring(), numberedBlock(0) + numberedBlock(1));
        QCoro::waitFor(harness.module->StopRecorderModule());
    }

    void shownState_data()
    {
        // A waiting mode is shown two higher once a track end was seen: 303 becomes 305 and 304
        // becomes 306. Idling, 302, has no such pair and stays as it is.
        QTest::addColumn<int>("requested");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("afterTrackEnd");
        QTest::newRow("cut, before a track end") << 303 << true << 303 << 305;
        QTest::newRow("cut, after a track end") << 303 << false << 305 << 305;
        QTest::newRow("continuous, before") << 304 << true << 304 << 306;
        QTest::newRow("continuous, after") << 304 << false << 306 << 306;
        QTest::newRow("idling") << 302 << true << 302 << 302;
    }

    void shownState()
    {
        QFETCH(int, requested);
        QFETCH(bool, waiting);
        Harness harness;
        QCoro::waitFor(harness.module->StartRecorderModule());
        // Set before the switch, because ManageRecording picks the state to show from it.
        harness.cutter->waiting = waiting;
        QCoro::waitFor(harness.module->ManageRecording(ShadowRecorderState(requested)));
        QTEST(int(harness.state.Status()->RecorderStateIndex()), "shown");
        // Only the shown state moves; the ring recorder keeps the mode that was asked for.
        QCOMPARE(int(harness.module->RingRecorder()->RecordType()), requested);
        // The event alone changes the shown state: in the rows that begin with waiting, the cutter
        // still answers true here and 303 turns into 305 all the same.
        harness.cutter->OnXmppRecordingStateChangedEventCome.raise();
        QTEST(int(harness.state.Status()->RecorderStateIndex()), "afterTrackEnd");
        QCoro::waitFor(harness.module->StopRecorderModule());
    }

    void continuousRecordingThroughTheModule()
    {
        Harness harness(false);
        QCoro::waitFor(harness.module->StartRecorderModule());
        QStringList closed;
        const auto token = harness.module->RingRecorder()->OnContinuousFileClosed.add(
            [&](const QString& path) { closed.append(path); });
        // Fed before the switch, so it goes into the ring but must not be in the continuous file.
        harness.feed(0);
        QCoro::waitFor(harness.module->ManageRecording(ShadowRecorderState::CONTINUERECORDING_WAIT));
        harness.feed(1);
        harness.feed(2);
        // Leaving the mode closes and names the file before the wait returns, so block 3 cannot
        // get into it.
        QCoro::waitFor(harness.module->ManageRecording(ShadowRecorderState::IDLINGRECORDING));
        harness.feed(3);
        QCOMPARE(closed.size(), 1);
        // Compared whole, as an .aac recording has no tag in front of its audio.
        QCOMPARE(fileBytes(closed.first()), numberedBlock(1) + numberedBlock(2));
        // Four blocks in a ring of three: the fourth is back at the start.
        QCOMPARE(harness.ring(), numberedBlock(3) + numberedBlock(1) + numberedBlock(2));
        QCoro::waitFor(harness.module->StopRecorderModule());
        // The handler refers to the local list, so it is removed while that list still exists; the
        // harness outlives the list.
        harness.module->RingRecorder()->OnContinuousFileClosed.remove(token);
    }
};

CORVANE_TEST_MAIN(TestRecorderModule)
#include "tst_RecorderModule.moc"
