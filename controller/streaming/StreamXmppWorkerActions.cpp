// The two cut actions of the track-event worker: the silence search and cut reports at a
// reported boundary, and the song file cut out of the ring on a realignment.

#include "common/ItemKinds.h"
#include "common/NameCleaner.h"
#include "common/device/TimeUtils.h"
#include "common/files/TemporaryRecording.h"
#include "common/settings/ApplicationSettings.h"
#include "common/shoutcast/IcyAnalyzer.h"
#include "controller/ControllerStatusUpdater.h"
#include "controller/streaming/StreamXmppWorker.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/storage/Files.h"

#include <QBuffer>
#include <QFile>
#include <QStringList>
#include <QThreadPool>
#include <QUuid>

#include <stdexcept>

namespace Corvane::Controller::Streaming {

using Platform::Files;
using Types::Xmpp::XmppBeginEndEventsPool;
using Types::Xmpp::XmppTrackRealignmentEvent;
using Types::Xmpp::XmppTrackTags;

namespace {

// A missing text and one that cleans to nothing both name nothing: a null text.
QString cleanedName(const QString& text)
{
    // The null test comes first, so a missing text never reaches the cleaner; callers tell a
    // usable name from none by isNull().
    return text.isNull() ? QString() : Common::NameCleaner().GetNameWithoutWrongSymbols(text, QString());
}

// After a failure: the original error is the one to report.
void removeQuietly(const QString& path)
{
    // Runs inside catch handlers that rethrow afterwards. An exception leaving here would replace
    // the error being handled, so a failed deletion is only logged.
    try {
        Files::deletePermanently(path);
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Unfinished song not removed"),
                                path + QStringLiteral(": ") + Platform::exceptionText(std::current_exception()));
    }
}

} // namespace

QString StreamXmppWorker::SongFolder()
{
    // The folder is asked from infoBox once and then kept in the member. The exception below
    // reaches the catch in MakeRealignmentAction; it is thrown before any temporary file exists,
    // so nothing needs removing.
    if (destinationIdlingFolder.isNull())
        destinationIdlingFolder = infoBox->IndividualFolder();
    if (destinationIdlingFolder.isNull())
        throw std::runtime_error("no folder for single songs");
    return destinationIdlingFolder;
}

std::optional<QByteArray> StreamXmppWorker::GetPartForSilenceDetection(qint64 point)
{
    const StreamSilenceParameters& window = infoBox->SilenceParameters();
    // The point comes from a server event, so both window edges are computed with checked
    // arithmetic. With a point of 1,000,000 and 160,000 bytes on either side, the excerpt is
    // [840,000, 1,160,000).
    const std::optional<qint64> start = Difference(point, window.SearchWindowLeftInBytes());
    const std::optional<qint64> end = Sum(point, window.SearchWindowRightInBytes());
    if (!start || !end)
        return std::nullopt;
    const qint64 from = *start;
    const qint64 to = *end;
    // The point cancels out here: the length is the left plus the right window, 320,000 bytes for
    // two sides of 160,000.
    const qint64 length = to - from;
    // Held in memory: the decoder reads it from there, no file makes a round trip to disk.
    return ringRecorder->WithRing([&](QFile* ring,
                                      const StreamRingParameters& parameters) -> std::optional<QByteArray> {
        // Held range and ring length are tested in the same WithRing call that copies. The length
        // test also has to precede reserve(), so that the excerpt never asks for more memory than
        // one ring length.
        if (!ring
            || !recordHelper.CheckRange(from, to, parameters.CurrentMinPosition(), parameters.CurrentMaxPosition())
            || length > parameters.RingLengthInByteCount())
            return std::nullopt;
        QByteArray excerpt;
        excerpt.reserve(length);
        QBuffer silenceStream(&excerpt);
        silenceStream.open(QIODevice::WriteOnly);
        recordHelper.CopyStreams(*ring, silenceStream, from, to, length, parameters.RingLengthInByteCount(), cutBytes);
        return excerpt;
    });
}

