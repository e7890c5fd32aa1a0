#include "controller/streaming/StreamRingRecorder.h"

#include "common/files/FolderWorker.h"
#include "common/shoutcast/IcyAnalyzer.h"
#include "common/shoutcast/RecordHelper.h"
#include "common/tags/ID3Helper.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnPool.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/storage/Files.h"
#include "platform/tags/Id3File.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

#include <unistd.h>

namespace Corvane::Controller::Streaming {

using Common::RingRecorderState;
using Common::ShadowRecorderState;
using Platform::Files;

namespace {

// Writes the whole block or fails: a short write would shift every later block.
bool writeWhole(QFile& file, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 written = file.write(data, left);
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// Synced before it is closed: the kernel's copy is not yet the disk's.
void syncAndClose(QFile& file)
{
    if (!file.isOpen())
        return;
    file.flush();
    ::fsync(file.handle());
    file.close();
}

// Closing files pick their free final names one at a time, or two hours' files closed at
// once could pick the same one.
std::mutex g_continuousNamingMutex;

QString ringLogText(const StreamInfoBox& box) { return QStringLiteral("stream ") + box.StreamId(); }

} // namespace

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

bool StreamRingRecorder::IsContinuous(ShadowRecorderState state)
{
    return state == ShadowRecorderState::CONTINUERECORDING || state == ShadowRecorderState::CONTINUERECORDING_WAIT;
}

QString StreamRingRecorder::FinalFileName(const QString& folder, const QString& baseName, const QString& extension)
{
    const QDir dir(folder);
    QString name = baseName + extension;
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = baseName + QStringLiteral(" (%1)").arg(n) + extension;
    return name;
}

void StreamRingRecorder::RecordBytes(const QByteArray& recordBytes)
{
    isReady = false;
    std::optional<ClosingFile> rollover;
    {
        std::lock_guard lock(*recordLock);
        try {
            QFile* ring = streamObjects->IdlingStream().get();
            if (ring && recordBytes.size() == infoBox->MetaInt()) {
                rollover = StoreTheProgress();
                const StreamRingParameters& ringParameters = infoBox->RingParameters();
                const qint64 offset = qint64(ringParameters.RingMetaintStep() - 1) * infoBox->MetaInt();
                if (!ring->seek(offset) || !writeWhole(*ring, recordBytes))
                    Platform::diagnosticLog(QStringLiteral("Ring write failed"), ringLogText(*infoBox));
                if (continueWanted) {
                    QFile* continuous = streamObjects->ContinueStream().get();
                    if (continuous) {
                        if (!writeWhole(*continuous, recordBytes))
                            Platform::diagnosticLog(QStringLiteral("Continuous write failed"), ringLogText(*infoBox));
                    } else {
                        pendingContinueBlocks.push_back(recordBytes);
                    }
                }
            }
        } catch (...) {
            Platform::diagnosticLog(QStringLiteral("Block not recorded"), ringLogText(*infoBox));
        }
    }
    if (rollover)
        StartRollover(std::move(*rollover));
    isReady = true;
}

std::optional<StreamRingRecorder::ClosingFile> StreamRingRecorder::StoreTheProgress()
{
    StreamRingParameters& ring = infoBox->RingParameters();
    if (ring.RingMetaintStep() < ring.RingLengthInMetaintCount()) {
        ring.setRingMetaintStep(ring.RingMetaintStep() + 1);
    } else {
        ring.setRingCounter(ring.RingCounter() + 1);
        ring.setRingMetaintStep(1);
    }
    ring.setCurrentMaxPosition(ring.CurrentMaxPosition() + infoBox->MetaInt());
    if (ring.CurrentMaxPosition() > ring.RingLengthInByteCount())
        ring.setCurrentMinPosition(ring.CurrentMinPosition() + infoBox->MetaInt());

    std::optional<ClosingFile> closing;
    if (continueWanted) {
        // Only an open file is full; while the first one opens its blocks are kept for it.
        if (streamObjects->ContinueStream()
            && ring.ContinueStreamLengthInBytes() >= ring.MaxLengthForContinueRecordingInBytes()) {
            ClosingFile done;
            done.file = std::move(streamObjects->ContinueStream());
            done.path = std::exchange(destinationContinueFile, QString());
            done.baseName = std::exchange(continueBaseName, QString());
            ring.setContinueStreamLengthInBytes(0);
            closing = std::move(done);
            // The block written now is the first of the next hour's file.
            if (!OpenNextHourFile())
                continueWanted = false;
        }
        ring.setContinueStreamLengthInBytes(ring.ContinueStreamLengthInBytes() + infoBox->MetaInt());
    }
    return closing;
}

bool StreamRingRecorder::OpenNextHourFile()
{
    try {
        const auto [path, baseName] = CreateContinueFile();
        if (recordingTag) {
            // Local work only: the cover came with the recording's first file.
            Platform::Id3Values values = *recordingTag;
            values.title = baseName;
            if (const QString error = Platform::Id3File::rewrite(path, path, &values); !error.isEmpty())
                Platform::diagnosticLog(QStringLiteral("Continuous file has no tag"), error);
        }
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            throw std::runtime_error("cannot open the continuous file");
        streamObjects->ContinueStream() = std::move(file);
        destinationContinueFile = path;
        continueBaseName = baseName;
        return true;
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Next hour's file not opened"), ringLogText(*infoBox));
    }
    return false;
}

void StreamRingRecorder::StartRollover(ClosingFile closing)
{
    auto self = shared_from_this();
    auto shared = std::make_shared<ClosingFile>(std::move(closing));
    // Under the file gate: a stop or switch waits until the hours before it are named.
    auto work = [self, shared]() -> QCoro::Task<> {
        auto guard = co_await self->fileGate.lock();
        co_await self->FinishContinueFile(std::move(*shared));
    };
    Platform::fireAndForget(std::move(work), QStringLiteral("Hourly file change"));
}

QCoro::Task<> StreamRingRecorder::FinishContinueFile(ClosingFile closing)
{
    if (!closing.file && closing.path.isEmpty())
        co_return;
    std::shared_ptr<QFile> file(closing.file.release());
    auto job = [file, path = closing.path, baseName = closing.baseName,
                extension = infoBox->StreamFileExtensionType()]() -> QString {
        if (file)
            syncAndClose(*file);
        if (path.isEmpty() || !QFileInfo::exists(path))
            return QString();
        std::lock_guard naming(g_continuousNamingMutex);
        return Files::rename(path, FinalFileName(QFileInfo(path).absolutePath(), baseName, extension),
                             Files::Collision::FailIfExists);
    };
    QString finalPath;
    try {
        finalPath = co_await Platform::runOnPool(job);
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Continuous file not named"), closing.path);
    }
    if (!finalPath.isEmpty())
        OnContinuousFileClosed.raise(finalPath);
}

std::pair<QString, QString> StreamRingRecorder::CreateContinueFile()
{
    const QString extension = infoBox->StreamFileExtensionType();
    const QString baseName = Common::IcyAnalyzer::IcyAnalyzer().GetIcyNameForContinueSaving(infoBox->StationName());
    QString tempBase = baseName;
    if (!extension.isEmpty())
        tempBase.remove(extension);
    const QString folder = !infoBox->RecordingFolder().isNull()
        ? infoBox->RecordingFolder()
        : Common::FolderWorker().GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("continual"));
    if (folder.isNull())
        throw std::runtime_error("no folder for continuous recordings");
    destinationContinueFolder = folder;
    const QString tempName = Common::ShoutCast::RecordHelper().GetTempFileName(QStringLiteral("CONTINUE"), tempBase);
    QString name = tempName;
    for (int n = 2; QFileInfo::exists(QDir(folder).filePath(name)); ++n)
        name = tempName + QStringLiteral(" (%1)").arg(n);
    return {Files::createFile(folder, name, Files::Collision::FailIfExists), baseName};
}

QCoro::Task<> StreamRingRecorder::OpenContinueFile()
{
    QString path;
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
            throw std::runtime_error("cannot open the continuous file");
        std::lock_guard lock(*recordLock);
        while (!pendingContinueBlocks.empty()) {
            if (!writeWhole(*file, pendingContinueBlocks.front()))
                Platform::diagnosticLog(QStringLiteral("Continuous write failed"), path);
            pendingContinueBlocks.pop_front();
        }
        streamObjects->ContinueStream() = std::move(file);
        destinationContinueFile = path;
        continueBaseName = baseName;
        recordingTag = std::move(tag);
        co_return;
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Continuous file not opened"), path);
    }
    // Nothing to write into: keep no blocks for it.
    std::lock_guard lock(*recordLock);
    pendingContinueBlocks.clear();
    continueWanted = false;
}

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
    std::lock_guard lock(*recordLock);
    destinationIdlingFolder = folder;
    destinationIdlingFile = path;
    streamObjects->IdlingStream() = std::move(file);
}

