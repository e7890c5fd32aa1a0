#include "platform/media/AudioTranscoder.h"

#include <QFile>

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <mutex>
#include <new>

namespace Corvane::Platform {

namespace {

void initialiseMediaPipeline()
{
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

// A filter named "format" that fixes the samples.
QByteArray rawCaps(int sampleRate, int channels)
{
    QByteArray caps("capsfilter name=format caps=\"audio/x-raw,format=S16LE,layout=interleaved");
    if (sampleRate > 0)
        caps += ",rate=" + QByteArray::number(sampleRate);
    if (channels > 0)
        caps += ",channels=" + QByteArray::number(channels);
    return caps + '"';
}

// The file's reader skips a fixed 44-byte header and takes the rest as samples, so nothing
// may make the encoder add chunks of its own.
GstPadProbeReturn dropTagsAndContents(GstPad*, GstPadProbeInfo* info, gpointer)
{
    const GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    return event && (GST_EVENT_TYPE(event) == GST_EVENT_TAG || GST_EVENT_TYPE(event) == GST_EVENT_TOC)
        ? GST_PAD_PROBE_DROP
        : GST_PAD_PROBE_OK;
}

GstFlowReturn collectSamples(GstAppSink* sink, gpointer target)
{
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_EOS;
    GstFlowReturn result = GST_FLOW_OK;
    GstMapInfo map;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        try {
            static_cast<QByteArray*>(target)->append(reinterpret_cast<const char*>(map.data), qsizetype(map.size));
        } catch (...) {
            result = GST_FLOW_ERROR;
        }
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return result;
}

void releaseBytes(gpointer bytes) { delete static_cast<QByteArray*>(bytes); }

// Owns a pipeline and stops it when it goes.
class Pipeline {
public:
    explicit Pipeline(const QByteArray& description)
    {
        initialiseMediaPipeline();
        GError* error = nullptr;
        element = gst_parse_launch(description.constData(), &error);
        if (error) {
            g_clear_error(&error);
            if (element)
                gst_object_unref(element);
            element = nullptr;
        }
    }
    ~Pipeline()
    {
        if (!element)
            return;
        gst_element_set_state(element, GST_STATE_NULL);
        gst_object_unref(element);
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    explicit operator bool() const { return element != nullptr; }

    // The named element with a reference of its own.
    GstElement* byName(const char* name) const { return gst_bin_get_by_name(GST_BIN(element), name); }

    // Plays to the end of the stream; false on an error or when the time runs out.
    bool runToEnd(std::chrono::milliseconds timeout) const
    {
        if (gst_element_set_state(element, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
            return false;
        GstBus* bus = gst_element_get_bus(element);
        GstMessage* end = gst_bus_timed_pop_filtered(bus, GstClockTime(timeout.count()) * GST_MSECOND,
                                                     GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        const bool finished = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
        if (end)
            gst_message_unref(end);
        gst_object_unref(bus);
        return finished;
    }

private:
    GstElement* element = nullptr;
};

} // namespace

bool AudioTranscoder::canWrite(const AudioProfile& profile)
{
    return profile.container == AudioProfile::Container::Wav && profile.bitsPerSample == 16 && profile.channels >= 0
        && profile.channels <= 2 && profile.sampleRate >= 0;
}

bool AudioTranscoder::transcodeFile(const QString& source, const QString& destination, const AudioProfile& profile,
                                    std::chrono::milliseconds timeout)
{
    if (!canWrite(profile) || !QFile::exists(source))
        return false;
    Pipeline pipeline("filesrc name=source ! decodebin ! audioconvert ! audioresample ! "
                      + rawCaps(profile.sampleRate, profile.channels) + " ! wavenc ! filesink name=destination");
    if (!pipeline)
        return false;
    GstElement* input = pipeline.byName("source");
    g_object_set(input, "location", QFile::encodeName(source).constData(), nullptr);
    gst_object_unref(input);
    GstElement* output = pipeline.byName("destination");
    g_object_set(output, "location", QFile::encodeName(destination).constData(), nullptr);
    gst_object_unref(output);
    GstElement* format = pipeline.byName("format");
    GstPad* pad = gst_element_get_static_pad(format, "src");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, dropTagsAndContents, nullptr, nullptr);
    gst_object_unref(pad);
    gst_object_unref(format);
    return pipeline.runToEnd(timeout);
}

std::optional<QByteArray> AudioTranscoder::decodeToPcm(const QByteArray& encoded, int sampleRate, int channels,
                                                       std::chrono::milliseconds timeout)
{
    if (encoded.isEmpty())
        return std::nullopt;
    // Declared first so that the pipeline, and the streaming threads writing into it, stop
    // before it goes.
    QByteArray pcm;
    Pipeline pipeline("appsrc name=source format=bytes ! decodebin ! audioconvert ! audioresample ! "
                      + rawCaps(sampleRate, channels) + " ! appsink name=sink sync=false");
    if (!pipeline)
        return std::nullopt;
    GstElement* sink = pipeline.byName("sink");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = collectSamples;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, &pcm, nullptr);
    gst_object_unref(sink);

    GstElement* source = pipeline.byName("source");
    auto* held = new QByteArray(encoded);
    GstBuffer* buffer = gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY, const_cast<char*>(held->constData()),
                                                    gsize(held->size()), 0, gsize(held->size()), held, releaseBytes);
    gst_app_src_push_buffer(GST_APP_SRC(source), buffer);
    gst_app_src_end_of_stream(GST_APP_SRC(source));
    gst_object_unref(source);

    if (!pipeline.runToEnd(timeout))
        return std::nullopt;
    return pcm;
}

} // namespace Corvane::Platform