QCoro::Task<> StreamXmppWorker::MakeEndBeginAction()
{
    // The item is returned by value, so the action keeps working on its own pool. Without a usable
    // end position it leaves before isReady is touched.
    const std::optional<XmppBeginEndEventsPool> pool = ItemForBeginEndAction();
    if (!pool || !pool->endEvent || !pool->endEvent->positionEnd)
        co_return;
    // Stays false across the awaits below. It is set back after the try block rather than inside
    // it, so a failed cut does not leave the worker marked busy.
    isReady = false;
    try {
        qint64 point = pool->endEvent->positionEnd->bytecount;
        const std::optional<QByteArray> excerpt = GetPartForSilenceDetection(point);
        // Without an excerpt, or without a result from the detector, neither side of the boundary
        // is reported.
        if (excerpt) {
            const std::optional<Stream::SilenceDetection::SilencePoint> silence =
                co_await silenceDetector.GetSilenceCharacteristic(*excerpt);
            if (silence) {
                // The window was cut out of the ring, so no second inside it leaves 64 bits.
                if (silence->SecondsToPoint != -1)
                    point = point - infoBox->SilenceParameters().SearchWindowLeftInBytes()
                        + qint64(silence->SecondsToPoint) * infoBox->ByteRate();
                co_await ReportCut(*pool, point, silence->SilenceThresholdLevel);
            }
        }
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Cut at a song boundary failed"),
                                infoBox->StreamId() + QStringLiteral(": ")
                                    + Platform::exceptionText(std::current_exception()));
    }
    isReady = true;
}

// The pool is taken by value so that the coroutine owns it across its awaits. The caller must have
// checked endEvent, which is used here untested.
QCoro::Task<> StreamXmppWorker::ReportCut(XmppBeginEndEventsPool pool, qint64 point, qint32 thresholdLevel)
{
    // Only the read of the bytes happens inside WithRing; the requests that wait for the server
    // are sent after it has returned.
    ringRecorder->WithRing([&](QFile* ring, const StreamRingParameters& parameters) {
        if (!ring)
            throw std::runtime_error("no ring file");
        recordHelper.GetSequenceBytes(*ring, point, parameters.RingLengthInByteCount(), sequenceBytes);
    });
    // The first 64 bytes identify the end of the old song, the remainder the begin of the next.
    // Both first() and sliced() require at least 64 bytes in the buffer. Base64 turns 64 bytes
    // into 88 characters.
    characteristicSequenceEnd = QString::fromLatin1(sequenceBytes.first(64).toBase64());
    characteristicSequenceBegin = QString::fromLatin1(sequenceBytes.sliced(64).toBase64());
    const QString position = QString::number(point);
    // The end goes out before the begin, with the same position for both. If this request throws,
    // the begin is not sent and the error is logged by MakeEndBeginAction.
    co_await streamRequests.TrackCutEnd(infoBox->CorvaneServer(), infoBox->SessionId(), infoBox->StreamId(),
                                        pool.endEvent->songID, thresholdLevel, QStringLiteral("silence"),
                                        characteristicSequenceEnd, QStringLiteral("0"), position,
                                        Common::TimeUtils::getCurrentZuluTime());
    // A pool may hold an end whose begin is absent; then the end report stands alone.
    if (pool.beginEvent) {
        co_await streamRequests.TrackCutBegin(infoBox->CorvaneServer(), infoBox->SessionId(), infoBox->StreamId(),
                                              pool.beginEvent->songID, thresholdLevel, QStringLiteral("silence"),
                                              characteristicSequenceBegin, QStringLiteral("0"), position,
                                              Common::TimeUtils::getCurrentZuluTime());
    }
}

