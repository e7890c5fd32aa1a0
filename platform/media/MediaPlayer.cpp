/*
 * Plays one source at a time, a web address, a file or a radio stream, through a GStreamer
 * playbin. Setting a source first resets the pipeline and only stores the address; play or pause
 * then brings it to PAUSED, and the first async-done message marks it opened and lets it go on to
 * PLAYING. Messages arrive on pipeline threads and are queued to the player's thread, where the
 * handlers update the flags and raise the events. Pipeline threads share only Link with the
 * player: the radio stream under a mutex, and a generation counter that makes messages of a
 * replaced source fall away.
 */
#include "platform/media/MediaPlayer.h"

#include "platform/async/ExceptionText.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/media/MediaElements.h"
#include "platform/media/RadioStreamSource.h"
#include "platform/net/HttpClient.h"

#include <QFileInfo>
#include <QObject>
#include <QTimer>

#include <gio/gio.h>
#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace Corvane::Platform {

namespace {

using std::chrono::milliseconds;

// At 250 ms, listeners hear of at most about four positions a second.
constexpr int positionPollMs = 250;
// The playbin flags of video and subtitles, off until a video sink is given.
constexpr guint flagVideo = 0x1;
constexpr guint flagText = 0x4;

// Integer division cuts off the fraction: 1,999,999 ns becomes 1 ms. Callers turn negative query
// results into 0 beforehand.
milliseconds toMilliseconds(gint64 nanoseconds) { return milliseconds(nanoseconds / GST_MSECOND); }

// Source elements differ in their TLS properties, and setting one that an element lacks only logs
// a GLib warning, so each is looked up first.
bool hasProperty(GstElement* element, const char* name)
{
    return g_object_class_find_property(G_OBJECT_GET_CLASS(element), name) != nullptr;
}

// Peer verification stays on; the HTTP client's CA file, where one is set, is the only anchor.
void setUpTls(GstElement* source)
{
    if (hasProperty(source, "ssl-strict"))
        g_object_set(source, "ssl-strict", TRUE, nullptr);
    const QString caFile = HttpClient::defaultSettings().caFile;
    if (caFile.isEmpty())
        return;
    if (hasProperty(source, "ssl-ca-file")) {
        // libcurl's source: the file replaces its CA bundle, as in the app's HTTP client.
        g_object_set(source, "ssl-ca-file", caFile.toUtf8().constData(), nullptr);
        // An element with this property takes the file by path and needs no GLib database.
        return;
    }
    if (!hasProperty(source, "tls-database"))
        return;
    GError* error = nullptr;
    GTlsDatabase* database = g_tls_file_database_new(caFile.toUtf8().constData(), &error);
    if (!database) {
        // Without its anchor nothing verifies: the source fails instead of trusting the system.
        diagnosticLog(QStringLiteral("CA file unusable for media"),
                      caFile + QStringLiteral(": ") + QString::fromUtf8(error ? error->message : ""));
        g_clear_error(&error);
        g_object_set(source, "ssl-use-system-ca-file", FALSE, nullptr);
        return;
    }
    g_object_set(source, "tls-database", database, nullptr);
    // Gives up the reference that the creating call returned; the source keeps its own.
    g_object_unref(database);
}

} // namespace

// What the pipeline's own threads reach: the radio source to hand its appsrc to, and the
// generation that tells messages of an earlier source from those of the current one.
struct MediaPlayer::Link {
    // Guards stream alone. The generation is atomic because posting threads read it without this
    // lock.
    std::mutex mutex;
    std::shared_ptr<RadioStreamSource> stream;
    std::atomic<unsigned> generation{0};
};

// The pipeline's messages on the player's thread: the bus hands each one over as it is posted,
// and the player's loop takes it from there. The context dies first in the player's end, and
// with it every message still on the way.
class MediaPlayer::Bus {
public:
    Bus(MediaPlayer& player, GstElement* playbin) : m_player(player), m_bus(gst_element_get_bus(playbin))
    {
        m_poll.setInterval(positionPollMs);
        QObject::connect(&m_poll, &QTimer::timeout, &m_context, [this] { m_player.pollPosition(); });
        // A sync handler runs on whichever thread posts the message, so it must not call the
        // player's handlers directly.
        gst_bus_set_sync_handler(m_bus, &Bus::posted, this, nullptr);
    }

