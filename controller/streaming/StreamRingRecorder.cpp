/*
 * Writes audio blocks into a ring file and, while a continuous recording is wanted, appends the
 * same blocks to a file that is replaced when it reaches its length limit. RecordBytes drives the
 * writing: it moves the ring's counters on, writes, and hands full files to a pool job that syncs
 * and names them. Mode switches open and close files as coroutines. recordLock guards the files
 * that RecordBytes shares with the switches, and fileGate keeps a switch's work on continuous
 * files from overlapping another's. Failures are raised after recordLock is released.
 */
#include "controller/streaming/StreamRingRecorder.h"

#include "common/files/FolderWorker.h"
#include "common/files/TemporaryRecording.h"
#include "common/shoutcast/IcyAnalyzer.h"
#include "common/shoutcast/RecordHelper.h"
#include "common/tags/ID3Helper.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnPool.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/storage/Files.h"
#include "platform/tags/Id3File.h"

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace Corvane::Controller::Streaming {

using Common::RingRecorderState;
using Common::ShadowRecorderState;
using Common::TemporaryRecording;
using Platform::Files;

namespace {

// Writes the whole block or fails: a short write would shift every later block.
bool writeWhole(QFile& file, const QByteArray& bytes)
{
    // write() may take less than it was given: of 16000 bytes with 6000 taken, the next call
    // starts at byte 6000 with 10000 left. An empty block succeeds without a write.
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 written = file.write(data, left);
        // Zero counts as failure like -1, because a write that takes nothing would keep the loop
        // running.
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// Appends the block whole or not at all: a failed write is cut back to where the block began,
// so no piece of it stays in the file.
bool appendWhole(QFile& file, const QByteArray& bytes, QString& why)
{
    const qint64 before = file.size();
    if (writeWhole(file, bytes))
        return true;
    // Read before resize(), whose own failure could replace the error text of the write.
    why = file.errorString();
    if (!file.resize(before))
        Platform::diagnosticLog(QStringLiteral("Part of a block stays in the file"), file.fileName());
    return false;
}

// Synced before it is closed: the kernel's copy is not yet the disk's. False when the disk
// did not take it.
bool syncAndClose(QFile& file)
{
    if (!file.isOpen())
        return true;
    const bool flushed = file.flush();
    // Has to come before close(), after which there is no handle to sync.
    const bool synced = ::fsync(file.handle()) == 0;
    file.close();
    return flushed && synced && file.error() == QFileDevice::NoError;
}

QString ringLogText(const StreamInfoBox& box) { return QStringLiteral("stream ") + box.StreamId(); }

} // namespace

// Builds the recorder in a shared_ptr, which shared_from_this() in StartRollover needs. The
// constructor is public for make_shared, but its Token is a private type that outside code cannot
// name.
std::shared_ptr<StreamRingRecorder> StreamRingRecorder::create(std::shared_ptr<StreamInfoBox> infoBox,
                                                               std::shared_ptr<StreamObjects> streamObjects,
                                                               std::shared_ptr<std::mutex> recordLock)
{
    return std::make_shared<StreamRingRecorder>(Token(), std::move(infoBox), std::move(streamObjects),
                                                std::move(recordLock));
}

StreamRingRecorder::StreamRingRecorder(Token, std::shared_ptr<StreamInfoBox> infoBox,
                                       std::shared_ptr<StreamObjects> streamObjects,
                                       std::shared_ptr<std::mutex> recordLock)
    : recordLock(std::move(recordLock)), infoBox(std::move(infoBox)), streamObjects(std::move(streamObjects))
{
}

// Takes no lock: the last shared_ptr is gone, and pool work on the recorder holds one of its own.
// The file keeps its temporary name, because naming happens in FinishContinueFile.
StreamRingRecorder::~StreamRingRecorder()
{
    // A recorder dropped without a stop still leaves what it wrote on disk.
    if (auto& file = streamObjects->ContinueStream())
        syncAndClose(*file);
}

QString StreamRingRecorder::RingFilePath() const
{
    std::lock_guard lock(*recordLock);
    return destinationIdlingFile;
}

QString StreamRingRecorder::Failure() const
{
    std::lock_guard lock(failureMutex);
    return failure;
}

// Keeps the first failure and drops later ones until SwitchRecordingType clears the text. Call it
// without recordLock: a handler may come back through WithRing, and one thread cannot lock a
// std::mutex twice. failureMutex is released before the event for the same reason.
void StreamRingRecorder::Fail(const QString& why)
{
    {
        std::lock_guard lock(failureMutex);
        if (!failure.isEmpty())
            return;
        failure = why;
    }
    Platform::diagnosticLog(QStringLiteral("Recording failed: ") + why, ringLogText(*infoBox));
    OnRecordingFailed.raise(why);
}

bool StreamRingRecorder::IsContinuous(ShadowRecorderState state)
{
    return state == ShadowRecorderState::CONTINUERECORDING || state == ShadowRecorderState::CONTINUERECORDING_WAIT;
}

// A block whose size is not MetaInt, or that comes while no ring is open, is dropped without
// moving the counters, because offsets are counted in whole MetaInt steps. Files to name and the
// failure to raise are gathered under recordLock and dealt with after it is released.
void StreamRingRecorder::RecordBytes(const QByteArray& recordBytes)
{
    isReady = false;
    std::vector<ClosingFile> closed;
    QString failed;
    {
        std::lock_guard lock(*recordLock);
        try {
            QFile* ring = streamObjects->IdlingStream().get();
            if (ring && recordBytes.size() == infoBox->MetaInt()) {
                if (std::optional<ClosingFile> full = StoreTheProgress(failed)) {
                    // The hold is taken while recordLock is still held. CloseContinueFile takes
                    // that lock before it waits for filesBeingNamed, so it cannot miss this file.
                    full->naming.emplace(filesBeingNamed.hold());
                    closed.push_back(std::move(*full));
                }
                const StreamRingParameters& ringParameters = infoBox->RingParameters();
                // Steps count from 1: with a MetaInt of 16000, step 1 writes at 0 and step 3 at
                // 32000. The cast makes the product 64-bit.
                const qint64 offset = qint64(ringParameters.RingMetaintStep() - 1) * infoBox->MetaInt();
                // A failed seek skips the write, which would otherwise land on another block.
                if (!ring->seek(offset) || !writeWhole(*ring, recordBytes))
                    failed = QStringLiteral("Ring write failed: ") + ring->errorString();
                // Also reached after a failed ring write, so the continuous file still gets the
                // block. StoreTheProgress may just have cleared the flag.
                if (continueWanted) {
                    QFile* continuous = streamObjects->ContinueStream().get();
                    QString why;
                    if (!continuous) {
                        pendingContinueBlocks.push_back(recordBytes);
                    } else if (appendWhole(*continuous, recordBytes, why)) {
                        continueFileAudioBytes += recordBytes.size();
                        continuousBytesWritten += recordBytes.size();
                    } else {
                        // The recording ends here; its file keeps the whole blocks before.
                        failed = QStringLiteral("Continuous write failed: ") + why;
                        continueWanted = false;
                        // Leaves the stream pointer null; with continueWanted off, the following
                        // blocks go to the ring alone.
                        closed.push_back(TakeContinueFile());
                        closed.back().naming.emplace(filesBeingNamed.hold());
                    }
                }
            }
        } catch (...) {
            // Turned into a failure text so that files already in closed still reach StartRollover
            // below.
            failed = QStringLiteral("Block not recorded: ") + Platform::exceptionText(std::current_exception());
        }
    }
    for (ClosingFile& file : closed)
        StartRollover(std::move(file));
    if (!failed.isEmpty())
        Fail(failed);
    isReady = true;
}

// Empties what it reads, so the writing path has no open file afterwards and a second call yields
// an empty ClosingFile, which FinishContinueFile passes over.
StreamRingRecorder::ClosingFile StreamRingRecorder::TakeContinueFile()
{
    ClosingFile closing;
    closing.file = std::move(streamObjects->ContinueStream());
    closing.path = std::exchange(destinationContinueFile, QString());
    closing.baseName = std::exchange(continueBaseName, QString());
    closing.audioBytes = std::exchange(continueFileAudioBytes, 0);
    return closing;
}

// Advances the ring by one block and swaps a full continuous file for the next one. Runs under
// recordLock before the write, so the counters already include the block RecordBytes is about to
// store.
std::optional<StreamRingRecorder::ClosingFile> StreamRingRecorder::StoreTheProgress(QString& nextHourFailure)
{
    StreamRingParameters& ring = infoBox->RingParameters();
    // Steps run from 1 to the block count and start over: in a ring of 100 blocks, block 101 gets
    // step 1 again and RingCounter goes up by one.
    if (ring.RingMetaintStep() < ring.RingLengthInMetaintCount()) {
        ring.setRingMetaintStep(ring.RingMetaintStep() + 1);
    } else {
        ring.setRingCounter(ring.RingCounter() + 1);
        ring.setRingMetaintStep(1);
    }
    // Positions count bytes of the stream, not of the file. In a ring of 1600000 bytes with blocks
    // of 16000, the 101st block brings the maximum to 1616000 and the minimum to 16000, as the
    // oldest block is overwritten.
    ring.setCurrentMaxPosition(ring.CurrentMaxPosition() + infoBox->MetaInt());
    if (ring.CurrentMaxPosition() > ring.RingLengthInByteCount())
        ring.setCurrentMinPosition(ring.CurrentMinPosition() + infoBox->MetaInt());

    std::optional<ClosingFile> closing;
    if (continueWanted) {
        // Only an open file is full; while the first one opens its blocks are kept for it.
        if (streamObjects->ContinueStream()
            && ring.ContinueStreamLengthInBytes() >= ring.MaxLengthForContinueRecordingInBytes()) {
            // The length is tested before this block is added: with a limit of 32000 and blocks of
            // 16000, the third block finds 32000 and becomes the first of the next file.
            closing.emplace(TakeContinueFile());
            ring.setContinueStreamLengthInBytes(0);
            // The block written now is the first of the next hour's file.
            if (const QString why = OpenNextHourFile(); !why.isEmpty()) {
                continueWanted = false;
                nextHourFailure = QStringLiteral("Next hour's file not opened: ") + why;
            }
        }
        ring.setContinueStreamLengthInBytes(ring.ContinueStreamLengthInBytes() + infoBox->MetaInt());
    }
    return closing;
}

// Runs with recordLock held, so it fetches nothing: it reuses the tag OpenContinueFile read back,
// with the title set to the new name. Returns an empty string on success; otherwise the reason,
// after removing the file it had created.
QString StreamRingRecorder::OpenNextHourFile()
{
    QString path;
    try {
        QString baseName;
        std::tie(path, baseName) = CreateContinueFile();
        if (recordingTag) {
            // Local work only: the cover came with the recording's first file.
            Platform::Id3Values values = *recordingTag;
            values.title = baseName;
            if (const QString error = Platform::Id3File::rewrite(path, path, &values); !error.isEmpty())
                Platform::diagnosticLog(QStringLiteral("Continuous file has no tag"), error);
        }
        auto file = std::make_unique<QFile>(path);
        // Append puts the audio behind the tag just written; WriteOnly alone would truncate the
        // file.
        if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            throw std::runtime_error(file->errorString().toStdString());
        TemporaryRecording::holdWhileWritten(file->handle());
        streamObjects->ContinueStream() = std::move(file);
        destinationContinueFile = path;
        continueBaseName = baseName;
        continueFileAudioBytes = 0;
        return QString();
    } catch (const std::exception& error) {
        if (!path.isEmpty())
            QFile::remove(path);
        return QString::fromStdString(error.what());
    }
}

// Spares RecordBytes the wait for sync and naming. self keeps the recorder alive meanwhile;
// ClosingFile is move-only, so it goes through a shared pointer to keep the lambda copyable.
void StreamRingRecorder::StartRollover(ClosingFile closing)
{
    auto self = shared_from_this();
    auto shared = std::make_shared<ClosingFile>(std::move(closing));
    // A close waits for it (the file holds filesBeingNamed).
    auto work = [self, shared]() -> QCoro::Task<> { co_await self->FinishContinueFile(std::move(*shared)); };
    // Started from a pool job of its own: inside the reading's turn its wake-ups would wait
    // for that turn to end, and the hours after it for the gate, until the stop.
    QThreadPool::globalInstance()->start(
        [work = std::move(work)] { Platform::fireAndForget(work, QStringLiteral("Hourly file change")); });
}

// Takes the file by value, so a naming hold inside it lasts as long as this coroutine and a
// waiting CloseContinueFile goes on only afterwards. An empty ClosingFile ends here at once.
QCoro::Task<> StreamRingRecorder::FinishContinueFile(ClosingFile closing)
{
    if (!closing.file && closing.path.isEmpty())
        co_return;
    std::shared_ptr<QFile> file(closing.file.release());
    struct Outcome {
        QString finalPath;
        // Stays true when the job throws, so a failed naming is logged below, not reported as a
        // failed save.
        bool saved = true;
    };
    auto job = [file, path = closing.path, baseName = closing.baseName, audioBytes = closing.audioBytes,
                extension = infoBox->StreamFileExtensionType()]() -> Outcome {
        Outcome outcome;
        // Done before finish(), so the final name appears after the sync. A failed sync does not
        // stop the naming; it is reported afterwards.
        if (file)
            outcome.saved = syncAndClose(*file);
        if (path.isEmpty() || !QFileInfo::exists(path))
            return outcome;
        // A tag alone is no recording.
        if (audioBytes == 0) {
            QFile::remove(path);
            return outcome;
        }
        outcome.finalPath = TemporaryRecording::finish(path, baseName, extension);
        return outcome;
    };
    Outcome outcome;
    try {
        outcome = co_await Platform::runOnPool(job);
    } catch (const std::exception& error) {
        Platform::diagnosticLog(QStringLiteral("Continuous file not named"),
                                closing.path + QStringLiteral(": ") + QString::fromStdString(error.what()));
    }
    if (!outcome.saved)
        Fail(QStringLiteral("Continuous file not saved: ") + closing.path);
    if (!outcome.finalPath.isEmpty())
        OnContinuousFileClosed.raise(outcome.finalPath);
}

// Creates the file on disk. The base name is returned unshortened for the final name and the tag's
// title, while the temporary name comes from a copy with the extension text removed wherever it
// occurs.
std::pair<QString, QString> StreamRingRecorder::CreateContinueFile()
{
    const QString extension = infoBox->StreamFileExtensionType();
    // A station named like a temporary file must not give finished files that look unfinished.
    const QString baseName = TemporaryRecording::withoutPrefix(
        Common::IcyAnalyzer::IcyAnalyzer().GetIcyNameForContinueSaving(infoBox->StationName()));
    QString tempBase = baseName;
    if (!extension.isEmpty())
        tempBase.remove(extension);
    const QString folder = !infoBox->RecordingFolder().isNull()
        ? infoBox->RecordingFolder()
        : Common::FolderWorker().GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("continual"));
    if (folder.isNull())
        throw std::runtime_error("no folder for continuous recordings");
    destinationContinueFolder = folder;
    // Exclusively: a second recording of the station in this folder takes "name (2)".
    return {TemporaryRecording::createUnfinished(folder, tempBase), baseName};
}

// Opens a recording's first file while RecordBytes keeps arriving blocks in pendingContinueBlocks.
// The tag is written first because audio is appended behind it. A failure is reported through Fail
// and not thrown to SwitchRecordingType.
QCoro::Task<> StreamRingRecorder::OpenContinueFile()
{
    QString path;
    QString whyNot;
    try {
        QString baseName;
        std::tie(path, baseName) = CreateContinueFile();
        std::optional<Platform::Id3Values> tag;
        if (infoBox->StreamFileExtensionType() == QLatin1String(".mp3")) {
            Common::TagsHelper::ID3Items items;
            items.Title = baseName;
            items.Artist = QStringLiteral("");
            items.Album = QStringLiteral("");
            items.FileTakenFromResource = infoBox->StationName();
            items.CoverURL = infoBox->StationCover();
            if (co_await Common::TagsHelper::ID3Helper().WriteTags(path, items)) {
                // Read back so that OpenNextHourFile can reuse the tag without another cover
                // fetch.
                auto read = [path] { return Platform::Id3File::read(path); };
                const std::optional<Platform::Id3Contents> contents = co_await Platform::runOnPool(read);
                if (contents && contents->hasId3v2)
                    tag = contents->id3v2;
            } else {
                Platform::diagnosticLog(QStringLiteral("Continuous file has no tag"), path);
            }
        }
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            throw std::runtime_error(file->errorString().toStdString());
        TemporaryRecording::holdWhileWritten(file->handle());
        QString failed;
        std::optional<ClosingFile> ended;
        {
            // The file is published and the kept blocks are written under one lock: RecordBytes
            // waits, so a new block cannot get in before the older ones.
            std::lock_guard lock(*recordLock);
            streamObjects->ContinueStream() = std::move(file);
            destinationContinueFile = path;
            continueBaseName = baseName;
            continueFileAudioBytes = 0;
            // An empty tag also clears that of an earlier recording.
            recordingTag = std::move(tag);
            while (!pendingContinueBlocks.empty() && failed.isEmpty()) {
                const QByteArray& kept = pendingContinueBlocks.front();
                QString why;
                if (appendWhole(*streamObjects->ContinueStream(), kept, why)) {
                    continueFileAudioBytes += kept.size();
                    continuousBytesWritten += kept.size();
                } else {
                    failed = QStringLiteral("Continuous write failed: ") + why;
                }
                pendingContinueBlocks.pop_front();
            }
            if (!failed.isEmpty()) {
                pendingContinueBlocks.clear();
                continueWanted = false;
                // Finished after the lock is released, since Fail raises an event and
                // FinishContinueFile suspends.
                ended.emplace(TakeContinueFile());
            }
        }
        if (ended) {
            Fail(failed);
            co_await FinishContinueFile(std::move(*ended));
        }
        co_return;
    } catch (...) {
        whyNot = Platform::exceptionText(std::current_exception());
    }
    // Nothing to write into: keep no blocks for it, and leave no empty file.
    {
        std::lock_guard lock(*recordLock);
        pendingContinueBlocks.clear();
        continueWanted = false;
    }
    if (!path.isEmpty())
        QFile::remove(path);
    Fail(QStringLiteral("Continuous file not opened: ") + whyNot);
}

// Throws on failure, which OpenStreamForRecording reports. The file is made ready before
// recordLock is taken, so the lock covers just the handover.
void StreamRingRecorder::OpenRingFile()
{
    if (!infoBox->RingParameters().IsUsable())
        throw std::invalid_argument("the stream's ring holds no block");
    const QString folder = infoBox->IndividualFolder();
    if (folder.isNull())
        throw std::runtime_error("no folder for the ring file");
    const QString name = Common::ShoutCast::RecordHelper().GetTempFileName(QStringLiteral("IDLING"),
                                                                           infoBox->RecorderGuid());
    const QString path = Files::createFile(folder, name, Files::Collision::ReplaceExisting);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw std::runtime_error("cannot open the ring file");
    TemporaryRecording::holdWhileWritten(file->handle());
    std::lock_guard lock(*recordLock);
    destinationIdlingFolder = folder;
    destinationIdlingFile = path;
    streamObjects->IdlingStream() = std::move(file);
}

// OpenContinueFile reports its failure and returns. A ring failure is reported and rethrown, so
// SwitchRecordingType leaves recordType as it was and a later switch from STOPPED tries again.
QCoro::Task<> StreamRingRecorder::OpenStreamForRecording(ShadowRecorderState recordStatus)
{
    if (IsContinuous(recordStatus)) {
        co_await OpenContinueFile();
        co_return;
    }
    try {
        OpenRingFile();
    } catch (const std::exception& error) {
        Fail(QStringLiteral("Ring file not opened: ") + QString::fromStdString(error.what()));
        throw;
    }
}

// Callers hold fileGate. Clearing continueWanted and taking the file under one lock keeps
// StoreTheProgress from starting another rollover, so the wait for earlier ones comes to an end.
QCoro::Task<> StreamRingRecorder::CloseContinueFile()
{
    std::optional<ClosingFile> closing;
    {
        std::lock_guard lock(*recordLock);
        continueWanted = false;
        // Only an opening that failed leaves blocks here, and it dropped them.
        pendingContinueBlocks.clear();
        closing.emplace(TakeContinueFile());
    }
    // No block's step takes out a file from here on; the hours it took out are named first.
    co_await filesBeingNamed.drained();
    co_await FinishContinueFile(std::move(*closing));
}

// Does the file work a mode needs and sets recordType last, so an exception, which is logged here,
// leaves the old mode in place. A switch between the two continuous modes also closes the file and
// starts a new one.
QCoro::Task<> StreamRingRecorder::SwitchRecordingType(ShadowRecorderState newState)
{
    const ShadowRecorderState current = recordType;
    // A new mode is a new attempt; the stop keeps what went wrong before it.
    if (newState != ShadowRecorderState::STOPPED) {
        std::lock_guard lock(failureMutex);
        failure.clear();
    }
    // A mode asked for before a stop can reach the files after it: it must open nothing then,
    // or its file would stay unfinished with nobody to close it.
    const auto stopping = [this] {
        const RingRecorderState now = status;
        return now == RingRecorderState::STOPPING || now == RingRecorderState::STOPPED;
    };
    try {
        switch (newState) {
        case ShadowRecorderState::STOPPED: co_await DestroyRingRecording(); break;
        case ShadowRecorderState::CONNECTING: break;
        case ShadowRecorderState::IDLINGRECORDING:
        case ShadowRecorderState::RECORDANDCUT_WAIT:
        case ShadowRecorderState::RECORDANDCUT:
            if (stopping())
                co_return;
            // Only the step from STOPPED to IDLINGRECORDING opens the ring; the other modes use
            // the one already there.
            if (newState == ShadowRecorderState::IDLINGRECORDING && current == ShadowRecorderState::STOPPED)
                co_await OpenStreamForRecording(newState);
            if (IsContinuous(current)) {
                auto guard = co_await fileGate.lock();
                co_await CloseContinueFile();
            }
            break;
        case ShadowRecorderState::CONTINUERECORDING_WAIT:
        case ShadowRecorderState::CONTINUERECORDING: {
            // The gate is taken before the stop test. A stop sets STOPPING and then waits for this
            // gate, so either it is seen here or the stop closes the file opened below.
            auto guard = co_await fileGate.lock();
            if (stopping())
                co_return;
            if (IsContinuous(current))
                co_await CloseContinueFile();
            {
                // From here on every block belongs to the new file, kept until it is open.
                std::lock_guard lock(*recordLock);
                continueWanted = true;
                pendingContinueBlocks.clear();
                infoBox->RingParameters().setContinueStreamLengthInBytes(0);
            }
            co_await OpenStreamForRecording(newState);
            break;
        }
        default: co_return;
        }
        recordType = newState;
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Recording switch failed"),
                                ringLogText(*infoBox) + QStringLiteral(": ")
                                    + Platform::exceptionText(std::current_exception()));
    }
}