QCoro::Task<> StreamXmppWorker::MakeRealignmentAction()
{
    const std::shared_ptr<XmppTrackRealignmentEvent> event = RealignmentXmppItem();
    if (!event)
        co_return;
    isReady = false;
    try {
        const ResolvedPosition begin = FindNeededBeginPosition(*event);
        const qint64* from = std::get_if<qint64>(&begin);
        // When the begin is unresolved its reason is carried over into end, so one test below
        // covers both positions. It also means that a non-null to implies a non-null from.
        const ResolvedPosition end = from ? FindNeededEndPosition(*event, *from) : begin;
        const qint64* to = std::get_if<qint64>(&end);
        if (to) {
            // An event without tags gets an empty tag object, so SongName and FinishSong can
            // dereference it without a test.
            const std::shared_ptr<XmppTrackTags> tags = event->trackTags ? event->trackTags
                                                                         : std::make_shared<XmppTrackTags>();
            // The extension is added after the name was cleaned and shortened, so cleaning cannot
            // alter or cut it off.
            const QString songName = SongName(*tags) + infoBox->StreamFileExtensionType();
            const QString temporaryPath = CopySongOutOfRing(*from, *to, songName);
            // A null path means the range was refused and already logged. Real failures arrive as
            // exceptions instead.
            if (!temporaryPath.isNull())
                FinishSong(temporaryPath, songName, *to - *from, tags);
        } else {
            NotCut(std::get<UnresolvedPosition>(end), event->songID);
        }
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Song cut failed"),
                                infoBox->StreamId() + QStringLiteral(": ")
                                    + Platform::exceptionText(std::current_exception()));
    }
    isReady = true;
}

QString StreamXmppWorker::SongName(const XmppTrackTags& tags) const
{
    QStringList parts;
    // Each part is cleaned and tested before joining, so a missing one leaves no stray hyphen: no
    // artist and the title "Intro" give "Intro", not "-Intro".
    for (const QString& part : {cleanedName(tags.artist), cleanedName(tags.title)}) {
        if (!part.isNull())
            parts.append(part);
    }
    if (parts.isEmpty()) {
        const QString station = infoBox->StationName();
        return Common::IcyAnalyzer::IcyAnalyzer().GetIcyNameForContinueSaving(station.isNull() ? QStringLiteral("")
                                                                                               : station);
    }
    // Cleaned once more as a whole so that the joined name stays within a file name's length.
    return cleanedName(parts.join(QLatin1Char('-')));
}

