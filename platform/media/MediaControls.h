#pragma once

#include "platform/core/Event.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace Corvane::Platform {

class MediaControlsRootAdaptor;
class MediaControlsPlayerAdaptor;

// The desktop's media controls (media keys, the panel's player, playerctl): an MPRIS 2 player on
// the session bus, named "org.mpris.MediaPlayer2.CorvaneOstrel", or that name with
// ".instance<pid>" when another process holds it.
//
// What the controls show is staged by the setters and published by update(), which emits one
// PropertiesChanged with every property that changed since the last update. The playback status
// is published the same way. A method call from the bus becomes one ButtonPressed; PlayPause is
// Pause while the published status is Playing and Play otherwise. Controls that could not reach
// a session bus stay unregistered and keep their state; update() then only stages.
//
// The window belongs to the app, not to this layer: the app sets the raise hook once its window
// exists (before the controls register, so a client reads CanRaise right away) and clears it
// when the window goes. CanRaise is true while a hook is set; a Raise from the bus calls it.
//
// Threading: one thread, the one with the bus connection's event loop (the UI thread); handlers
// of ButtonPressed and the raise hook run there, inside the bus's dispatch, and whatever they
// throw is logged.
class MediaControls : public QObject {
    Q_OBJECT

public:
    static inline const QString ServiceName = QStringLiteral("org.mpris.MediaPlayer2.CorvaneOstrel");
    static inline const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
    static inline const QString TrackPathPrefix = QStringLiteral("/org/mpris/MediaPlayer2/track/");

    enum class PlaybackStatus { Closed = 0, Changing = 1, Stopped = 2, Playing = 3, Paused = 4 };
    // The buttons of the controls; the bus offers no Record, FastForward, Rewind or channel keys.
    enum class Button {
        Play = 0,
        Pause = 1,
        Stop = 2,
        Record = 3,
        FastForward = 4,
        Rewind = 5,
        Next = 6,
        Previous = 7,
        ChannelUp = 8,
        ChannelDown = 9,
    };

    explicit MediaControls(QObject* parent = nullptr);
    ~MediaControls() override;

    // Registers the object and the name on the session bus; false (logged) when there is no bus
    // or neither name could be had. Idempotent.
    bool registerOnBus();
    // Gives the object and the name up again (the controls of a later activation take them);
    // the staged and published state stay.
    void unregisterFromBus();
    // The name the controls hold on the bus, empty before registerOnBus() succeeded.
    QString busName() const { return m_busName; }

    void setPlaybackStatus(PlaybackStatus status) { m_staged.status = status; }
    void setTitle(const QString& title) { m_staged.title = title; }
    void setArtist(const QString& artist) { m_staged.artist = artist; }
    // The item's uid; the bus sees it as an object path under TrackPathPrefix.
    void setTrackUid(const QString& uid) { m_staged.trackUid = uid; }
    // Only http, https and file URLs are shown; anything else shows no art.
    void setArtUrl(const QString& url) { m_staged.artUrl = url; }
    void setPreviousEnabled(bool enabled) { m_staged.previousEnabled = enabled; }
    void setNextEnabled(bool enabled) { m_staged.nextEnabled = enabled; }

    // Publishes what was staged: one PropertiesChanged on the player interface when anything
    // changed, none otherwise.
    void update();

    // What the bus sees now.
    PlaybackStatus publishedStatus() const { return m_published.status; }
    QString playbackStatusText() const;
    QVariantMap metadata() const;
    bool canGoNext() const { return m_published.nextEnabled; }
    bool canGoPrevious() const { return m_published.previousEnabled; }

    // The object path of a uid: its UTF-8 bytes hex-encoded under TrackPathPrefix ("_" for an
    // empty uid), so every uid gives a valid path and different uids different paths.
    static QString trackPath(const QString& uid);
    static QString statusText(PlaybackStatus status);

    // Shows (un-minimises) and raises the app's window; an empty hook takes the offer back. One
    // window per process, whichever controls a client reaches.
    static void setRaiseHook(std::function<void()> hook);
    static bool canRaise();

    Event<Button> ButtonPressed;

private:
    friend class MediaControlsPlayerAdaptor;
    friend class MediaControlsRootAdaptor;

    struct Display {
        PlaybackStatus status = PlaybackStatus::Closed;
        QString title;
        QString artist;
        QString trackUid;
        QString artUrl;
        bool previousEnabled = false;
        bool nextEnabled = false;
    };

    static QVariantMap metadataOf(const Display& display);
    // From the player adaptor's methods.
    void press(Button button);
    void pressPlayPause();
    // From the root adaptor's Raise.
    static void raise();

    Display m_staged;
    Display m_published;
    QString m_busName;
    bool m_registered = false;
    MediaControlsRootAdaptor* m_root = nullptr;
    MediaControlsPlayerAdaptor* m_player = nullptr;
};

} // namespace Corvane::Platform
