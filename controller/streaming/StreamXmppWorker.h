#pragma once

#include "api/events/XmppManager.h"
#include "api/stream/StreamRequests.h"
#include "common/ComponentStates.h"
#include "common/shoutcast/CutObject.h"
#include "common/shoutcast/RecordHelper.h"
#include "common/tags/ID3Helper.h"
#include "controller/cutting/SilenceDetector.h"
#include "controller/streaming/IStreamCutActions.h"
#include "controller/streaming/StreamInfoBox.h"
#include "controller/streaming/StreamRingRecorder.h"
#include "platform/async/WorkCounter.h"
#include "platform/core/Event.h"
#include "types/Xmpp/XmppBeginEndEventsPool.h"
#include "types/Xmpp/XmppTrackRealignmentEvent.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

namespace Corvane::Controller::Streaming {

// Turns the server's track events for one recorded stream into cut work. End and begin events
// of a boundary (same revision) are paired into pools; once the ring holds the silence window
// after a reported end, the end/begin action searches the quietest second there and reports the
// cut back. Realignment events say where a song really lies; once the ring holds its end, the
// realignment action copies the song out of the ring into its own file, drops it when too short,
// tags MP3 songs and announces the file.
//
// Positions and lengths in the events are outside input: every sum and difference of them is
// checked, and a span that leaves 64 bits, lies outside what the ring holds or is longer than
// the ring is skipped with a diagnostic line, never copied.
//
// Songs are written under a temporary name and get their final name (artist-title + extension)
// only when complete and, for MP3, tagged; a failed song leaves no partial file. Entries whose
// bytes the ring no longer holds are pruned at every due check.
//
// Threading: made with create() and held by shared_ptr. Events arrive on the XMPP thread; the
// due checks and actions come from the recorder's block thread, one at a time, and actions
// continue on the pool. lockObject guards the pending lists and is never held while the ring
// lock is taken.
class StreamXmppWorker : public IStreamCutActions, public std::enable_shared_from_this<StreamXmppWorker> {
    struct Token {};

public:
    using StreamEvents = Api::Events::XmppManager::StreamEvents;

    // What is still pending: the soak test and diagnostics look at it.
    struct PendingEntries {
        qsizetype cutObjects = 0;
        qsizetype pools = 0;
        qsizetype realignments = 0;
        // The lowest stream position any of them still refers to; -1 when none.
        qint64 lowestPosition = -1;
    };

    // xmppManager: where the track events come from, given by the owner; none when they are fed
    // by hand. id3Helper: tags songs (its client fetches covers).
    static std::shared_ptr<StreamXmppWorker>
    create(std::shared_ptr<StreamInfoBox> infoBox, std::shared_ptr<StreamRingRecorder> ringRecorder,
           Api::Events::XmppManager* xmppManager,
           Common::TagsHelper::ID3Helper id3Helper = Common::TagsHelper::ID3Helper());
    StreamXmppWorker(Token, std::shared_ptr<StreamInfoBox> infoBox, std::shared_ptr<StreamRingRecorder> ringRecorder,
                     Common::TagsHelper::ID3Helper id3Helper);
    ~StreamXmppWorker() override;
    StreamXmppWorker(const StreamXmppWorker&) = delete;
    StreamXmppWorker& operator=(const StreamXmppWorker&) = delete;

    // The path of every song file kept, once it has its final name; on a pool thread.
    Platform::Event<QString> OnSongFileCreated;

    // The events of one XMPP message; those of other streams are ignored.
    void XmppManager_OnMessageStreamReceived(const StreamEvents& itemsForStream);

    bool IsReady() const override { return isReady; }
    bool WaitingFoNextSong() const override { return waitingFoNextSong; }
    bool CheckForEndBeginActions() override;
    // Acts on ItemForBeginEndAction.
    QCoro::Task<> MakeEndBeginAction() override;
    bool CheckForRealignmentActions() override;
    // Acts on RealignmentXmppItem.
    QCoro::Task<> MakeRealignmentAction() override;
    void SetXmppWorkerToZeroState() override;
    void StopXmppWorker() override;
    QCoro::Task<> SongsFinished() override;

    Common::XmppWorkerState Status() const { return status; }
    std::optional<Types::Xmpp::XmppBeginEndEventsPool> ItemForBeginEndAction() const;
    std::shared_ptr<Types::Xmpp::XmppTrackRealignmentEvent> RealignmentXmppItem() const;
    PendingEntries Pending() const;

private:
    void AddEventHandlers(Api::Events::XmppManager& xmppManager);
    void RemoveEventHandlers();