    // Taking the handler off stops new calls; clearing m_alive under the mutex makes a call that
    // gets the lock later drop its message instead of queueing it.
    ~Bus()
    {
        gst_bus_set_sync_handler(m_bus, nullptr, nullptr, nullptr);
        {
            std::lock_guard lock(m_mutex);
            m_alive = false;
        }
        gst_object_unref(m_bus);
    }

    QTimer& poll() { return m_poll; }

private:
    static GstBusSyncReply posted(GstBus*, GstMessage* message, gpointer data)
    {
        auto* self = static_cast<Bus*>(data);
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_STATE_CHANGED:
        case GST_MESSAGE_ASYNC_DONE:
        case GST_MESSAGE_BUFFERING:
        case GST_MESSAGE_EOS:
        case GST_MESSAGE_ERROR:
            break;
        default:
            // Nothing reads the bus's own queue, so messages are dropped from it on every path,
            // wanted or not.
            return GST_BUS_DROP;
        }
        std::lock_guard lock(self->m_mutex);
        if (!self->m_alive)
            return GST_BUS_DROP;
        // The number is taken at posting and compared again at delivery. A message posted under
        // generation 4 that is delivered after a reset made it 5 is ignored, so a late error
        // cannot stop the new source.
        const unsigned generation = self->m_player.m_link->generation.load();
        std::shared_ptr<GstMessage> held(gst_message_ref(message), gst_message_unref);
        // Queued even when the player's own thread posts: a state change made inside a handler
        // never re-enters handleMessage before that handler returns.
        QMetaObject::invokeMethod(
            &self->m_context,
            [self, held, generation] {
                if (generation == self->m_player.m_link->generation.load())
                    self->m_player.handleMessage(held.get());
            },
            Qt::QueuedConnection);
        return GST_BUS_DROP;
    }

    MediaPlayer& m_player;
    GstBus* const m_bus;
    QObject m_context;
    QTimer m_poll;
    std::mutex m_mutex;
    bool m_alive = true;
};

MediaPlayer::MediaPlayer(Settings settings) : m_settings(std::move(settings)), m_link(std::make_shared<Link>())
{
    MediaElements::initialise();
    m_playbin = gst_element_factory_make("playbin", nullptr);
    if (!m_playbin)
        throw std::runtime_error("the media pipeline has no playbin");
    // Turns the floating reference into one the player owns, which the destructor gives back.
    gst_object_ref_sink(m_playbin);
    GstElement* sink = nullptr;
    try {
        sink = makeAudioSink();
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the playbin is released by
        // hand.
        gst_object_unref(m_playbin);
        throw;
    }
    if (sink)
        g_object_set(m_playbin, "audio-sink", sink, nullptr);
    guint flags = 0;
    g_object_get(m_playbin, "flags", &flags, nullptr);
    g_object_set(m_playbin, "flags", flags & ~(flagVideo | flagText), nullptr);
    g_object_set(m_playbin, "volume", m_volume, "mute", gboolean(m_muted), nullptr);

    // The raw Link pointer holds because the destructor shuts down and releases the playbin before
    // the members, m_link among them, are destroyed.
    g_signal_connect(m_playbin, "source-setup", G_CALLBACK(+[](GstElement*, GstElement* source, gpointer data) {
                         auto* link = static_cast<Link*>(data);
                         GstElementFactory* factory = gst_element_get_factory(source);
                         const char* name = factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : "";
                         if (name && std::strcmp(name, "appsrc") == 0) {
                             std::shared_ptr<RadioStreamSource> stream;
                             {
                                 // Only the pointer is copied under the lock; attach runs after it
                                 // is released, with the copy keeping the stream alive even if the
                                 // player closes it meanwhile.
                                 std::lock_guard lock(link->mutex);
                                 stream = link->stream;
                             }
                             if (stream)
                                 stream->attach(source);
                             return;
                         }
                         // Reached for file sources too, which have none of the TLS properties and
                         // so stay as they are.
                         setUpTls(source);
                     }),
                     m_link.get());
    g_signal_connect(m_playbin, "element-setup", G_CALLBACK(+[](GstElement*, GstElement* element, gpointer) {
                         GstElementFactory* factory = gst_element_get_factory(element);
                         const char* name = factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : "";
                         if (name && std::strcmp(name, "decodebin") == 0)
                             MediaElements::chooseDecoders(element);
                     }),
                     nullptr);
    m_bus = std::make_unique<Bus>(*this, m_playbin);
}

