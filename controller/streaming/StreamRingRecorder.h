#pragma once

#include "common/ComponentStates.h"
#include "common/ControllerStates.h"
#include "controller/streaming/StreamInfoBox.h"
#include "controller/streaming/StreamObjects.h"
#include "platform/async/AsyncGate.h"
#include "platform/async/WorkCounter.h"
#include "platform/core/Event.h"
#include "platform/tags/Id3Values.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace Corvane::Controller::Streaming {

// Writes every audio block of a recorded stream into the ring file, which holds the last
// minutes of the stream (block k at offset (k mod block count) × metaInt), and, while the user
// records continuously, appends it to the continuous file, one file per hour of audio.
//
// Continuous files carry the temporary prefix while written and get their final name, the base
// name (station, "_", time) + ".mp3"/".aac", when closed (each hour as it closes); MP3 files
// start with the ID3 tag. Both names are taken exclusively: a name another recorder holds is
// never opened or replaced, and each open file is held (TemporaryRecording::holdWhileWritten)
// so that a cleaning beside it leaves it alone. A file that got no audio block is removed, not
// named. A file is written through at every block and synced when closed, so a killed process
// leaves all it received on disk for the next start's cleaning to name. Blocks that come while
// a recording's first file is being opened (tag and cover fetch) are kept and go into it; the
// cover is fetched once per recording, and the next hour's file is opened with that tag in the
// block's own step, so no block falls between two hours.
//
// Failures: a block goes into a file whole or not at all (a failed write is cut back). A
// failed ring or continuous write, or a file that cannot be opened, is the recorder's failure:
// Failure() tells it and OnRecordingFailed raises it once. A continuous recording ends at its
// failure; its file keeps the blocks before it and is named. The next mode switch starts
// afresh.
//
// Threading: made with create() and held by shared_ptr (file work on the pool keeps it alive).
// RecordBytes from the stream's delivering thread, switches from any thread, one at a time.
// Every access to the ring file takes recordLock, the song cutter's reads too (WithRing).
class StreamRingRecorder : public std::enable_shared_from_this<StreamRingRecorder> {
    struct Token {};

public:
    static std::shared_ptr<StreamRingRecorder> create(std::shared_ptr<StreamInfoBox> infoBox,
                                                      std::shared_ptr<StreamObjects> streamObjects,
                                                      std::shared_ptr<std::mutex> recordLock);
    StreamRingRecorder(Token, std::shared_ptr<StreamInfoBox> infoBox, std::shared_ptr<StreamObjects> streamObjects,
                       std::shared_ptr<std::mutex> recordLock);
    ~StreamRingRecorder();
    StreamRingRecorder(const StreamRingRecorder&) = delete;
    StreamRingRecorder& operator=(const StreamRingRecorder&) = delete;

    // The final path of each continuous file once it is closed and named; on a pool thread.
    Platform::Event<QString> OnContinuousFileClosed;
    // Why recording failed, when it did; on the thread the failure happened on, outside the
    // ring lock.
    Platform::Event<QString> OnRecordingFailed;

    QCoro::Task<> SwitchRecordingType(Common::ShadowRecorderState newState);
    void RecordBytes(const QByteArray& recordBytes);
    QCoro::Task<> StopRingRecorder();
    void SetIdlingStreamToZeroState();

    // fn(QFile* ring, const StreamRingParameters&) under the ring lock; ring is null while no
    // ring file is open. The song cutter reads the ring through this.
    template <typename Fn> auto WithRing(Fn&& fn)
    {
        std::lock_guard lock(*recordLock);
        return fn(streamObjects->IdlingStream().get(), std::as_const(infoBox->RingParameters()));
    }

    bool IsReady() const { return isReady; }
    Common::ShadowRecorderState RecordType() const { return recordType; }
    Common::RingRecorderState Status() const { return status; }
    QString RingFilePath() const;
    // Empty while recording goes well.
    QString Failure() const;
    // Audio bytes written whole into continuous files since the recorder was made.
    qint64 ContinuousBytesWritten() const { return continuousBytesWritten; }

private:
    // What a rollover or a close takes out of the writing path.
    struct ClosingFile {
        std::unique_ptr<QFile> file;
        QString path;
        QString baseName;
        // Audio written into it: none, and it is removed.
        qint64 audioBytes = 0;
        // Held from the moment a block's step took it out until it is named.
        std::optional<Platform::WorkCounter::Hold> naming;
    };

    QCoro::Task<> OpenStreamForRecording(Common::ShadowRecorderState recordStatus);
    void OpenRingFile();
    QCoro::Task<> OpenContinueFile();
    // A new continuous file under its temporary name: its path and base name.
    std::pair<QString, QString> CreateContinueFile();
    // Opens the next hour's file under recordLock with the recording's tag; why not, when not.
    QString OpenNextHourFile();
    // Under recordLock: the current continuous file, out of the writing path.
    ClosingFile TakeContinueFile();
    QCoro::Task<> CloseContinueFile();
    QCoro::Task<> DestroyRingRecording();
    // nextHourFailure: why the next hour's file could not be opened.
    std::optional<ClosingFile> StoreTheProgress(QString& nextHourFailure);
    // Names a file taken out by a block's step, off the reading's path.
    void StartRollover(ClosingFile closing);
    // Syncs, closes and names the file (or removes it when it got no audio); on the pool.
    QCoro::Task<> FinishContinueFile(ClosingFile closing);
    // Records the first failure since the last switch and raises it; outside recordLock.
    void Fail(const QString& why);
    static bool IsContinuous(Common::ShadowRecorderState state);

    const std::shared_ptr<std::mutex> recordLock;
    const std::shared_ptr<StreamInfoBox> infoBox;
    const std::shared_ptr<StreamObjects> streamObjects;
    QString destinationIdlingFolder;
    QString destinationIdlingFile;
    QString destinationContinueFolder;
    std::atomic<Common::ShadowRecorderState> recordType{Common::ShadowRecorderState::STOPPED};
    std::atomic<bool> isReady{true};
    std::atomic<Common::RingRecorderState> status{Common::RingRecorderState::NONE};

    // Openings and closings of a recording's continuous files, one at a time.
    Platform::AsyncGate fileGate;
    // Files that blocks' steps took out and that are not yet named: a close waits for them.
    Platform::WorkCounter filesBeingNamed;
    // Under recordLock: blocks go to the continuous path; the file they go to (in
    // streamObjects) or, while the first one is being opened, the kept blocks.
    bool continueWanted = false;
    std::deque<QByteArray> pendingContinueBlocks;
    QString destinationContinueFile;
    QString continueBaseName;
    qint64 continueFileAudioBytes = 0;
    // The tag of the running recording, cover included.
    std::optional<Platform::Id3Values> recordingTag;
    std::atomic<qint64> continuousBytesWritten{0};

    mutable std::mutex failureMutex;
    QString failure;
};

} // namespace Corvane::Controller::Streaming
