/*
 * Collects the begin, end and realignment events of one stream and tells when the ring holds
 * enough audio to act on them. Events arrive through the subscription and go into lists guarded by
 * lockObject. The two Check methods compare those lists with the ring's span and move one due
 * entry into a slot, which ItemForBeginEndAction and RealignmentXmppItem hand out. For a
 * realignment, FindNeededBeginPosition comes first and its result goes into FindNeededEndPosition.
 * Ring data is read through the recorder's own lock, and the code here does not hold lockObject
 * while it does so.
 */
#include "controller/streaming/StreamXmppWorker.h"

#include "common/log/ImprovedLogger.h"
#include "common/shoutcast/KMPsearch.h"
#include "platform/async/ExceptionText.h"
#include "platform/core/DiagnosticLog.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Corvane::Controller::Streaming {

using Common::XmppEventType;
using Common::XmppWorkerState;
using Common::ShoutCast::CutObject;
using Common::ShoutCast::CutPosition;
using Types::Xmpp::XmppBeginEndEventsPool;
using Types::Xmpp::XmppPosition;
using Types::Xmpp::XmppTrackBeginEvent;
using Types::Xmpp::XmppTrackEndEvent;
using Types::Xmpp::XmppTrackRealignmentEvent;

namespace {

// A missing position reads as all zero, which every rule below treats as "not given".
const XmppPosition& positionOf(const std::shared_ptr<XmppPosition>& position)
{
    // Static because the function returns a reference, which has to outlive the call.
    static const XmppPosition none;
    return position ? *position : none;
}

CutPosition cutPositionOf(const std::shared_ptr<XmppPosition>& position)
{
    const XmppPosition& given = positionOf(position);
    CutPosition cut;
    cut.Bytecount = given.bytecount;
    cut.BytecountLocal = given.bytecountLocal;
    cut.CharacteristicSequence = given.characteristicSequence;
    return cut;
}

// The text ends with a line break, which Framed relies on when it adds the closing frame.
QString positionLines(const CutPosition& position)
{
    return QStringLiteral("          Bytecount = ") + QString::number(position.Bytecount) + QLatin1Char('\n')
        + QStringLiteral("          BytecountLocal = ") + QString::number(position.BytecountLocal) + QLatin1Char('\n')
        + QStringLiteral("          CharacteristicSequence = ") + position.CharacteristicSequence + QLatin1Char('\n');
}

QString foundLog(const QString& operation, const QString& rule, qint64 position)
{
    return QStringLiteral("StreamXmppWorker: ") + operation + QStringLiteral("(...) : \n") + rule
        + QStringLiteral("\nbytecount = ") + QString::number(position);
}

const QString byBytecount = QStringLiteral("Position was found by 'bytecount' parameter");
const QString byCharacteristic = QStringLiteral("Position was found by 'characteristic' parameter");
const QString bySum = QStringLiteral(
    "Position was found by calculating the sum of 'beginPosition' and 'PositionEnd.bytecountLocal' parameters");
const QString byDefault = QStringLiteral("Position was found by default parameters from xmpp Begin/End position");

// The listed intervals are whole multiples of their buffer: 16384 is two times 8192 and 16000 two
// times 8000. Other intervals get 4096, whether or not it divides them.
qint32 cutBufferSizeFor(qint32 metaInt)
{
    switch (metaInt) {
    case 8192:
    case 16384:
    case 32768: return 8192;
    case 16000: return 8000;
    default: return 4096;
    }
}

} // namespace

// Subscribes after make_shared has returned, because weak_from_this() is still empty inside the
// constructor. Without a manager the worker starts with no subscription.
std::shared_ptr<StreamXmppWorker> StreamXmppWorker::create(std::shared_ptr<StreamInfoBox> infoBox,
                                                           std::shared_ptr<StreamRingRecorder> ringRecorder,
                                                           Api::Events::XmppManager* xmppManager,
                                                           Common::TagsHelper::ID3Helper id3Helper)
{
    auto worker = std::make_shared<StreamXmppWorker>(Token(), std::move(infoBox), std::move(ringRecorder),
                                                     std::move(id3Helper));
    if (xmppManager)
        worker->AddEventHandlers(*xmppManager);
    worker->status = XmppWorkerState::STARTED;
    return worker;
}