MediaPlayer::~MediaPlayer()
{
    // No streaming thread runs once the pipeline is down; the messages still on their way
    // go with the bus's context.
    gst_element_set_state(m_playbin, GST_STATE_NULL);
    // From here on the order matters: the bus still uses the playbin's messages and m_link, so it
    // goes before the playbin and before the members.
    closeStreamSource();
    m_bus.reset();
    gst_object_unref(m_playbin);
    if (m_videoSink)
        gst_object_unref(m_videoSink);
}

bool MediaPlayer::setUriSource(const QUrl& url)
{
    resetPipeline();
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty()) {
        diagnosticLog(QStringLiteral("Media address refused"), url.toString());
        return false;
    }
    takeUri(url.toEncoded());
    return true;
}

bool MediaPlayer::setFileSource(const QString& path)
{
    resetPipeline();
    const QFileInfo file(path);
    if (!file.isFile()) {
        diagnosticLog(QStringLiteral("Media file not found"), path);
        return false;
    }
    takeUri(QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded());
    return true;
}

// A null or already closed stream leaves the player without a source, and no event or log entry
// beyond the reset tells of it.
void MediaPlayer::setStreamSource(std::shared_ptr<RadioStreamSource> source)
{
    resetPipeline();
    if (!source || source->isClosed())
        return;
    source->adopt();
    {
        // The stream has to be in Link before the pipeline starts, since the source-setup handler
        // looks for it there once playbin has made its appsrc.
        std::lock_guard lock(m_link->mutex);
        m_link->stream = std::move(source);
    }
    takeUri("appsrc://");
    m_radio = true;
}

// Expects a pipeline just reset to NULL. Nothing is opened yet: the first state change from play
// or pause does that.
void MediaPlayer::takeUri(const QByteArray& uri)
{
    applyVideoSink();
    g_object_set(m_playbin, "uri", uri.constData(), nullptr);
    m_sourceSet = true;
    m_bus->poll().start();
}

void MediaPlayer::stop() { resetPipeline(); }

void MediaPlayer::play()
{
    if (!m_sourceSet)
        return;
    bool closedRadio = false;
    // m_radio outlives the stream, which pause, the end or a reset takes out of Link. That tells a
    // closed station from a file or address, which never had a stream.
    if (m_radio) {
        std::lock_guard lock(m_link->mutex);
        closedRadio = !m_link->stream;
    }
    if (closedRadio) {
        // A station left at its pause or end has nothing to go on with: it needs a new source.
        diagnosticLog(QStringLiteral("A closed radio source does not play again"));
        return;
    }
    m_wantPlaying = true;
    // Lets the next end of the same source be raised again.
    m_endRaised = false;
    if (!m_opened)
        setPipelineState(GST_STATE_PAUSED);
    else if (!m_buffering)
        setPipelineState(GST_STATE_PLAYING);
}

// On a source not yet opened this opens it and stops at PAUSED. A radio source cannot be resumed
// afterwards: play refuses it until a new one is set.
void MediaPlayer::pause()
{
    m_wantPlaying = false;
    // A paused station would hold up its reader, and a recording of it with it.
    closeStreamSource();
    if (m_sourceSet)
        setPipelineState(GST_STATE_PAUSED);
}