QString StreamXmppWorker::CopySongOutOfRing(qint64 from, qint64 to, const QString& songName)
{
    const std::optional<qint64> difference = Difference(to, from);
    const auto held = RingSpan();
    // The order matters: the difference is read only once it is known to exist. Empty and reversed
    // ranges are refused too, so from 500 to 500 is skipped. Checking here, before the copy checks
    // again, avoids creating a file for a song that cannot be cut.
    if (!difference || *difference <= 0 || !recordHelper.CheckRange(from, to, held.first, held.second)
        || *difference > infoBox->RingParameters().RingLengthInByteCount()) {
        Log(QStringLiteral("StreamXmppWorker: MakeRealignmentAction() : Wrong ranges for realignment"));
        Platform::diagnosticLog(QStringLiteral("Song outside the ring skipped"),
                                QStringLiteral("stream ") + infoBox->StreamId() + QStringLiteral(", from ")
                                    + QString::number(from) + QStringLiteral(" to ") + QString::number(to));
        return QString();
    }
    const qint64 length = *difference;
    // Named like a ring file until it is complete, so a run that ends meanwhile leaves nothing
    // the next start would take for a song.
    const QString temporaryName = Common::TemporaryRecording::prefix()
        + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Created outside the try block: if this throws, there is no path yet to clean up.
    const QString temporaryPath = Files::createFile(SongFolder(), temporaryName, Files::Collision::ReplaceExisting);
    try {
        // Declared inside the try block so that unwinding closes the file before the handler
        // deletes it; Windows refuses to delete a file opened this way.
        QFile realignmentStream(temporaryPath);
        if (!realignmentStream.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot open the song file");
        const bool copied = ringRecorder->WithRing([&](QFile* ring, const StreamRingParameters& parameters) {
            // The ring may have moved on since the range was checked.
            if (!ring
                || !recordHelper.CheckRange(from, to, parameters.CurrentMinPosition(), parameters.CurrentMaxPosition()))
                return false;
            Log(Framed(QStringLiteral("StreamXmppWorker: MakeRealignmentAction(...) : \n\n")
                       + QStringLiteral("Cut song: ") + songName + QLatin1Char('\n')
                       + QStringLiteral("          Cut begin position = ") + QString::number(from) + QLatin1Char('\n')
                       + QStringLiteral("          Cut end position = ") + QString::number(to) + QLatin1Char('\n')
                       + QStringLiteral("          Total length = ") + QString::number(length) + QLatin1Char('\n')
                       + QStringLiteral("          Current total stream length = ") + QString::number(ring->size())
                       + QLatin1Char('\n')));
            // A short copy counts as failure: anything but exactly length bytes makes the lambda
            // return false, and the partial file is removed below.
            return recordHelper.CopyStreams(*ring, realignmentStream, from, to, length,
                                            parameters.RingLengthInByteCount(), cutBytes)
                == length;
        });
        if (!copied)
            throw std::runtime_error("the song was not copied whole");
        // QFile buffers its writes and close() returns nothing, so a full disk might show only
        // here. Without this test a truncated song could pass as complete.
        if (!realignmentStream.flush())
            throw std::runtime_error("cannot write the song file");
        realignmentStream.close();
    } catch (...) {
        removeQuietly(temporaryPath);
        throw;
    }
    return temporaryPath;
}

std::optional<qint64> StreamXmppWorker::MinimumSongSeconds()
{
    // The switch is stored as text, and only exactly "0" turns the filter off.
    if (Common::ApplicationSettings::UseMinimumLengthOfRecordedSong() == QStringLiteral("0"))
        return std::nullopt;
    bool whole = false;
    const qint64 seconds = Common::ApplicationSettings::MinimumLengthOfRecordedSong().toLongLong(&whole);
    // Text that is no whole number falls back to 35 seconds: "20" gives 20, while "12.5" or an
    // empty setting gives 35.
    return whole ? seconds : 35;
}

void StreamXmppWorker::FinishSong(QString temporaryPath, QString songName, qint64 length,
                                  std::shared_ptr<XmppTrackTags> tags)
{
    const std::optional<qint64> minimum = MinimumSongSeconds();
    // The division drops the fraction, so the song must reach the full minimum. At 16,000 bytes
    // per second and a minimum of 35, 559,999 bytes count as 34 seconds and are dropped, while
    // 560,000 are kept.
    if (minimum && length / infoBox->ByteRate() < *minimum) {
        Files::deletePermanently(temporaryPath);
        return;
    }
    // Captured by the closure below, this keeps the worker alive until the song is finished. It
    // requires that a shared_ptr already owns the worker.
    auto self = shared_from_this();
    const bool tagged = infoBox->StreamFileExtensionType() == QStringLiteral(".mp3");
    // Taken before the work is queued, so the song is counted even while it waits for a pool
    // thread. Copies of the closure share this one hold, which ends with the last of them.
    auto held = std::make_shared<Platform::WorkCounter::Hold>(songsBeingFinished.hold());
    // Tagging runs beside later blocks; the song gets its name only once it is done.
    auto finish = [self, temporaryPath, songName, tagged, tags, held]() -> QCoro::Task<> {
        if (tagged) {
            Common::TagsHelper::ID3Items items;
            items.Title = tags->title;
            items.Artist = tags->artist;
            items.Album = tags->album;
            items.CoverURL = tags->coverURL;
            items.FileTakenFromResource = self->infoBox->StationName();
            bool written = false;
            // An exception from tagging is treated like a plain false, so the rename below still
            // runs.
            try {
                written = co_await self->id3Helper.WriteTags(temporaryPath, items);
            } catch (...) {
                written = false;
            }
            // A song without its tag is still the song: it is kept.
            if (!written)
                Platform::diagnosticLog(QStringLiteral("Song not tagged"), songName);
        }
        QString songPath;
        try {
            // A song already in the folder under the same name is replaced. If the rename fails,
            // the temporary file is removed and the error passes on to fireAndForget.
            songPath = Files::rename(temporaryPath, songName, Files::Collision::ReplaceExisting);
        } catch (...) {
            removeQuietly(temporaryPath);
            throw;
        }
        // Both notifications follow the rename, so listeners are told of the file only once it has
        // its final name.
        ControllerStatusUpdater::Instance().NotifyAboutNewFileCreated(Common::ControllerType::RADIO, false);
        self->OnSongFileCreated.raise(songPath);
    };
    // FinishSong returns once the work is queued, so MakeRealignmentAction can set isReady again
    // while a cover is still being fetched.
    QThreadPool::globalInstance()->start(
        [finish = std::move(finish)] { Platform::fireAndForget(finish, QStringLiteral("Song tagging")); });
}

} // namespace Corvane::Controller::Streaming