// The ring goes first: without it RecordBytes drops its blocks, so nothing more reaches the
// continuous file while that is closed. The ring's path is taken out under the lock, then its file
// is deleted.
QCoro::Task<> StreamRingRecorder::DestroyRingRecording()
{
    {
        std::lock_guard lock(*recordLock);
        if (auto& ring = streamObjects->IdlingStream())
            ring->close();
        streamObjects->IdlingStream().reset();
    }
    {
        auto guard = co_await fileGate.lock();
        co_await CloseContinueFile();
    }
    QString ringPath;
    {
        std::lock_guard lock(*recordLock);
        ringPath = std::exchange(destinationIdlingFile, QString());
    }
    if (!ringPath.isEmpty())
        Files::deletePermanently(ringPath);
}

// STOPPING is set before the switch because a continuous switch waiting for fileGate tests it.
// Exceptions in the switch are logged there, so they do not keep STOPPED from being set.
QCoro::Task<> StreamRingRecorder::StopRingRecorder()
{
    status = RingRecorderState::STOPPING;
    co_await SwitchRecordingType(ShadowRecorderState::STOPPED);
    status = RingRecorderState::STOPPED;
}

// Step 0 stands for the time before the first block: StoreTheProgress raises it to 1, which is
// offset 0. With no ring open, the counters stay as they are.
void StreamRingRecorder::SetIdlingStreamToZeroState()
{
    std::lock_guard lock(*recordLock);
    if (!streamObjects->IdlingStream())
        return;
    StreamRingParameters& ring = infoBox->RingParameters();
    streamObjects->IdlingStream()->seek(0);
    ring.setRingCounter(0);
    ring.setRingMetaintStep(0);
    ring.setCurrentMinPosition(0);
    ring.setCurrentMaxPosition(0);
}

} // namespace Corvane::Controller::Streaming