// The parameter infoBox has been moved from by the time the buffer size is worked out, so
// this->infoBox names the member explicitly.
StreamXmppWorker::StreamXmppWorker(Token, std::shared_ptr<StreamInfoBox> infoBox,
                                   std::shared_ptr<StreamRingRecorder> ringRecorder,
                                   Common::TagsHelper::ID3Helper id3Helper)
    : infoBox(std::move(infoBox)), ringRecorder(std::move(ringRecorder)), id3Helper(std::move(id3Helper)),
      cutBufferSize(cutBufferSizeFor(this->infoBox->MetaInt())), cutBytes(cutBufferSize, '\0'), sequenceBytes(128, '\0')
{
    status = XmppWorkerState::STARTING;
}

StreamXmppWorker::~StreamXmppWorker() { RemoveEventHandlers(); }

void StreamXmppWorker::AddEventHandlers(Api::Events::XmppManager& xmppManager)
{
    // A raise already running keeps its handler list, so the handler holds the worker weakly.
    const std::weak_ptr<StreamXmppWorker> weak = weak_from_this();
    xmppSubscription = xmppManager.OnMessageStreamReceived.subscribe([weak](const StreamEvents& events) {
        if (const auto worker = weak.lock())
            worker->XmppManager_OnMessageStreamReceived(events);
    });
}

void StreamXmppWorker::RemoveEventHandlers() { xmppSubscription.reset(); }

// Sorts a batch by event type and passes on what belongs to this stream. The casts also skip an
// item whose EventType does not match its class. lockObject is taken inside the Put methods, not
// here, so it is free while events are raised.
void StreamXmppWorker::XmppManager_OnMessageStreamReceived(const StreamEvents& itemsForStream)
{
    for (const auto& item : itemsForStream) {
        if (!item)
            continue;
        switch (item->EventType) {
        case XmppEventType::BEGIN_EVENT:
            if (const auto begin = std::dynamic_pointer_cast<XmppTrackBeginEvent>(item);
                begin && begin->streamUID == infoBox->StreamId())
                PutBeginXmppEvent(begin);
            break;
        case XmppEventType::END_EVENT:
            if (const auto end = std::dynamic_pointer_cast<XmppTrackEndEvent>(item);
                end && end->streamUID == infoBox->StreamId()) {
                PutEndXmppEvent(end);
                // Raised for an end event of this stream even when PutEndXmppEvent found no cut
                // object for the song.
                OnXmppRecordingStateChangedEventCome.raise();
                waitingFoNextSong = false;
            }
            break;
        case XmppEventType::REALIGNMENT_EVENT:
            if (const auto realignment = std::dynamic_pointer_cast<XmppTrackRealignmentEvent>(item);
                realignment && realignment->streamUID == infoBox->StreamId())
                PutRealignmentXmppEvent(realignment);
            break;
        default: break;
        }
    }
}

// Records the song twice: as a cut object found by song ID, and as one half of a pair matched by
// revision. If an end event with revision 7 is already waiting, a begin with revision 7 joins its
// entry; otherwise it opens a new one.
void StreamXmppWorker::PutBeginXmppEvent(const std::shared_ptr<XmppTrackBeginEvent>& event)
{
    std::lock_guard lock(lockObject);
    CutObject cut;
    cut.StreamUID = event->streamUID;
    cut.SongID = event->songID;
    cut.Tagstring = event->tagstring;
    cut.BeginPosition = cutPositionOf(event->positionBegin);
    cutObjects.append(std::move(cut));
    if (XmppBeginEndEventsPool* pool = GetEndEventByRevision(event->revision)) {
        pool->beginEvent = event;
    } else {
        XmppBeginEndEventsPool created;
        created.beginEvent = event;
        xmppBeginEndPoolEventsList.append(std::move(created));
    }
}

