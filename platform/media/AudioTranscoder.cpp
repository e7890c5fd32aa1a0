/*
 * Builds a GStreamer pipeline from a text description, points it at two files and blocks until the
 * stream ends, fails or runs out of time. transcodeFile checks the profile, sets up the named
 * elements while the pipeline is still idle and only then plays it; the Pipeline wrapper stops and
 * releases it on each way out. Decoding in memory goes to PcmDecoder instead.
 */
#include "platform/media/AudioTranscoder.h"

#include "platform/media/MediaElements.h"
#include "platform/media/PcmDecoder.h"

#include <QFile>

#include <gst/gst.h>

namespace Corvane::Platform {

namespace {

// The file's reader skips a fixed 44-byte header and takes the rest as samples, so nothing
// may make the encoder add chunks of its own.
GstPadProbeReturn dropTagsAndContents(GstPad*, GstPadProbeInfo* info, gpointer)
{
    const GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    // Other events have to pass: wavenc needs the caps to start and the end of stream to finish
    // its header.
    return event && (GST_EVENT_TYPE(event) == GST_EVENT_TAG || GST_EVENT_TYPE(event) == GST_EVENT_TOC)
        ? GST_PAD_PROBE_DROP
        : GST_PAD_PROBE_OK;
}

// Owns a pipeline and stops it when it goes.
class Pipeline {
public:
    explicit Pipeline(const QByteArray& description)
    {
        MediaElements::initialise();
        GError* error = nullptr;
        element = gst_parse_launch(description.constData(), &error);
        // The parser can report an error and still return a partly built element, so that element
        // is released here too.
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
        // GStreamer requires the NULL state before the last reference goes; reaching it also stops
        // the streaming threads.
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
        // Waits for these two message types only; a null result means the time ran out and counts
        // as failure. The timeout is converted to nanoseconds.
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
    // Zero channels or a zero rate passes because it keeps the source's value; the bitrate is not
    // looked at.
    return profile.container == AudioProfile::Container::Wav && profile.bitsPerSample == 16 && profile.channels >= 0
        && profile.channels <= 2 && profile.sampleRate >= 0;
}

bool AudioTranscoder::transcodeFile(const QString& source, const QString& destination, const AudioProfile& profile,
                                    std::chrono::milliseconds timeout)
{
    if (!canWrite(profile) || !QFile::exists(source))
        return false;
    Pipeline pipeline("filesrc name=source ! decodebin name=decoder ! " + QByteArray(MediaElements::conversion())
                      + " ! " + MediaElements::rawCaps(profile.sampleRate, profile.channels)
                      + " ! wavenc ! filesink name=destination");
    if (!pipeline)
        return false;
    GstElement* decoder = pipeline.byName("decoder");
    MediaElements::chooseDecoders(decoder);
    gst_object_unref(decoder);
    GstElement* input = pipeline.byName("source");
    // Paths are set as properties rather than written into the description, where spaces or quotes
    // would need escaping.
    g_object_set(input, "location", QFile::encodeName(source).constData(), nullptr);
    gst_object_unref(input);
    GstElement* output = pipeline.byName("destination");
    g_object_set(output, "location", QFile::encodeName(destination).constData(), nullptr);
    gst_object_unref(output);
    // The text above names no such element, so the name has to come from the parts MediaElements
    // supplies.
    GstElement* format = pipeline.byName("format");
    GstPad* pad = gst_element_get_static_pad(format, "src");
    // Installed before playing, as tags can arrive ahead of the first samples.
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, dropTagsAndContents, nullptr, nullptr);
    gst_object_unref(pad);
    gst_object_unref(format);
    return pipeline.runToEnd(timeout);
}

std::optional<QByteArray> AudioTranscoder::decodeToPcm(const QByteArray& encoded, int sampleRate, int channels,
                                                       std::chrono::milliseconds timeout)
{
    return PcmDecoder(sampleRate, channels).decode(encoded, timeout);
}

} // namespace Corvane::Platform
