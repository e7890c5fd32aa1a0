#pragma once

#include "api/events/XmppManager.h"
#include "platform/async/Cancellation.h"
#include "platform/core/EventSubscription.h"
#include "platform/media/MediaControls.h"
#include "viewmodel/SmtcPlaybackTarget.h"
#include "viewmodel/modules/playback/CustomSmtcInfo.h"
#include "viewmodel/modules/playback/SmtcCoverCache.h"

#include <QObject>
#include <QTimer>

#include <coroutine>
#include <memory>

#include <qcoro/qcorotask.h>

namespace Corvane::ViewModel::Modules::Playback {

// Keeps the desktop's media controls in step with what plays: UpdateSMTC writes an info and a
// status to them, the server's replace events refresh the song of the station shown, and, for a
// worker made with a player, each button press reaches that player once.
//
// Every update of every worker waits in one line (one at a time, in order); a local file's update
// holds the line for 500 ms of the platform clock first, counted by the timer "localWaitTimer"
// against Platform::Clock::current(). Covers reach the controls as file:// addresses (see
// SmtcCoverCache).
//
// An activation that replaces a worker calls deactivate() on the old one: its subscriptions go,
// its waiting updates end without touching the controls, and its timer stops.
//
// Threading: make, use and destroy on the UI thread. UpdateSMTC may be started on any thread and
// goes on on the UI thread; replace events, raised on the XMPP thread, are handled on the UI
// thread.
class CustomSmtcWorker : public QObject {
    Q_OBJECT

public:
    using MediaPlaybackStatus = Platform::MediaControls::PlaybackStatus;
    using ReplaceEvents = Api::Events::XmppManager::ReplaceEvents;

    static constexpr int LocalWaitMs = 500;

    // smtc, covers and player (when given) must outlive the worker. replaceEvents, when given, is
    // the XMPP manager's replace event; the subscription ends with deactivate() or the worker. A
    // worker without either only updates: the player's own one, beside the activation's worker
    // that listens, so that an event or a key acts once.
    CustomSmtcWorker(Platform::MediaControls& smtc, std::shared_ptr<CustomSmtcInfo> smtcInfo,
                     Platform::Event<const ReplaceEvents&>* replaceEvents, SmtcCoverCache& covers,
                     SmtcPlaybackTarget* player, QObject* parent = nullptr);
    ~CustomSmtcWorker() override;

    // Writes the info's status, texts, cover and buttons to the controls and publishes them.
    // Never throws: a failure is logged.
    QCoro::Task<> UpdateSMTC(std::shared_ptr<CustomSmtcInfo> smtcInfo, MediaPlaybackStatus mediaPlaybackStatus);

    // The server replaced the now-playing data of stations: every event whose data holds the
    // station shown (any item, not only the first) refreshes its song and updates the controls,
    // with the player's status when there is a player.
    void XmppManager_OnMessageReplaceReceived(const ReplaceEvents& replaceItems);

    void deactivate();
    bool isActive() const { return m_alive != nullptr; }

private:
    struct LocalWait;

    void OnLocalWaitTimer();
    // Resumes an update that waits on the timer; it then finds the worker gone or deactivated.
    void endLocalWait();
    qint64 localWaitRemainingMs() const;

    Platform::MediaControls& smtc;
    std::shared_ptr<CustomSmtcInfo> smtcInfo;
    SmtcCoverCache& covers;
    SmtcPlaybackTarget* player;

    // Null once deactivated; updates and queued replace events hold weak links to it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    Platform::CancellationSource m_cancel;
    Platform::EventSubscription m_onReplace;
    Platform::EventSubscription m_onButton;
    QTimer localWaitTimer;
    qint64 m_localWaitStart = 0;
    std::coroutine_handle<> m_localWaiter;
};

} // namespace Corvane::ViewModel::Modules::Playback
