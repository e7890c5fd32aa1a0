/*
 * Collects decoded audio from GStreamer in memory, in two ways that end in the same conversion, so
 * that their bytes can be compared. An instance wraps the conversion and an appsink in a bin for a
 * player to use as its output; a callback stores each sample, and the getters hand out copies
 * under the same mutex. The static decode builds a pipeline of its own and pulls from it until the
 * stream ends.
 */
#pragma once

#include "platform/media/MediaElements.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <chrono>
#include <optional>

namespace Corvane::Tests {

// The player's audio output as a test sees it: the decoder's own 32-bit float samples,
// interleaved (no conversion that could dither, so the same input always gives the same
// bytes), each buffer's time stamp and when it arrived.
class SinkCapture {
public:
    // A time of -1 means the buffer carried none. The sizes follow the order of the collected
    // samples, so the sum of bytes over the earlier entries is this buffer's offset in pcm().
    struct Buffer {
        qint64 pts = -1;
        qint64 duration = -1;
        qint64 bytes = 0;
        // Steady clock, nanoseconds.
        qint64 arrived = 0;
    };

    // The conversion both the capture and the reference decode end in.
    static QByteArray conversion()
    {
        return "audioconvert ! audio/x-raw,format=F32LE,layout=interleaved";
    }

    explicit SinkCapture(bool sync)
    {
        Platform::MediaElements::initialise();
        // With sync on, the appsink holds each buffer until its time on the pipeline clock, so
        // arrival times follow playback; with it off they follow decoding speed.
        const QByteArray description =
            conversion() + " ! appsink name=pcm emit-signals=false sync=" + (sync ? "true" : "false");
        // TRUE makes the bin expose the unlinked input of audioconvert as its own pad, through
        // which a player can link to it.
        m_bin = gst_parse_bin_from_description(description.constData(), TRUE, nullptr);
        // A new element has a floating reference. Sinking it makes this object an owner, so the
        // bin outlives its removal from a pipeline until the destructor lets go.
        gst_object_ref_sink(m_bin);
        GstElement* sink = gst_bin_get_by_name(GST_BIN(m_bin), "pcm");
        GstAppSinkCallbacks callbacks{};
        // A lambda without captures converts to the C function pointer needed here, so the object
        // travels as the data argument. That pointer stays registered: the object must keep its
        // address and outlive the streaming.
        callbacks.new_sample = [](GstAppSink* appsink, gpointer data) {
            static_cast<SinkCapture*>(data)->take(appsink);
            return GST_FLOW_OK;
        };
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
        // Looking the sink up by name returned a new reference; the bin still holds its own.
        gst_object_unref(sink);
    }

    ~SinkCapture() { gst_object_unref(m_bin); }
    SinkCapture(const SinkCapture&) = delete;
    SinkCapture& operator=(const SinkCapture&) = delete;

    // For MediaPlayer::setAudioSink; the capture keeps a reference of its own.
    GstElement* element() const { return m_bin; }

    QByteArray pcm() const
    {
        QMutexLocker lock(&m_mutex);
        return m_pcm;
    }
    QList<Buffer> buffers() const
    {
        QMutexLocker lock(&m_mutex);
        return m_buffers;
    }
    int rate() const
    {
        QMutexLocker lock(&m_mutex);
        return m_rate;
    }
    int channels() const
    {
        QMutexLocker lock(&m_mutex);
        return m_channels;
    }

    // filesrc ! parser ! decoder ! the capture's conversion, run to its end.
    static std::optional<QByteArray> decodeFile(const QString& path, bool mp3)
    {
        Platform::MediaElements::initialise();
        // Quotes around the path keep a file name with blanks in one piece for the pipeline
        // parser.
        const QByteArray description = "filesrc location=\"" + path.toUtf8() + "\" ! "
            + (mp3 ? QByteArray("mpegaudioparse ! ") + Platform::MediaElements::mp3Decoder()
                   : QByteArray("aacparse ! ") + Platform::MediaElements::adtsDecoder())
            + " ! " + conversion() + " ! appsink name=pcm sync=false";
        GError* error = nullptr;
        GstElement* pipeline = gst_parse_launch(description.constData(), &error);
        // The parser can report an error and still return a partly built pipeline, so both results
        // have to be released.
        if (error) {
            g_clear_error(&error);
            if (pipeline)
                gst_object_unref(pipeline);
            return std::nullopt;
        }
        GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "pcm");
        QByteArray pcm;
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        bool clean = true;
        for (;;) {
            // The limit of 20 seconds applies to each sample, not to the whole file. Null means
            // either the end of the stream or a timeout, and the check for end of stream tells
            // them apart: after a timeout the partial samples are dropped and nothing is returned.
            GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 20 * GST_SECOND);
            if (!sample) {
                clean = gst_app_sink_is_eos(GST_APP_SINK(sink));
                break;
            }
            GstMapInfo map;
            GstBuffer* buffer = gst_sample_get_buffer(sample);
            if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                pcm.append(reinterpret_cast<const char*>(map.data), qsizetype(map.size));
                gst_buffer_unmap(buffer, &map);
            }
            gst_sample_unref(sample);
        }
        // Elements have to be back in the NULL state before their last reference goes; this also
        // stops the streaming threads.
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(sink);
        gst_object_unref(pipeline);
        if (!clean)
            return std::nullopt;
        return pcm;
    }

private:
    void take(GstAppSink* appsink)
    {
        GstSample* sample = gst_app_sink_pull_sample(appsink);
        if (!sample)
            return;
        // Read before the lock is taken and the data copied, so that waiting for a getter doesn't
        // count as late arrival.
        const qint64 arrived =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        QMutexLocker lock(&m_mutex);
        // Zero means that no format has been read yet; the getters for rate and channels return 0
        // until the first sample.
        if (m_rate == 0) {
            const GstStructure* caps = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
            gst_structure_get_int(caps, "rate", &m_rate);
            gst_structure_get_int(caps, "channels", &m_channels);
        }
        Buffer seen;
        seen.pts = GST_BUFFER_PTS_IS_VALID(buffer) ? qint64(GST_BUFFER_PTS(buffer)) : -1;
        seen.duration = GST_BUFFER_DURATION_IS_VALID(buffer) ? qint64(GST_BUFFER_DURATION(buffer)) : -1;
        seen.arrived = arrived;
        if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            m_pcm.append(reinterpret_cast<const char*>(map.data), qsizetype(map.size));
            seen.bytes = qint64(map.size);
            gst_buffer_unmap(buffer, &map);
        }
        // Added even if mapping failed; such an entry has bytes at 0 and keeps its times.
        m_buffers.append(seen);
        gst_sample_unref(sample);
    }

    GstElement* m_bin = nullptr;
    // Guards the fields below it, which the streaming thread writes while the test reads; mutable
    // so that const getters can lock it.
    mutable QMutex m_mutex;
    QByteArray m_pcm;
    QList<Buffer> m_buffers;
    int m_rate = 0;
    int m_channels = 0;
};

} // namespace Corvane::Tests