bool MediaPlayer::hasSource() const { return m_sourceSet; }

milliseconds MediaPlayer::position() const
{
    gint64 position = 0;
    if (!m_sourceSet || !gst_element_query_position(m_playbin, GST_FORMAT_TIME, &position) || position < 0)
        return milliseconds(0);
    return toMilliseconds(position);
}

// Before opening, the position is only remembered, the latest call winning, and onAsyncDone
// carries it out. Afterwards it seeks at once, to a key unit, so playback may land somewhat off
// the position asked for.
void MediaPlayer::setPosition(milliseconds position)
{
    if (!m_sourceSet)
        return;
    // Besides keeping seeks in range, this protects m_pendingSeek, where a negative value means
    // that no seek waits: -500 ms becomes 0, a real seek to the start.
    position = std::max(position, milliseconds(0));
    if (!m_opened) {
        m_pendingSeek = position;
        return;
    }
    gst_element_seek_simple(m_playbin, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
                            gint64(position.count()) * GST_MSECOND);
}

// Zero also stands for a length that is not known, as before opening or when the stream cannot
// tell one.
milliseconds MediaPlayer::naturalDuration() const
{
    gint64 duration = 0;
    if (!m_opened || !gst_element_query_duration(m_playbin, GST_FORMAT_TIME, &duration) || duration < 0)
        return milliseconds(0);
    return toMilliseconds(duration);
}

// NaN is turned away because std::clamp would let it through: both of its comparisons are false.
// Other values are limited, so 1.7 becomes 1.0.
void MediaPlayer::setVolume(double volume)
{
    if (std::isnan(volume))
        return;
    m_volume = std::clamp(volume, 0.0, 1.0);
    g_object_set(m_playbin, "volume", m_volume, nullptr);
}

void MediaPlayer::setMuted(bool muted)
{
    m_muted = muted;
    g_object_set(m_playbin, "mute", gboolean(muted), nullptr);
}

void MediaPlayer::setVideoSink(GstElement* sink, bool ready)
{
    // The new sink is referenced before the old one is released, so passing the same sink again
    // cannot free it in between.
    if (sink)
        gst_object_ref(sink);
    if (m_videoSink)
        gst_object_unref(m_videoSink);
    m_videoSink = sink;
    // Without a sink there is nothing to wait for, so that counts as ready.
    m_videoSinkReady = ready || !sink;
    // A source that plays keeps its chains: switching the video flag under it would rebuild them.
    if (!m_sourceSet)
        applyVideoSink();
}

void MediaPlayer::setVideoSinkReady()
{
    m_videoSinkReady = true;
    // The held state is cleared before it is sent, and m_videoSinkReady is already true, so
    // setPipelineState does not hold it again.
    if (m_heldState != GST_STATE_VOID_PENDING)
        setPipelineState(std::exchange(m_heldState, GST_STATE_VOID_PENDING));
}

void MediaPlayer::applyVideoSink()
{
    // Fixed for the whole source: a sink set or removed later must not change whether this source
    // waits for one. Only the video bit of the flags moves here; the text bit stays as the
    // constructor left it.
    m_sourceHasVideo = m_videoSink != nullptr;
    guint flags = 0;
    g_object_get(m_playbin, "flags", &flags, nullptr);
    g_object_set(m_playbin, "video-sink", m_videoSink, "flags", m_videoSink ? (flags | flagVideo) : (flags & ~flagVideo),
                 nullptr);
}

// Null means that playbin picks its own output. The parser can report an error and still return a
// bin, so the error decides and such a bin is released before the throw.
GstElement* MediaPlayer::makeAudioSink() const
{
    if (m_settings.audioSink.isEmpty())
        return nullptr;
    GError* error = nullptr;
    GstElement* sink = gst_parse_bin_from_description(m_settings.audioSink.constData(), TRUE, &error);
    if (error) {
        const QString text = QString::fromUtf8(error->message);
        g_clear_error(&error);
        if (sink)
            gst_object_unref(sink);
        throw std::invalid_argument("the audio output cannot be made: " + text.toStdString());
    }
    return sink;
}

