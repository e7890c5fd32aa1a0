/*
 * Copies a media info into the desktop's media controls, on the UI thread and behind one
 * process-wide gate. Updates come from callers of UpdateSMTC or from replace events that carry a
 * new song for the station shown; button presses go the other way, to the player. An update may
 * suspend for its turn, for the local-file wait or for the cover, and checks a weak link after
 * each of these before it touches the worker again. Deactivation expires that link first, then
 * wakes what is still waiting.
 */
#include "viewmodel/modules/playback/CustomSmtcWorker.h"

#include "common/settings/LocalSettings.h"
#include "platform/async/AsyncGate.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnUi.h"
#include "platform/core/Clock.h"
#include "platform/core/DiagnosticLog.h"
#include "types/Radio/BroadcastRadioListItem.h"

namespace Corvane::ViewModel::Modules::Playback {

namespace {

// One update of the controls at a time, across all workers.
Platform::AsyncGate& semaphoreSlimObject()
{
    // Built on first use and shared by every worker, so it outlives any single one and a waiting
    // update never depends on a worker for it.
    static Platform::AsyncGate gate;
    return gate;
}

bool showsThumbnail(Common::DeviceFamily family)
{
    return family == Common::DeviceFamily::DESKTOP || family == Common::DeviceFamily::TABLET
        || family == Common::DeviceFamily::SURFACEHUB || family == Common::DeviceFamily::XBOX;
}

QString orEmpty(const QString& text) { return text.isEmpty() ? QStringLiteral("") : text; }

} // namespace

// Suspends an update until the timer says the local wait is over, or the worker ends it.
struct CustomSmtcWorker::LocalWait {
    CustomSmtcWorker* worker;
    // No suspension when the wait has already run out; otherwise the single m_localWaiter slot is
    // enough, because the gate is held throughout the wait.
    bool await_ready() const { return worker->localWaitRemainingMs() <= 0; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        worker->m_localWaiter = awaiting;
        // If the time ran out since await_ready(), this starts with 0 and fires on the next pass
        // of the event loop.
        worker->localWaitTimer.start(static_cast<int>(worker->localWaitRemainingMs()));
    }
    void await_resume() const {}
};

// The controls, the cover cache and the player are held by reference or pointer, so they must
// outlive the worker. Without a player no buttons are handled.
CustomSmtcWorker::CustomSmtcWorker(Platform::MediaControls& smtc, std::shared_ptr<CustomSmtcInfo> smtcInfo,
                                   Platform::Event<const ReplaceEvents&>* replaceEvents, SmtcCoverCache& covers,
                                   SmtcPlaybackTarget* player, QObject* parent)
    : QObject(parent), smtc(smtc), smtcInfo(std::move(smtcInfo)), covers(covers), player(player), localWaitTimer(this)
{
    localWaitTimer.setObjectName(QStringLiteral("localWaitTimer"));
    localWaitTimer.setSingleShot(true);
    // A coarse timer may fire a little early; the tick checks the clock anyway.
    localWaitTimer.setTimerType(Qt::PreciseTimer);
    connect(&localWaitTimer, &QTimer::timeout, this, &CustomSmtcWorker::OnLocalWaitTimer);

    // Raised on the XMPP thread: the work goes to the UI thread, where the worker lives and dies.
    if (replaceEvents) {
        // The events are copied into the queued call, since the raiser's reference may be gone by
        // the time it runs. The link is tested inside that call, on the thread where the worker is
        // destroyed.
        m_onReplace = replaceEvents->subscribe([this, alive = std::weak_ptr<int>(m_alive)](const ReplaceEvents& events) {
            Platform::runOnUi([this, alive, events] {
                if (alive.lock())
                    XmppManager_OnMessageReplaceReceived(events);
            });
        });
    }
    if (player) {
        // A raise already under way still calls a removed handler: the weak link tells it the
        // worker is gone.
        m_onButton = smtc.ButtonPressed.subscribe(
            [this, alive = std::weak_ptr<int>(m_alive)](Platform::MediaControls::Button button) {
                if (alive.lock())
                    this->player->OnSmtcButtonPressed(button);
            });
    }
}

CustomSmtcWorker::~CustomSmtcWorker() { deactivate(); }

// The order matters: m_alive goes before the stop request and the resume, because either may run a
// suspended update at once, and that update must find the link expired and return.
void CustomSmtcWorker::deactivate()
{
    m_onReplace.reset();
    m_onButton.reset();
    m_alive.reset();
    m_cancel.request_stop();
    endLocalWait();
}

// The parameter hides the member of the same name, so the update shows the info passed in. The
// status is fixed at the call, while the texts and flags are read after the waits and can be
// newer.
QCoro::Task<> CustomSmtcWorker::UpdateSMTC(std::shared_ptr<CustomSmtcInfo> smtcInfo,
                                           MediaPlaybackStatus mediaPlaybackStatus)
{
    co_await Platform::resumeOnUi();
    // Lives in the coroutine's own frame, so it can be tested after a suspension even when the
    // worker has been destroyed.
    const std::weak_ptr<int> alive = m_alive;
    if (!alive.lock() || !smtcInfo)
        co_return;
    try {
        // The guard spans the local wait and the cover request as well, so updates of other
        // workers queue behind both.
        auto guard = co_await semaphoreSlimObject().lock(m_cancel.get_token());
        if (!alive.lock())
            co_return;
        try {
            if (smtcInfo->PlaybackType() == Common::PlaybackType::LOCAL) {
                // Taken once the gate is held: time spent queueing does not shorten the wait.
                m_localWaitStart = Platform::Clock::current().monotonicMs();
                co_await LocalWait{this};
                if (!alive.lock())
                    co_return;
            }
            smtc.setPlaybackStatus(mediaPlaybackStatus);
            smtc.setArtist(orEmpty(smtcInfo->Artist()));
            smtc.setTitle(orEmpty(smtcInfo->Title()));
            smtc.setTrackUid(smtcInfo->ItemUid());
            // On other device families the cover is neither requested nor set, and the info keeps
            // an empty one.
            if (showsThumbnail(Common::LocalSettings::GetDeviceFamily())) {
                if (smtcInfo->CoverUrl().isEmpty())
                    smtcInfo->SetCoverUrl(covers.DefaultCoverUrl());
                const bool ownFile = smtcInfo->PlaybackType() == Common::PlaybackType::LOCAL;
                const QString art = co_await covers.ShareableCoverUrl(smtcInfo->CoverUrl(), ownFile);
                if (!alive.lock())
                    co_return;
                smtc.setArtUrl(art);
            }
            smtc.setPreviousEnabled(smtcInfo->IsPreviousEnabled());
            smtc.setNextEnabled(smtcInfo->IsNextEnabled());
            // Reached only after all the setters ran; an exception or a worker destroyed midway
            // skips it.
            smtc.update();
        } catch (...) {
            Platform::diagnosticLog(QStringLiteral("CustomSystemMediaTransportController : UpdateRealSMTC() : ")
                                        + Platform::exceptionText(std::current_exception()),
                                    QString());
        }
    } catch (const Platform::OperationCanceled&) {
        // Deactivated while waiting for its turn: the update is dropped.
    }
}

void CustomSmtcWorker::XmppManager_OnMessageReplaceReceived(const ReplaceEvents& replaceItems)
{
    try {
        const QString itemUid = smtcInfo->ItemUid();
        // The empty uid must be ruled out, or a stream without a uid would match it below.
        if (smtcInfo->PlaybackType() != Common::PlaybackType::RADIO || itemUid.isEmpty() || replaceItems.isEmpty())
            return;
        for (const auto& event : replaceItems) {
            if (!event || !event->data)
                continue;
            for (const auto& item : *event->data) {
                if (!item || !item->stream || item->stream->streamUID != itemUid)
                    continue;
                smtcInfo->FillCustomRadioSMTC(item);
                // A station that was stopped or paused keeps showing so.
                const MediaPlaybackStatus status = player ? player->CurrentSmtcStatus() : MediaPlaybackStatus::Playing;
                Platform::fireAndForget(UpdateSMTC(smtcInfo, status),
                                        QStringLiteral("CustomSmtcWorker: update after a replace event"));
                // Leaves the inner loop alone: if two events of one batch both hold the station,
                // each fills the info and starts an update, and the gate runs them in turn.
                break;
            }
        }
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("CustomSystemMediaTransportController : XmppManager_OnMessageReplaceReceived() : ")
                                    + Platform::exceptionText(std::current_exception()),
                                QString());
    }
}