// Completes the song's cut object and joins or opens the pair for the revision. An end whose song
// has no cut object is dropped altogether, so it leads to no action later.
void StreamXmppWorker::PutEndXmppEvent(const std::shared_ptr<XmppTrackEndEvent>& event)
{
    QString log;
    {
        std::lock_guard lock(lockObject);
        CutObject* cut = FindCutObject(event->songID);
        if (!cut)
            return;
        cut->EndPosition = cutPositionOf(event->positionEnd);
        cut->IsCompleted = true;
        // Built under the lock because cut points into the list; it is written to the log after
        // the lock is released.
        log = Framed(QStringLiteral("StreamXmppWorker: PutEndBeginXmppEvent(...) : \n") + QStringLiteral("CutObject:\n")
                     + QStringLiteral("StreamUID = ") + cut->StreamUID + QLatin1Char('\n') + QStringLiteral("SongID = ")
                     + cut->SongID + QLatin1Char('\n') + QStringLiteral("Tagstring = ") + cut->Tagstring
                     + QLatin1Char('\n') + QStringLiteral("BeginPosition:\n") + positionLines(cut->BeginPosition)
                     + QStringLiteral("EndPosition:\n") + positionLines(cut->EndPosition));
        if (XmppBeginEndEventsPool* pool = GetBeginEventByRevision(event->revision)) {
            pool->endEvent = event;
        } else {
            XmppBeginEndEventsPool created;
            created.endEvent = event;
            xmppBeginEndPoolEventsList.append(std::move(created));
        }
    }
    Log(log);
}

void StreamXmppWorker::PutRealignmentXmppEvent(const std::shared_ptr<XmppTrackRealignmentEvent>& event)
{
    std::lock_guard lock(lockObject);
    xmppRealignmentEventsList.append(event);
}

// Finds the entry whose begin event has this revision, so that PutEndXmppEvent can add the end to
// it. The pointer leads into the list: it is good while lockObject is held and the list is not
// changed.
XmppBeginEndEventsPool* StreamXmppWorker::GetBeginEventByRevision(qint32 revision)
{
    for (XmppBeginEndEventsPool& pool : xmppBeginEndPoolEventsList) {
        if (pool.beginEvent && pool.beginEvent->revision == revision)
            return &pool;
    }
    return nullptr;
}

// The counterpart for PutBeginXmppEvent: it looks for an entry whose end event has this revision.
XmppBeginEndEventsPool* StreamXmppWorker::GetEndEventByRevision(qint32 revision)
{
    for (XmppBeginEndEventsPool& pool : xmppBeginEndPoolEventsList) {
        if (pool.endEvent && pool.endEvent->revision == revision)
            return &pool;
    }
    return nullptr;
}

const CutObject* StreamXmppWorker::FindCutObject(const QString& songID) const
{
    for (const CutObject& cut : cutObjects) {
        if (cut.SongID == songID)
            return &cut;
    }
    return nullptr;
}

// The cast is sound because this overload runs on a non-const worker. With duplicate song IDs, the
// oldest entry wins.
CutObject* StreamXmppWorker::FindCutObject(const QString& songID)
{
    return const_cast<CutObject*>(std::as_const(*this).FindCutObject(songID));
}

// Both values are read under one ring lock, so no block can move them apart in between.
std::pair<qint64, qint64> StreamXmppWorker::RingSpan() const
{
    return ringRecorder->WithRing([](QFile*, const StreamRingParameters& ring) {
        return std::pair(ring.CurrentMinPosition(), ring.CurrentMaxPosition());
    });
}