// The current source is lost and must be set again. When the configured sink cannot be made, the
// exception reaches the caller after the reset, with the old sink still in place.
void MediaPlayer::setAudioSink(GstElement* sink)
{
    resetPipeline();
    g_object_set(m_playbin, "audio-sink", sink ? sink : makeAudioSink(), nullptr);
}

// NULL comes first, as it ends the streaming threads; the generation rises after it, so that
// messages of the shutdown still carry the old number.
void MediaPlayer::resetPipeline()
{
    gst_element_set_state(m_playbin, GST_STATE_NULL);
    // What the old pipeline posted, its way down included, is of no interest any more.
    ++m_link->generation;
    closeStreamSource();
    m_bus->poll().stop();
    m_sourceSet = false;
    m_radio = false;
    m_opened = false;
    m_endRaised = false;
    m_started = false;
    m_heldState = GST_STATE_VOID_PENDING;
    m_wantPlaying = false;
    m_buffering = false;
    m_draining = false;
    m_pendingSeek = milliseconds(-1);
    m_lastPosition = milliseconds(-1);
    // Raised last, so that a stateChanged handler finds every field already cleared.
    setState(State::None);
}

void MediaPlayer::closeStreamSource()
{
    // Swapped out under the lock and closed outside it. A second call finds null and does nothing,
    // so callers need not check.
    std::shared_ptr<RadioStreamSource> stream;
    {
        std::lock_guard lock(m_link->mutex);
        std::swap(stream, m_link->stream);
    }
    if (stream)
        stream->close();
}

bool MediaPlayer::radioFeedEnded() const
{
    std::lock_guard lock(m_link->mutex);
    return m_link->stream && m_link->stream->hasEnded();
}

// Holds back the first start of a video source until its sink is ready. With play called early,
// PAUSED is kept in m_heldState, the state shows Opening, and setVideoSinkReady sends it on. A
// later request replaces the held one; once started, a source is not held again.
void MediaPlayer::setPipelineState(int state)
{
    if (state > GST_STATE_NULL && !m_started && m_sourceHasVideo && !m_videoSinkReady) {
        m_heldState = state;
        setState(State::Opening);
        return;
    }
    m_started = m_started || state > GST_STATE_NULL;
    if (gst_element_set_state(m_playbin, GstState(state)) == GST_STATE_CHANGE_FAILURE)
        diagnosticLog(QStringLiteral("Media pipeline refused a state"), QString::number(state));
}

// Runs from the event loop, so exceptions of event handlers are caught here instead of passing
// through Qt.
void MediaPlayer::handleMessage(void* data)
{
    auto* message = static_cast<GstMessage*>(data);
    try {
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_STATE_CHANGED: {
            // Elements inside the playbin report their own state changes too; only those of the
            // whole pipeline count.
            if (GST_MESSAGE_SRC(message) != GST_OBJECT(m_playbin))
                return;
            GstState oldState = GST_STATE_VOID_PENDING;
            GstState newState = GST_STATE_VOID_PENDING;
            GstState pending = GST_STATE_VOID_PENDING;
            gst_message_parse_state_changed(message, &oldState, &newState, &pending);
            onStateMessage(oldState, newState, pending);
            break;
        }
        case GST_MESSAGE_ASYNC_DONE:
            if (GST_MESSAGE_SRC(message) == GST_OBJECT(m_playbin))
                onAsyncDone();
            break;
        case GST_MESSAGE_BUFFERING: {
            gint percent = 0;
            gst_message_parse_buffering(message, &percent);
            onBuffering(percent);
            break;
        }
        case GST_MESSAGE_EOS:
            onEnded();
            break;
        case GST_MESSAGE_ERROR: {
            GError* error = nullptr;
            gchar* debug = nullptr;
            gst_message_parse_error(message, &error, &debug);
            const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("unknown failure");
            const QString detail = debug ? QString::fromUtf8(debug) : QString();
            // Freed before onError, whose handlers may throw; the texts are copies by then.
            g_clear_error(&error);
            g_free(debug);
            onError(text, detail);
            break;
        }
        default:
            break;
        }
    } catch (...) {
        diagnosticLog(QStringLiteral("A media player handler failed"), exceptionText(std::current_exception()));
    }
}

