/*
 * Carries compressed audio from a feeder on one thread to an appsrc that a pipeline drains on
 * another. Blocks pushed before attach() wait in m_held; later ones go straight into the appsrc,
 * whose need-data and enough-data callbacks drive setLevel(). That releases the one-shot ready
 * handler when there is room, and reports buffering at 0 when the queue runs dry and 100 once it
 * has filled again. The mutex guards the shared state, while handlers and GStreamer calls that can
 * lead back here run outside it. close() is final: afterwards push() returns false.
 */
#include "platform/media/RadioStreamSource.h"

#include "platform/async/ExceptionText.h"
#include "platform/core/DiagnosticLog.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <utility>

namespace Corvane::Platform {

namespace {

void releaseStreamBytes(gpointer bytes) { delete static_cast<QByteArray*>(bytes); }

// A feeder's handler, also on the streaming thread: what it throws stays here.
void runHandler(const std::function<void()>& ready)
{
    try {
        ready();
    } catch (...) {
        diagnosticLog(QStringLiteral("A radio source's feeder failed"), exceptionText(std::current_exception()));
    }
}

// The callbacks and the pad probe each own a weak pointer on the heap; GStreamer calls this when
// it drops them.
void releaseLink(gpointer link) { delete static_cast<std::weak_ptr<RadioStreamSource>*>(link); }

// The bytes go into the pipeline without a copy and without times.
GstBuffer* bufferOf(const QByteArray& bytes)
{
    auto* held = new QByteArray(bytes);
    return gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY, const_cast<char*>(held->constData()),
                                       gsize(held->size()), 0, gsize(held->size()), held, releaseStreamBytes);
}

GstCaps* capsOf(RadioStreamSource::Format format, int sampleRate, int channels)
{
    if (format == RadioStreamSource::Format::Mp3)
        return gst_caps_new_simple("audio/mpeg", "mpegversion", G_TYPE_INT, 1, "layer", G_TYPE_INT, 3, "rate",
                                   G_TYPE_INT, sampleRate, "channels", G_TYPE_INT, channels, nullptr);
    return gst_caps_new_simple("audio/mpeg", "mpegversion", G_TYPE_INT, 4, "stream-format", G_TYPE_STRING, "adts",
                               "rate", G_TYPE_INT, sampleRate, "channels", G_TYPE_INT, channels, nullptr);
}

// Told from the appsrc, as a network source tells its own fill level; the player's bus hands
// it on like any other.
void postBuffering(GstElement* appsrc, int percent)
{
    gst_element_post_message(appsrc, gst_message_new_buffering(GST_OBJECT(appsrc), percent));
}

} // namespace

std::shared_ptr<RadioStreamSource> RadioStreamSource::create(Format format, int sampleRate, int channels,
                                                             qint64 queueBytes)
{
    if (sampleRate <= 0 || channels <= 0 || queueBytes <= 0)
        return nullptr;
    return std::make_shared<RadioStreamSource>(Token(), format, sampleRate, channels, queueBytes);
}

RadioStreamSource::RadioStreamSource(Token, Format format, int sampleRate, int channels, qint64 queueBytes)
    : m_format(format), m_sampleRate(sampleRate), m_channels(channels), m_queueBytes(queueBytes)
{
}

RadioStreamSource::~RadioStreamSource()
{
    if (m_appsrc)
        gst_object_unref(m_appsrc);
}

