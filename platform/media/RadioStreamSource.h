#pragma once

#include <QByteArray>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _GstElement GstElement;

namespace Corvane::Platform {

class MediaPlayer;

// Compressed radio audio (MP3 or ADTS frames, cut anywhere) that the app pushes into the
// player. The player hands the source an appsrc when it opens it; the frames carry no times:
// the player's parser stamps each frame with its own length, so the times follow the audio.
//
// The queue holds queueBytes; a feeder pushes what it has and then asks whenReady() to learn
// when to bring more. Nothing here ever waits: a push before the player has opened the source
// is kept for the opening, and a full queue only delays the ready call.
//
// A feed that runs dry (the queue, full once, empty after audio went out, the end not
// announced) is told
// to the player as buffering at 0 %, as a network source would tell it, so the player holds
// its clock and shows Buffering instead of playing silence; 100 % follows once a queue's worth
// has come again or the end is announced. Counted as it comes, not as it stays queued: the
// pipeline's own queues may take it on while the player waits, and the feeder must never wait
// for a level it cannot reach. A feed whose queue was never full runs at the pace it comes
// (a live stream without a head start): its queue empties between blocks while the pipeline's
// own queues still play, so that is no sign of a stall.
//
// The source closes once, when the player is done with it (a new source, a pause or stop, an
// error, the end of the stream, the player's end); closed() then runs once on that thread, and
// pushes and ready calls are dropped from then on.
//
// Threading: push, whenReady and endOfStream from any thread; the ready call runs on the
// pusher's thread when there is room at once, otherwise on the player's streaming thread.
class RadioStreamSource : public std::enable_shared_from_this<RadioStreamSource> {
    struct Token {};

public:
    enum class Format { Mp3, Adts };

    // Null for a sample rate or channel count of 0 or less: the parser could not be told what
    // the stream is, and a source that never opens would hold the feeder for ever.
    static std::shared_ptr<RadioStreamSource> create(Format format, int sampleRate, int channels, qint64 queueBytes);
    RadioStreamSource(Token, Format format, int sampleRate, int channels, qint64 queueBytes);
    ~RadioStreamSource();
    RadioStreamSource(const RadioStreamSource&) = delete;
    RadioStreamSource& operator=(const RadioStreamSource&) = delete;

    // False once the source is closed.
    bool push(const QByteArray& bytes);
    // ready runs once the queue has room: now, when it has, else when the player asks for
    // data again. A second call before the first ran replaces it.
    void whenReady(std::function<void()> ready);
    // No more audio: what is queued still plays, then the player ends.
    void endOfStream();

    // Runs once when the source closes; set it before the source goes to the player.
    void setClosedHandler(std::function<void()> closed);
    // What feeds the source is kept alive while a player plays it (from the player's taking
    // it up to the close), and only weakly before, so a source that never plays leaks nothing.
    void keepFeederWhilePlaying(const std::shared_ptr<void>& feeder);

    bool isClosed() const;
    // The feeder has announced the end.
    bool hasEnded() const;
    Format format() const { return m_format; }
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }

private:
    friend class MediaPlayer;

    // Player side: taken into a player, given its appsrc, closed.
    void adopt();
    void attach(GstElement* appsrc);
    void close();

    // The appsrc's need-data (room again; empty: nothing left) and enough-data (full), on its
    // threads.
    static void queueChanged(void* link, bool full, bool empty);
    void setLevel(bool full, bool empty);
    // A buffer left the appsrc for the pipeline, on its streaming thread.
    void bufferWentOut();
    // The ready call, taken out under the lock, when the queue has room and a player is on.
    std::function<void()> takeReadyLocked();

    const Format m_format;
    const int m_sampleRate;
    const int m_channels;
    const qint64 m_queueBytes;

    mutable std::mutex m_mutex;
    GstElement* m_appsrc = nullptr;
    std::vector<QByteArray> m_held;
    bool m_heldEnd = false;
    bool m_full = false;
    // Buffers handed to the appsrc and buffers it handed on: equal with an empty queue, the
    // feed has run dry.
    quint64 m_buffersIn = 0;
    quint64 m_buffersOut = 0;
    bool m_ended = false;
    // Buffering at 0 % was told and 100 % not yet; the bytes pushed since.
    bool m_dry = false;
    qint64 m_dryRefill = 0;
    // The queue was full once: from then on an empty one is a stall.
    bool m_primed = false;
    bool m_closed = false;
    std::function<void()> m_ready;
    std::function<void()> m_closedHandler;
    std::weak_ptr<void> m_feederWeak;
    std::shared_ptr<void> m_feeder;
};

} // namespace Corvane::Platform