qint64 CustomSmtcWorker::localWaitRemainingMs() const
{
    const qint64 elapsed = Platform::Clock::current().monotonicMs() - m_localWaitStart;
    // A monotonic clock never goes back; were it to, the wait would still end.
    if (elapsed < 0)
        return LocalWaitMs;
    // At exactly LocalWaitMs elapsed this gives 0 and the wait is over; one millisecond earlier it
    // gives 1.
    return elapsed >= LocalWaitMs ? 0 : LocalWaitMs - elapsed;
}

void CustomSmtcWorker::OnLocalWaitTimer()
{
    if (!m_localWaiter)
        return;
    const qint64 remaining = localWaitRemainingMs();
    if (remaining > 0) {
        localWaitTimer.start(static_cast<int>(remaining));
        return;
    }
    // The slot is emptied before resuming, because the update runs on inside resume() and a
    // following one may store its own handle there.
    std::exchange(m_localWaiter, {}).resume();
}

// Resumes the waiter early, whatever time remains. The update then relies on its link check to
// stop, so m_alive must already be reset.
void CustomSmtcWorker::endLocalWait()
{
    localWaitTimer.stop();
    if (m_localWaiter)
        std::exchange(m_localWaiter, {}).resume();
}

} // namespace Corvane::ViewModel::Modules::Playback