bool RadioStreamSource::push(const QByteArray& bytes)
{
    GstElement* appsrc = nullptr;
    bool refilled = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
        if (!m_appsrc) {
            m_held.push_back(bytes);
            return true;
        }
        // The extra reference keeps the appsrc alive when close() lets go of it on another thread.
        // The push itself has to happen outside the lock, because enough-data can fire inside it
        // and setLevel() locks m_mutex again.
        appsrc = GST_ELEMENT(gst_object_ref(m_appsrc));
        // Counted before it is in: a dry queue seen meanwhile is not taken for the end of the feed.
        ++m_buffersIn;
        if (m_dry) {
            // The refill counts bytes pushed since the queue ran dry, not its level. With a queue
            // of 64000 and blocks of 16000, the fourth block reaches 64000 and ends the dry spell;
            // 100 is posted after that block is in.
            m_dryRefill += bytes.size();
            refilled = m_dryRefill >= m_queueBytes;
            m_dry = !refilled;
        }
    }
    // Never blocks: the queue only reports that it is full (enough-data).
    const GstFlowReturn flow = gst_app_src_push_buffer(GST_APP_SRC(appsrc), bufferOf(bytes));
    if (refilled)
        postBuffering(appsrc, 100);
    gst_object_unref(appsrc);
    return flow == GST_FLOW_OK;
}

void RadioStreamSource::whenReady(std::function<void()> ready)
{
    std::function<void()> now;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return;
        m_ready = std::move(ready);
        // With room in an attached appsrc the handler runs at once, on the caller's thread; else
        // it waits for need-data or attach(). It is called without the lock, so it may push()
        // directly.
        now = takeReadyLocked();
    }
    if (now)
        now();
}

void RadioStreamSource::endOfStream()
{
    GstElement* appsrc = nullptr;
    bool wasDry = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return;
        // Set before the appsrc hears of it, so that the queue emptying afterwards is not reported
        // as a dry feed.
        m_ended = true;
        if (!m_appsrc) {
            m_heldEnd = true;
            return;
        }
        appsrc = GST_ELEMENT(gst_object_ref(m_appsrc));
        wasDry = std::exchange(m_dry, false);
    }
    gst_app_src_end_of_stream(GST_APP_SRC(appsrc));
    // Nothing more will come: what is queued plays out, and the end with it.
    if (wasDry)
        postBuffering(appsrc, 100);
    gst_object_unref(appsrc);
}

void RadioStreamSource::setClosedHandler(std::function<void()> closed)
{
    std::lock_guard lock(m_mutex);
    m_closedHandler = std::move(closed);
}

void RadioStreamSource::keepFeederWhilePlaying(const std::shared_ptr<void>& feeder)
{
    std::lock_guard lock(m_mutex);
    m_feederWeak = feeder;
}

bool RadioStreamSource::isClosed() const
{
    std::lock_guard lock(m_mutex);
    return m_closed;
}

bool RadioStreamSource::hasEnded() const
{
    std::lock_guard lock(m_mutex);
    return m_ended;
}

void RadioStreamSource::adopt()
{
    std::lock_guard lock(m_mutex);
    // The feeder is held strongly only from here until close(). A closed source must not take it,
    // as nothing would let go of it again before the destructor.
    if (!m_closed)
        m_feeder = m_feederWeak.lock();
}