    void PutBeginXmppEvent(const std::shared_ptr<Types::Xmpp::XmppTrackBeginEvent>& event);
    void PutEndXmppEvent(const std::shared_ptr<Types::Xmpp::XmppTrackEndEvent>& event);
    void PutRealignmentXmppEvent(const std::shared_ptr<Types::Xmpp::XmppTrackRealignmentEvent>& event);
    Types::Xmpp::XmppBeginEndEventsPool* GetBeginEventByRevision(qint32 revision);
    Types::Xmpp::XmppBeginEndEventsPool* GetEndEventByRevision(qint32 revision);
    // Under lockObject.
    Common::ShoutCast::CutObject* FindCutObject(const QString& songID);
    const Common::ShoutCast::CutObject* FindCutObject(const QString& songID) const;
    // Drops what lies wholly behind minPosition; under lockObject.
    void PruneBehind(qint64 minPosition);
    // The highest begin a realignment could still resolve to; nothing when it cannot resolve.
    std::optional<qint64> HighestPossibleBegin(const Types::Xmpp::XmppTrackRealignmentEvent& event) const;

    // Where a begin's byte sequence is searched: from start over at most limit bytes.
    struct SearchSpan {
        qint64 start = 0;
        qint64 limit = 0;
    };
    SearchSpan SequenceSearchSpan(qint64 reportedBegin, qint64 songLength) const;
    // Sum and difference of positions; nothing when the result leaves 64 bits.
    static std::optional<qint64> Sum(qint64 a, qint64 b);
    static std::optional<qint64> Difference(qint64 a, qint64 b);
    // A diagnostic line for an event whose positions cannot be used.
    void Skipped(const QString& what, const QString& songID) const;

    // The ring's held span [min, max) under the ring lock.
    std::pair<qint64, qint64> RingSpan() const;
    // Why a realignment's song position cannot be resolved: outcomes the server's events can
    // lead to, so returned and logged, not thrown.
    enum class UnresolvedPosition { NoCutObjectForBegin, UnusableSequence, EndBeyondStream, NoCutObjectForEnd };
    // A song position, or why there is none.
    using ResolvedPosition = std::variant<qint64, UnresolvedPosition>;
    ResolvedPosition FindNeededBeginPosition(const Types::Xmpp::XmppTrackRealignmentEvent& event);
    ResolvedPosition FindNeededEndPosition(const Types::Xmpp::XmppTrackRealignmentEvent& event, qint64 beginPosition);
    // The diagnostic line for a song left uncut.
    void NotCut(UnresolvedPosition why, const QString& songID) const;
    // Where the pattern starts in the ring, searching from start over at most limit bytes.
    std::optional<qint64> SearchSequence(const QByteArray& pattern, qint64 start, qint64 limit);

    // The raw stream bytes [from, to) of the ring; nothing when the ring no longer (or not yet)
    // holds them.
    std::optional<QByteArray> GetPartForSilenceDetection(qint64 point);
    QCoro::Task<> ReportCut(Types::Xmpp::XmppBeginEndEventsPool pool, qint64 point, qint32 thresholdLevel);
    // "artist-title" from what the tags name; the station and the time when they name nothing.
    QString SongName(const Types::Xmpp::XmppTrackTags& tags) const;
    // Copies the song into a temporary file; its path, or nothing when the range is not held.
    QString CopySongOutOfRing(qint64 from, qint64 to, const QString& songName);
    // Keeps or drops the copied song, tags it and gives it its final name.
    void FinishSong(QString temporaryPath, QString songPath, qint64 length,
                    std::shared_ptr<Types::Xmpp::XmppTrackTags> tags);
    // The shortest song kept, in whole seconds; nothing when the filter is off.
    static std::optional<qint64> MinimumSongSeconds();
    QString SongFolder();
    void Log(const QString& text) const;
    // A log block between two lines of 61 "=", the first after a line break.
    static QString Framed(const QString& text);

    const std::shared_ptr<StreamInfoBox> infoBox;
    const std::shared_ptr<StreamRingRecorder> ringRecorder;
    const Common::ShoutCast::RecordHelper recordHelper;
    const Common::TagsHelper::ID3Helper id3Helper;
    Api::BroadcastStream::StreamRequests streamRequests;
    Stream::SilenceDetection::SilenceDetector silenceDetector;
    Platform::Event<const StreamEvents&>::Subscription xmppSubscription;

    mutable std::mutex lockObject;
    QList<Common::ShoutCast::CutObject> cutObjects;
    QList<std::shared_ptr<Types::Xmpp::XmppTrackRealignmentEvent>> xmppRealignmentEventsList;
    QList<Types::Xmpp::XmppBeginEndEventsPool> xmppBeginEndPoolEventsList;
    std::optional<Types::Xmpp::XmppBeginEndEventsPool> itemForBeginEndAction;
    std::shared_ptr<Types::Xmpp::XmppTrackRealignmentEvent> xmppRealignmentItem;

    // Used by one action at a time.
    QString destinationIdlingFolder;
    const qint32 cutBufferSize;
    QByteArray cutBytes;
    QByteArray sequenceBytes;
    QString characteristicSequenceEnd;
    QString characteristicSequenceBegin;

    // Songs cut and still being tagged and named.
    Platform::WorkCounter songsBeingFinished;

    std::atomic<bool> isReady{true};
    std::atomic<bool> waitingFoNextSong{true};
    std::atomic<Common::XmppWorkerState> status{Common::XmppWorkerState::NONE};
};

} // namespace Corvane::Controller::Streaming