// Opening is a step such as NULL to READY with PAUSED pending. PAUSED counts only when it is final
// and wanted, since play passes through it as well. While m_draining is set, PLAYING is not
// reported: the radio feed has ended and only its buffered rest is heard.
void MediaPlayer::onStateMessage(int oldState, int newState, int pendingState)
{
    Q_UNUSED(oldState);
    if (pendingState == GST_STATE_PAUSED && newState < GST_STATE_PAUSED)
        setState(State::Opening);
    else if (newState == GST_STATE_PLAYING && !m_buffering && !m_draining)
        setState(State::Playing);
    else if (newState == GST_STATE_PAUSED && pendingState == GST_STATE_VOID_PENDING && !m_wantPlaying && m_opened
             && !m_buffering)
        setState(State::Paused);
}

void MediaPlayer::onAsyncDone()
{
    if (!m_opened) {
        // Set before the next calls because naturalDuration gives 0 and setPosition only stores
        // its value while this is false. The duration is read before the seek, which flushes the
        // pipeline. The seek's own async-done finds m_opened true and does not raise opened again.
        m_opened = true;
        const milliseconds duration = naturalDuration();
        if (m_pendingSeek >= milliseconds(0)) {
            const milliseconds seek = std::exchange(m_pendingSeek, milliseconds(-1));
            setPosition(seek);
        }
        opened.raise(duration);
    }
    // Checked after the opened handlers, so a play or pause called in one of them counts.
    if (m_wantPlaying && !m_buffering)
        setPipelineState(GST_STATE_PLAYING);
    else if (!m_wantPlaying && !m_buffering)
        setState(State::Paused);
}

// A run of 40, 70, 100 pauses a playing pipeline once, at 40, and resumes it at 100. Before
// opening only the flag is set, which keeps onAsyncDone from starting playback too early.
void MediaPlayer::onBuffering(int percent)
{
    if (percent < 100) {
        if (!m_buffering && m_wantPlaying && m_opened)
            setPipelineState(GST_STATE_PAUSED);
        m_buffering = true;
        setState(State::Buffering);
        return;
    }
    m_buffering = false;
    m_draining = radioFeedEnded();
    if (m_wantPlaying && m_opened)
        setPipelineState(GST_STATE_PLAYING);
}

void MediaPlayer::onEnded()
{
    // A sink at its end that the pipeline's quick state changes take to playing once more
    // tells the same end again.
    if (std::exchange(m_endRaised, true))
        return;
    // Cleared before the state change, so that a following async-done does not start playback
    // again. The source stays set: a file can be played again, a radio stream is closed.
    m_wantPlaying = false;
    closeStreamSource();
    setPipelineState(GST_STATE_PAUSED);
    setState(State::Paused);
    ended.raise();
}

void MediaPlayer::onError(const QString& text, const QString& debug)
{
    diagnosticLog(QStringLiteral("Media failed: ") + text, debug);
    // Reset before raising, so that a handler can set a new source at once without this reset
    // wiping it out.
    resetPipeline();
    failed.raise(text);
}

void MediaPlayer::setState(State state)
{
    if (m_state == state)
        return;
    // Stored before raising, so a handler that asks for the state sees the new one.
    m_state = state;
    stateChanged.raise(state);
}

void MediaPlayer::pollPosition()
{
    try {
        if (!m_opened)
            return;
        const milliseconds now = position();
        if (now == m_lastPosition)
            return;
        // Starts at -1 after a reset, so position 0 is also raised once. Stored before raising, so
        // a handler that throws is not called again for the same position.
        m_lastPosition = now;
        positionChanged.raise(now);
    } catch (...) {
        diagnosticLog(QStringLiteral("A media position handler failed"), exceptionText(std::current_exception()));
    }
}

} // namespace Corvane::Platform