// Takes out the first pair whose end, plus the right side of the search window, is already in the
// ring. An end at 1000000 with a window of 32000 is due once the maximum position reaches 1032000.
// One call takes one pair, so a caller repeats it to get the rest.
bool StreamXmppWorker::CheckForEndBeginActions()
{
    try {
        const auto [minPosition, maxPosition] = RingSpan();
        const qint64 right = infoBox->SilenceParameters().SearchWindowRightInBytes();
        QStringList unusable;
        bool taken = false;
        {
            std::lock_guard lock(lockObject);
            PruneBehind(minPosition);
            // The index moves on only past entries that stay; after removeAt the next entry has
            // moved to the same index.
            for (qsizetype i = 0; i < xmppBeginEndPoolEventsList.size();) {
                const XmppBeginEndEventsPool& pool = xmppBeginEndPoolEventsList.at(i);
                if (!pool.endEvent) {
                    ++i;
                    continue;
                }
                const std::optional<qint64> due = Sum(positionOf(pool.endEvent->positionEnd).bytecount, right);
                if (!due) {
                    // Its window can never be held: it would wait forever.
                    unusable.append(pool.endEvent->songID);
                    xmppBeginEndPoolEventsList.removeAt(i);
                    continue;
                }
                if (*due <= maxPosition) {
                    // Copied before removeAt, because pool is a reference into the list.
                    itemForBeginEndAction = pool;
                    xmppBeginEndPoolEventsList.removeAt(i);
                    taken = true;
                    break;
                }
                ++i;
            }
            // Clears the slot so that an earlier action is not handed out again.
            if (!taken)
                itemForBeginEndAction.reset();
        }
        // Logged after lockObject is released.
        for (const QString& songID : unusable)
            Skipped(QStringLiteral("Song end beyond any stream position skipped"), songID);
        return taken;
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Track event check failed"),
                                infoBox->StreamId() + QStringLiteral(": ")
                                    + Platform::exceptionText(std::current_exception()));
    }
    return false;
}

// Takes out the first realignment whose end lies within the stream received so far, with no window
// added. An end without a bytecount reads as 0 and is therefore due at once.
bool StreamXmppWorker::CheckForRealignmentActions()
{
    try {
        const qint64 maxPosition = RingSpan().second;
        std::lock_guard lock(lockObject);
        for (qsizetype i = 0; i < xmppRealignmentEventsList.size(); ++i) {
            const auto& event = xmppRealignmentEventsList.at(i);
            if (positionOf(event->positionEnd).bytecount <= maxPosition) {
                xmppRealignmentItem = event;
                xmppRealignmentEventsList.removeAt(i);
                return true;
            }
        }
        xmppRealignmentItem.reset();
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Realignment check failed"),
                                infoBox->StreamId() + QStringLiteral(": ")
                                    + Platform::exceptionText(std::current_exception()));
    }
    return false;
}

// Drops entries the ring can no longer serve, so the lists do not grow with the stream. The caller
// holds lockObject.
void StreamXmppWorker::PruneBehind(qint64 minPosition)
{
    // At zero the ring has not yet overwritten anything, so nothing lies behind it.
    if (minPosition <= 0)
        return;
    // A realignment is dead once every begin it could resolve to lies behind the ring.
    xmppRealignmentEventsList.removeIf([&](const std::shared_ptr<XmppTrackRealignmentEvent>& event) {
        // Empty when there is neither a bytecount nor a cut object: such an event could not be
        // resolved to a begin.
        const std::optional<qint64> highest = HighestPossibleBegin(*event);
        return !highest || *highest < minPosition;
    });
    // A boundary whose begin has no end yet never becomes an action once it has left the ring.
    xmppBeginEndPoolEventsList.removeIf([&](const XmppBeginEndEventsPool& pool) {
        return !pool.endEvent && pool.beginEvent && positionOf(pool.beginEvent->positionBegin).bytecount < minPosition;
    });
    // A finished song behind the ring can no longer be cut; an unfinished one keeps its cut
    // object for its end event (which still gets reported) until it is a whole ring behind.
    const qint64 ringLength = infoBox->RingParameters().RingLengthInByteCount();
    cutObjects.removeIf([&](const CutObject& cut) {
        if (cut.IsCompleted)
            return cut.EndPosition.Bytecount < minPosition;
        // With the minimum at 5000000 and a ring of 2000000 bytes, an unfinished song stays until
        // its begin is below 3000000.
        return cut.BeginPosition.Bytecount < minPosition - ringLength;
    });
}

