#pragma once

#include "platform/core/Event.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

typedef struct _GstElement GstElement;

namespace Corvane::Platform {

class RadioStreamSource;

// The app's player: one playbin that plays an episode from its http(s) address, a local file,
// or a radio source the app feeds. It never starts by itself: a new source waits for play().
//
// States, as the pipeline reports them: Opening while it prerolls a new source (a pending
// change to paused), Buffering while a network source fills below 100 % or a radio source
// whose feed ran dry fills again (the clock is held meanwhile; a feed that ends while dry stays
// Buffering while the rest plays out, up to the end), Playing, Paused (also
// after the end); None without a source and after a failure. The first preroll of a source
// raises opened with its length (zero for a stream without one). The end raises ended, an
// error failed with its text (also logged with the element's debug text); both close a radio
// source. The position is polled every 250 ms while a source is set.
//
// A new source first takes the pipeline to NULL, so nothing of the previous one survives; a
// radio source closes there at the latest (its feeder leaves), or at pause(), at stop(),
// at an error or end, and at the player's end. A closed radio source does not play again.
//
// https goes through with peer verification on, against the CA file of the HTTP client's
// default settings when one is set (tests), else the system's.
//
// Threading: make, use and destroy it on one thread with a Qt event loop; every event is
// raised there: what the pipeline reports from that loop, the None of a new source or a stop
// inside that call. Sources may be fed from any thread.
class MediaPlayer {
public:
    enum class State { None, Opening, Buffering, Playing, Paused };

    struct Settings {
        // A pipeline description for the audio output (e.g. "fakesink sync=true"); empty: the
        // system's sound output.
        QByteArray audioSink;
    };

    explicit MediaPlayer(Settings settings = {});
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    Event<State> stateChanged;
    Event<std::chrono::milliseconds> opened;
    Event<> ended;
    Event<QString> failed;
    Event<std::chrono::milliseconds> positionChanged;

    // http and https only (the pipeline would also open file:, fd: and more): false for any
    // other address, which leaves the player without a source.
    bool setUriSource(const QUrl& url);
    // An existing regular file; false otherwise, which leaves the player without a source.
    bool setFileSource(const QString& path);
    // A radio source the app feeds; a closed or null one leaves the player without a source.
    void setStreamSource(std::shared_ptr<RadioStreamSource> source);

    void play();
    void pause();
    // Back to no source at all.
    void stop();

    State state() const { return m_state; }
    bool hasSource() const;
    std::chrono::milliseconds position() const;
    // Seeks, now or as soon as the source has opened.
    void setPosition(std::chrono::milliseconds position);
    // Zero while unknown or for a stream.
    std::chrono::milliseconds naturalDuration() const;

    // 0 to 1; values outside are clamped, a value that is not a number is ignored.
    double volume() const { return m_volume; }
    void setVolume(double volume);
    // The output's mute, apart from the volume.
    bool isMuted() const { return m_muted; }
    void setMuted(bool muted);
    // Never plays by itself.
    static constexpr bool autoPlay() { return false; }

    // The element that shows video, taken from the next source on; null: none. A sink that is
    // not ready (its drawing context comes with the next frame of its window) holds a source that
    // uses it before it opens: play() and pause() wait for setVideoSinkReady(), since a sink
    // opened without its context fails the source, audio included.
    void setVideoSink(GstElement* sink, bool ready = true);
    // The sink given last can take a source now; a held one opens.
    void setVideoSinkReady();
    // The element that plays the audio in place of the settings' one, from the next source
    // on (a test's capture); null: back to the settings' one. Drops the current source.
    void setAudioSink(GstElement* sink);

private:
    class Bus;
    struct Link;

    void resetPipeline();
    void takeUri(const QByteArray& uri);
    void applyVideoSink();
    void handleMessage(void* message);
    void onStateMessage(int oldState, int newState, int pendingState);
    void onAsyncDone();
    void onBuffering(int percent);
    void onEnded();
    void onError(const QString& text, const QString& debug);
    void setState(State state);
    void pollPosition();
    void closeStreamSource();
    bool radioFeedEnded() const;
    void setPipelineState(int state);
    GstElement* makeAudioSink() const;

    const Settings m_settings;
    GstElement* m_playbin = nullptr;
    // What setVideoSink() gave, held until the next source takes it.
    GstElement* m_videoSink = nullptr;
    bool m_videoSinkReady = true;
    // The current source shows its video through m_videoSink.
    bool m_sourceHasVideo = false;
    // A state asked for the source since it was set, so the pipeline has left NULL.
    bool m_started = false;
    // The state the source waits for its video sink to take; GST_STATE_VOID_PENDING (0): none.
    int m_heldState = 0;
    std::shared_ptr<Link> m_link;
    std::unique_ptr<Bus> m_bus;
    State m_state = State::None;
    double m_volume = 1.0;
    bool m_muted = false;
    bool m_sourceSet = false;
    // The source is a radio source, whether or not it is closed by now.
    bool m_radio = false;
    bool m_opened = false;
    bool m_wantPlaying = false;
    bool m_buffering = false;
    // A radio feed ended while dry: the pipeline plays out what it holds, nothing new.
    bool m_draining = false;
    // ended was raised for the source and no play() came since.
    bool m_endRaised = false;
    std::chrono::milliseconds m_pendingSeek{-1};
    std::chrono::milliseconds m_lastPosition{-1};
};

} // namespace Corvane::Platform