void RadioStreamSource::attach(GstElement* appsrc)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed || m_appsrc)
            return;
    }
    GstCaps* caps = capsOf(m_format, m_sampleRate, m_channels);
    // More is asked for at half the queue, so the next block is on its way while the rest plays.
    g_object_set(appsrc, "is-live", FALSE, "stream-type", GST_APP_STREAM_TYPE_STREAM, "format", GST_FORMAT_TIME,
                 "block", FALSE, "max-bytes", guint64(m_queueBytes), "min-percent", 50u, "caps", caps, nullptr);
    gst_caps_unref(caps);
    GstAppSrcCallbacks callbacks{};
    callbacks.need_data = [](GstAppSrc* source, guint, gpointer data) {
        queueChanged(data, false, gst_app_src_get_current_level_bytes(source) == 0);
    };
    callbacks.enough_data = [](GstAppSrc*, gpointer data) { queueChanged(data, true, false); };
    // The links are weak because the source holds a reference to the appsrc: strong ones would
    // keep both alive in a circle. A callback that comes after the source has gone finds nothing
    // to lock and does nothing.
    gst_app_src_set_callbacks(GST_APP_SRC(appsrc), &callbacks, new std::weak_ptr<RadioStreamSource>(weak_from_this()),
                              releaseLink);
    // The appsrc asks for more also when it hands out its last buffer; only once that has gone
    // on is the feed dry.
    GstPad* pad = gst_element_get_static_pad(appsrc, "src");
    gst_pad_add_probe(
        pad, GST_PAD_PROBE_TYPE_BUFFER,
        [](GstPad*, GstPadProbeInfo*, gpointer link) {
            if (const auto source = static_cast<std::weak_ptr<RadioStreamSource>*>(link)->lock())
                source->bufferWentOut();
            return GST_PAD_PROBE_OK;
        },
        new std::weak_ptr<RadioStreamSource>(weak_from_this()), releaseLink);
    gst_object_unref(pad);

    std::vector<QByteArray> held;
    bool heldEnd = false;
    std::function<void()> now;
    {
        std::lock_guard lock(m_mutex);
        // Asked again, since close() may have come while the appsrc was being set up without the
        // lock.
        if (m_closed)
            return;
        m_appsrc = GST_ELEMENT(gst_object_ref(appsrc));
        std::swap(held, m_held);
        heldEnd = std::exchange(m_heldEnd, false);
        m_buffersIn += held.size();
    }
    for (const QByteArray& bytes : held)
        gst_app_src_push_buffer(GST_APP_SRC(appsrc), bufferOf(bytes));
    if (heldEnd)
        gst_app_src_end_of_stream(GST_APP_SRC(appsrc));
    {
        std::lock_guard lock(m_mutex);
        // Pushing the held blocks may already have filled the queue; the handler then stays stored
        // until need-data.
        now = takeReadyLocked();
    }
    if (now)
        runHandler(now);
}

void RadioStreamSource::close()
{
    // Taken out under the lock and let go outside it: the closed handler may call back into the
    // source, and the feeder, which may be destroyed here, stays alive until that handler has
    // returned.
    std::function<void()> closed;
    std::shared_ptr<void> feeder;
    GstElement* appsrc = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return;
        m_closed = true;
        m_ready = nullptr;
        m_held.clear();
        std::swap(closed, m_closedHandler);
        std::swap(feeder, m_feeder);
        std::swap(appsrc, m_appsrc);
    }
    if (appsrc)
        gst_object_unref(appsrc);
    if (closed)
        runHandler(closed);
}

void RadioStreamSource::queueChanged(void* link, bool full, bool empty)
{
    if (const auto source = static_cast<std::weak_ptr<RadioStreamSource>*>(link)->lock())
        source->setLevel(full, empty);
}

void RadioStreamSource::setLevel(bool full, bool empty)
{
    std::function<void()> now;
    GstElement* appsrc = nullptr;
    {
        std::lock_guard lock(m_mutex);
        m_full = full;
        m_primed = m_primed || full;
        // Dry needs more than an empty queue. Before the first fill it is merely starting, and
        // after the end it is playing out. With 5 buffers in and 4 out the last one is still on
        // its way; only 5 and 5 count. m_dry keeps a repeated need-data from posting 0 again.
        if (m_appsrc && !m_closed && empty && m_primed && m_buffersOut == m_buffersIn && !m_ended && !m_dry) {
            m_dry = true;
            m_dryRefill = 0;
            appsrc = GST_ELEMENT(gst_object_ref(m_appsrc));
        }
        now = takeReadyLocked();
    }
    if (appsrc) {
        postBuffering(appsrc, 0);
        gst_object_unref(appsrc);
    }
    if (now)
        runHandler(now);
}

void RadioStreamSource::bufferWentOut()
{
    std::lock_guard lock(m_mutex);
    ++m_buffersOut;
}

std::function<void()> RadioStreamSource::takeReadyLocked()
{
    // The caller holds m_mutex and calls the result after releasing it. The exchange empties
    // m_ready, so each whenReady() leads to one call at most and the feeder has to register again.
    if (m_closed || !m_appsrc || m_full)
        return nullptr;
    return std::exchange(m_ready, nullptr);
}

} // namespace Corvane::Platform