// Follows the same order as FindNeededBeginPosition: a given bytecount, then the cut object's
// begin, then the reach of a sequence search. Keep the two in step, or PruneBehind may drop an
// event that could still be resolved. Needs lockObject, as it reads the cut objects.
std::optional<qint64> StreamXmppWorker::HighestPossibleBegin(const XmppTrackRealignmentEvent& event) const
{
    const XmppPosition& begin = positionOf(event.positionBegin);
    if (begin.bytecount != 0)
        return begin.bytecount;
    const CutObject* cut = FindCutObject(event.songID);
    if (!cut)
        return std::nullopt;
    if (begin.characteristicSequence.isEmpty())
        return cut->BeginPosition.Bytecount;
    const SearchSpan span = SequenceSearchSpan(cut->BeginPosition.Bytecount,
                                               positionOf(event.positionEnd).bytecountLocal);
    // A sum that overflows counts as the highest position, so the event is not pruned for it.
    return std::max(cut->BeginPosition.Bytecount,
                    Sum(span.start, span.limit).value_or(std::numeric_limits<qint64>::max()));
}

// The limit is a length from start, not a position. With 16000 for both byte rate and MetaInt, a
// begin at 1000000 gives start 920000; a song of 3000000 bytes gives limit 3016000. With no song
// length the limit is 80000 + 16000 = 96000, which reaches 1016000. A begin at 50000 is clamped to
// start 0.
StreamXmppWorker::SearchSpan StreamXmppWorker::SequenceSearchSpan(qint64 reportedBegin, qint64 songLength) const
{
    const qint64 metaInt = infoBox->MetaInt();
    SearchSpan span;
    span.start = std::max<qint64>(0, Difference(reportedBegin, 5 * qint64(infoBox->ByteRate())).value_or(0));
    // One block more than the song; what the ring does not hold is not searched anyway.
    const qint64 overSong = Sum(metaInt, songLength).value_or(std::numeric_limits<qint64>::max());
    // The search starts up to five seconds early: it reaches one block past the reported begin
    // even when the song's length is not given.
    const qint64 pastBegin = Sum(std::max<qint64>(0, reportedBegin - span.start), metaInt).value_or(metaInt);
    span.limit = std::max(overSong, pastBegin);
    return span;
}

// The built-in returns true on overflow. Event positions come from outside, and overflow in plain
// signed addition would be undefined behaviour.
std::optional<qint64> StreamXmppWorker::Sum(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (__builtin_add_overflow(a, b, &result))
        return std::nullopt;
    return result;
}

std::optional<qint64> StreamXmppWorker::Difference(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        return std::nullopt;
    return result;
}

void StreamXmppWorker::Skipped(const QString& what, const QString& songID) const
{
    Platform::diagnosticLog(what, QStringLiteral("stream ") + infoBox->StreamId() + QStringLiteral(", song ") + songID);
}

// The switch has no default, so a compiler can warn when a newly added reason has no text here.
void StreamXmppWorker::NotCut(UnresolvedPosition why, const QString& songID) const
{
    switch (why) {
    case UnresolvedPosition::NoCutObjectForBegin:
        Skipped(QStringLiteral("Song not cut: no cut object for the song's begin"), songID);
        return;
    case UnresolvedPosition::UnusableSequence:
        Skipped(QStringLiteral("Song not cut: unusable characteristic sequence"), songID);
        return;
    case UnresolvedPosition::EndBeyondStream:
        Skipped(QStringLiteral("Song end beyond any stream position skipped"), songID);
        return;
    case UnresolvedPosition::NoCutObjectForEnd:
        Skipped(QStringLiteral("Song not cut: no cut object for the song's end"), songID);
        return;
    }
}