QCoro::Task<> StreamRingRecorder::OpenStreamForRecording(ShadowRecorderState recordStatus)
{
    if (IsContinuous(recordStatus)) {
        co_await OpenContinueFile();
        co_return;
    }
    OpenRingFile();
}

QCoro::Task<> StreamRingRecorder::CloseContinueFile()
{
    ClosingFile closing;
    {
        std::lock_guard lock(*recordLock);
        continueWanted = false;
        // Only an opening that failed leaves blocks here, and it dropped them.
        pendingContinueBlocks.clear();
        closing.file = std::move(streamObjects->ContinueStream());
        closing.path = std::exchange(destinationContinueFile, QString());
        closing.baseName = std::exchange(continueBaseName, QString());
    }
    co_await FinishContinueFile(std::move(closing));
}

QCoro::Task<> StreamRingRecorder::SwitchRecordingType(ShadowRecorderState newState)
{
    const ShadowRecorderState current = recordType;
    try {
        switch (newState) {
        case ShadowRecorderState::STOPPED: co_await DestroyRingRecording(); break;
        case ShadowRecorderState::CONNECTING: break;
        case ShadowRecorderState::IDLINGRECORDING:
        case ShadowRecorderState::RECORDANDCUT_WAIT:
        case ShadowRecorderState::RECORDANDCUT:
            if (newState == ShadowRecorderState::IDLINGRECORDING && current == ShadowRecorderState::STOPPED)
                co_await OpenStreamForRecording(newState);
            if (IsContinuous(current)) {
                auto guard = co_await fileGate.lock();
                co_await CloseContinueFile();
            }
            break;
        case ShadowRecorderState::CONTINUERECORDING_WAIT:
        case ShadowRecorderState::CONTINUERECORDING: {
            auto guard = co_await fileGate.lock();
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
        Platform::diagnosticLog(QStringLiteral("Recording switch failed"), ringLogText(*infoBox));
    }
}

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

QCoro::Task<> StreamRingRecorder::StopRingRecorder()
{
    status = RingRecorderState::STOPPING;
    co_await SwitchRecordingType(ShadowRecorderState::STOPPED);
    status = RingRecorderState::STOPPED;
}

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