// Tries the sources in order: the event's bytecount, the cut object's begin when no sequence is
// given, then a search for the sequence in the ring. A search without a hit falls back to the cut
// object's begin. A reason is returned instead of a position when there is no cut object or the
// sequence is unusable.
StreamXmppWorker::ResolvedPosition StreamXmppWorker::FindNeededBeginPosition(const XmppTrackRealignmentEvent& event)
{
    const XmppPosition& begin = positionOf(event.positionBegin);
    static const QString operation = QStringLiteral("FindNeededBeginPosition");
    if (begin.bytecount != 0) {
        Log(foundLog(operation, byBytecount, begin.bytecount));
        return begin.bytecount;
    }
    // Copied out under the lock, so the search below runs without holding lockObject.
    std::optional<qint64> cutBegin;
    {
        std::lock_guard lock(lockObject);
        if (const CutObject* cut = FindCutObject(event.songID))
            cutBegin = cut->BeginPosition.Bytecount;
    }
    if (!cutBegin)
        return UnresolvedPosition::NoCutObjectForBegin;
    if (begin.characteristicSequence.isEmpty()) {
        Log(foundLog(operation, byDefault, *cutBegin));
        return *cutBegin;
    }
    const QByteArray pattern = QByteArray::fromBase64(begin.characteristicSequence.toLatin1());
    if (pattern.isEmpty() || pattern.size() >= infoBox->MetaInt()) {
        // The search advances by metaInt - M per block: such a pattern would never move on.
        Log(QStringLiteral("StreamXmppWorker: FindNeededBeginPosition() : Sequence of ")
            + QString::number(pattern.size()) + QStringLiteral(" bytes refused"));
        return UnresolvedPosition::UnusableSequence;
    }
    const SearchSpan span = SequenceSearchSpan(*cutBegin, positionOf(event.positionEnd).bytecountLocal);
    if (const std::optional<qint64> found = SearchSequence(pattern, span.start, span.limit)) {
        Log(foundLog(operation, byCharacteristic, *found));
        return *found;
    }
    Log(foundLog(operation, byDefault, *cutBegin));
    return *cutBegin;
}

// Reads blocks of MetaInt bytes that overlap by the pattern's length, so a hit across a block's
// edge is not lost. With 16000 and a pattern of 100 bytes the step is 15900: a hit at 15950 is cut
// off in the first block and whole in the second. The ring lock is held throughout, so RecordBytes
// waits.
std::optional<qint64> StreamXmppWorker::SearchSequence(const QByteArray& pattern, qint64 start, qint64 limit)
{
    const qint32 metaInt = infoBox->MetaInt();
    const qint64 step = metaInt - pattern.size();
    const Common::ShoutCast::KMPsearch search(pattern, metaInt);
    return ringRecorder->WithRing([&](QFile* ring, const StreamRingParameters& parameters) -> std::optional<qint64> {
        // Not caught in FindNeededBeginPosition, so it reaches that method's caller.
        if (!ring)
            throw std::runtime_error("no ring file");
        // Only what the ring holds is searched: bytes before its low position are newer ones.
        const qint64 from = std::max(start, parameters.CurrentMinPosition());
        if (from >= parameters.CurrentMaxPosition())
            return std::nullopt;
        // Cut to what the ring holds: from 920000 with a maximum of 2000000 and 100 pattern bytes,
        // 1079900 remain. Zero or less means no search.
        const qint64 span = std::min(limit, parameters.CurrentMaxPosition() - from - pattern.size());
        const qint64 ringLength = parameters.RingLengthInByteCount();
        // Put back on both ways out, as the recorder and other readers share this file's position.
        const qint64 saved = ring->pos();
        QByteArray block(metaInt, '\0');
        std::optional<qint64> result;
        try {
            qint64 searched = 0;
            qint64 blocks = 0;
            while (searched < span) {
                recordHelper.GetSequenceBytes(*ring, from + blocks * step, ringLength, block);
                const int index = search.Search(block);
                // A hit reaching past the newest byte lies in older ring contents.
                if (index >= 0 && from + blocks * step + index + pattern.size() > parameters.CurrentMaxPosition())
                    break;
                if (index >= 0) {
                    // Relative to from, while the result is a stream position: from 920000, block
                    // 2, step 15900 and index 40 give offset 31840 and result 951840.
                    const qint64 offset = blocks * step + index;
                    Log(QStringLiteral("StreamXmppWorker: FindNeededBeginPosition() : Position was found at ")
                        + QString::number(offset));
                    result = from + offset;
                    break;
                }
                ++blocks;
                searched += step;
            }
        } catch (...) {
            ring->seek(saved);
            throw;
        }
        ring->seek(saved);
        return result;
    });
}

// Prefers the event's bytecount, then its bytecountLocal as a length added to the begin, then the
// cut object's end. A begin of 951840 and a length of 3000000 give 3951840. beginPosition is
// therefore the resolved begin, not the reported one. An overflowing sum or a missing cut object
// gives a reason instead.
StreamXmppWorker::ResolvedPosition StreamXmppWorker::FindNeededEndPosition(const XmppTrackRealignmentEvent& event,
                                                                           qint64 beginPosition)
{
    const XmppPosition& end = positionOf(event.positionEnd);
    static const QString operation = QStringLiteral("FindNeededEndPosition");
    if (end.bytecount != 0) {
        Log(foundLog(operation, byBytecount, end.bytecount));
        return end.bytecount;
    }
    if (end.bytecountLocal != 0) {
        const std::optional<qint64> position = Sum(beginPosition, end.bytecountLocal);
        if (!position)
            return UnresolvedPosition::EndBeyondStream;
        Log(foundLog(operation, bySum, *position));
        return *position;
    }
    std::optional<qint64> cutEnd;
    {
        std::lock_guard lock(lockObject);
        if (const CutObject* cut = FindCutObject(event.songID))
            cutEnd = cut->EndPosition.Bytecount;
    }
    if (!cutEnd)
        return UnresolvedPosition::NoCutObjectForEnd;
    Log(foundLog(operation, byDefault, *cutEnd));
    return *cutEnd;
}

// Returns a copy, so the caller's pair stays valid when the next check changes the slot.
std::optional<XmppBeginEndEventsPool> StreamXmppWorker::ItemForBeginEndAction() const
{
    std::lock_guard lock(lockObject);
    return itemForBeginEndAction;
}

std::shared_ptr<XmppTrackRealignmentEvent> StreamXmppWorker::RealignmentXmppItem() const
{
    std::lock_guard lock(lockObject);
    return xmppRealignmentItem;
}

// Counts the waiting entries and finds the lowest stream position among them, all under one lock
// so that the numbers fit together.
StreamXmppWorker::PendingEntries StreamXmppWorker::Pending() const
{
    std::lock_guard lock(lockObject);
    PendingEntries pending;
    pending.cutObjects = cutObjects.size();
    pending.pools = xmppBeginEndPoolEventsList.size();
    pending.realignments = xmppRealignmentEventsList.size();
    // A negative lowestPosition means that none has been seen yet, so the first one is taken as it
    // is.
    auto lower = [&](qint64 position) {
        pending.lowestPosition = pending.lowestPosition < 0 ? position : std::min(pending.lowestPosition, position);
    };
    for (const CutObject& cut : cutObjects)
        lower(cut.BeginPosition.Bytecount);
    for (const XmppBeginEndEventsPool& pool : xmppBeginEndPoolEventsList) {
        if (pool.beginEvent)
            lower(positionOf(pool.beginEvent->positionBegin).bytecount);
        if (pool.endEvent)
            lower(positionOf(pool.endEvent->positionEnd).bytecount);
    }
    for (const auto& event : xmppRealignmentEventsList) {
        if (const std::optional<qint64> highest = HighestPossibleBegin(*event))
            lower(*highest);
    }
    return pending;
}

void StreamXmppWorker::SetXmppWorkerToZeroState()
{
    std::lock_guard lock(lockObject);
    cutObjects.clear();
    xmppBeginEndPoolEventsList.clear();
    xmppRealignmentEventsList.clear();
}

// Unsubscribes before clearing; the other way round, an event arriving in between would fill the
// lists again.
void StreamXmppWorker::StopXmppWorker()
{
    status = XmppWorkerState::STOPPING;
    waitingFoNextSong = true;
    RemoveEventHandlers();
    SetXmppWorkerToZeroState();
    status = XmppWorkerState::STOPPED;
}

QCoro::Task<> StreamXmppWorker::SongsFinished() { co_await songsBeingFinished.drained(); }

// Adds no line break between the text and the closing frame, so the text has to end with one.
QString StreamXmppWorker::Framed(const QString& text)
{
    const QString frame(61, QLatin1Char('='));
    return QLatin1Char('\n') + frame + QLatin1Char('\n') + text + frame;
}

void StreamXmppWorker::Log(const QString& text) const
{
    Common::Logs::ImprovedLogger::Instance().AddToLog(Common::Logs::ImprovedLogMessage(text, QString()));
}

} // namespace Corvane::Controller::Streaming
