/*
 * Turns a compressed excerpt in memory into raw PCM. decode() skips leading ID3v2 tags, looks for
 * three chained MP3 or ADTS frames and runs a recognised excerpt through a Chain kept for that
 * kind. Chain::run() pushes the bytes through a pad on the calling thread, and collect() appends
 * the samples to the caller's array before the push returns. An excerpt of another kind, or one
 * whose chain cannot be built, goes to decodeAutomatically(), whose pipeline serves one call and
 * runs on threads of its own. The mutex taken in decode() covers both ways.
 */
#include "platform/media/PcmDecoder.h"

#include "platform/media/MediaElements.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <array>

namespace Corvane::Platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How far into the audio the first frames are looked for.
constexpr qsizetype sniffedBytes = 64 * 1024;

// Length of the MPEG layer III frame whose header starts at h (4 bytes); 0 for no header.
int mp3FrameLength(const uchar* h)
{
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return 0;
    const int version = (h[1] >> 3) & 3; // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layer = (h[1] >> 1) & 3; // 1: layer III
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    // Index 0 is a free bitrate, whose frame length the header does not tell; 15 and rate index 3
    // are not valid. Refusing them also keeps the table lookups below in range.
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    static constexpr std::array<int, 15> mpeg1{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static constexpr std::array<int, 15> mpeg2{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static constexpr std::array<int, 3> rates{44100, 48000, 32000};
    const int rate = rates[std::size_t(rateIndex)] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int bitrate = (version == 3 ? mpeg1 : mpeg2)[std::size_t(bitrateIndex)] * 1000;
    const int padding = (h[2] >> 1) & 1;
    // FF FB 90 is MPEG 1 at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 gives 417 bytes, and
    // with the padding bit set (FF FB 92) 418.
    return (version == 3 ? 144 : 72) * bitrate / rate + padding;
}

// Length of the ADTS frame whose header starts at h (7 bytes); 0 for no header.
int adtsFrameLength(const uchar* h)
{
    // The mask 0xF6 also wants both layer bits 0, where mp3FrameLength() wants 01, so no header
    // passes as both kinds.
    if (h[0] != 0xFF || (h[1] & 0xF6) != 0xF0 || ((h[2] >> 2) & 0x0F) > 12)
        return 0;
    // The length is 13 bits spread over three bytes and counts the header too: 80 2E 7F in h[3] to
    // h[5] gives 0 + 368 + 3 = 371.
    const int length = (h[3] & 0x03) << 11 | h[4] << 3 | h[5] >> 5;
    const int header = (h[1] & 0x01) ? 7 : 9;
    return length > header ? length : 0;
}

// What chainedFrames() needs to know of a kind: how many bytes length() reads, and which bits of
// header bytes 1 and 2 must match the first frame's.
struct FrameFormat {
    int headerBytes;
    int (*length)(const uchar*);
    // The bits that stay the same from frame to frame of one stream.
    uchar fixed1;
    uchar fixed2;
};

// Bitrate, padding and the checksum bit may change between MP3 frames, as in variable bitrate
// streams; version, layer and sample rate may not.
constexpr FrameFormat mp3Frames{4, mp3FrameLength, 0xFE, 0x0C};
constexpr FrameFormat adtsFrames{7, adtsFrameLength, 0xFF, 0xFC};

// Three frames of one stream, each starting where the one before ends.
bool chainedFrames(const uchar* bytes, qsizetype size, qsizetype at, const FrameFormat& format)
{
    const uchar* first = bytes + at;
    for (int frame = 0; frame < 3; ++frame) {
        // Of the third frame only the header has to be there, so an excerpt cut inside that frame
        // still counts. A length leading past the end makes the difference negative and fails here
        // too.
        if (size - at < format.headerBytes)
            return false;
        const uchar* h = bytes + at;
        const int length = format.length(h);
        if (length == 0 || (h[1] & format.fixed1) != (first[1] & format.fixed1)
            || (h[2] & format.fixed2) != (first[2] & format.fixed2))
            return false;
        at += length;
    }
    return true;
}

// Called by GStreamer when the last user of the wrapped memory lets go, so the bytes outlive run()
// while an element still holds them.
void releaseBytes(gpointer bytes) { delete static_cast<QByteArray*>(bytes); }

} // namespace

// parser ! decoder ! conversion ! appsink in a pipeline without a source element: the excerpt
// is pushed through a pad of its own, so every element does its work on the calling thread and
// nothing waits on another one. Between two excerpts every element is stopped and started
// again, which costs far less than making the elements and finding them.
class PcmDecoder::Chain {
public:
    // Gives null when the description does not parse, the feed does not link or an element does
    // not start. async=false lets the sink reach playing without a first buffer, which comes only
    // after start() and from this same thread; sync=false passes samples on without waiting for
    // their play time.
    static std::unique_ptr<Chain> build(Kind kind, int sampleRate, int channels)
    {
        auto made = std::unique_ptr<Chain>(new Chain);
        const bool mp3 = kind == Kind::Mp3;
        const QByteArray description = QByteArray(mp3 ? "mpegaudioparse ! " : "aacparse ! ")
            + (mp3 ? MediaElements::mp3Decoder() : MediaElements::adtsDecoder()) + " ! " + MediaElements::conversion()
            + " ! " + MediaElements::rawCaps(sampleRate, channels) + " ! appsink name=sink sync=false async=false";
        GError* error = nullptr;
        GstElement* bin = gst_parse_bin_from_description(description.constData(), TRUE, &error);
        if (error) {
            g_clear_error(&error);
            if (bin)
                gst_object_unref(bin);
            return nullptr;
        }
        made->pipeline = gst_pipeline_new(nullptr);
        gst_bin_add(GST_BIN(made->pipeline), bin);
        made->bus = gst_element_get_bus(made->pipeline);

        GstElement* sink = gst_bin_get_by_name(GST_BIN(bin), "sink");
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = collect;
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, made.get(), nullptr);
        gst_object_unref(sink);

        made->feed = gst_pad_new("feed", GST_PAD_SRC);
        gst_pad_set_active(made->feed, TRUE);
        // The TRUE given to the parser exposes the first element's open input as a pad of the bin.
        // It is named sink like the appsink, but is looked up among the pads.
        GstPad* input = gst_element_get_static_pad(bin, "sink");
        const bool linked = input && gst_pad_link(made->feed, input) == GST_PAD_LINK_OK;
        if (input)
            gst_object_unref(input);
        made->kind = kind;
        if (!linked || !made->start())
            return nullptr;
        return made;
    }

    // Also runs on a half-built chain, hence the null checks. The elements stop first, so that
    // collect() is not called any more; the feed is not part of the pipeline and has to be
    // unlinked and released by hand.
    ~Chain()
    {
        if (pipeline)
            gst_element_set_state(pipeline, GST_STATE_NULL);
        if (feed) {
            GstPad* peer = gst_pad_get_peer(feed);
            if (peer) {
                gst_pad_unlink(feed, peer);
                gst_object_unref(peer);
            }
            gst_pad_set_active(feed, FALSE);
            gst_object_unref(feed);
        }
        if (bus)
            gst_object_unref(bus);
        if (pipeline)
            gst_object_unref(pipeline);
    }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    // Decodes encoded from byte from on into pcm. False on any error; the chain is then of no
    // further use.
    bool run(const QByteArray& encoded, qsizetype from, QByteArray& pcm, std::chrono::milliseconds timeout)
    {
        // A flush leaves state behind: the parser keeps what the last excerpt's first frame
        // said about encoder delay, the resampler some of its history. A stop and start
        // leaves nothing.
        if (used && (gst_element_set_state(pipeline, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE || !start())) {
            failed = true;
            return false;
        }
        // The first run uses the stream that build() opened through start(); each later run
        // restarts the elements first.
        used = true;
        target = &pcm;
        deadline = SteadyClock::now() + timeout;
        failed = false;
        GstSegment segment;
        // Data may flow only after stream start, caps and segment, in that order; start() has sent
        // the first two. The segment counts bytes because the excerpt carries no times.
        gst_segment_init(&segment, GST_FORMAT_BYTES);
        gst_pad_push_event(feed, gst_event_new_segment(&segment));
        // A shallow copy: elements may hold on to parts of the buffer until they stop.
        auto* held = new QByteArray(encoded);
        GstBuffer* buffer = gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY, const_cast<char*>(held->constData()),
                                                        gsize(held->size()), gsize(from), gsize(held->size() - from),
                                                        held, releaseBytes);
        const GstFlowReturn flow = gst_pad_push(feed, buffer);
        // The end makes the parser and decoder hand out what they still hold; without it the last
        // samples could be missing.
        if (flow == GST_FLOW_OK)
            gst_pad_push_event(feed, gst_event_new_eos());
        // The array belongs to the caller and may be gone after this call, so no pointer to it is
        // kept.
        target = nullptr;
        const bool clean = healthy();
        // An error in collect() while the end of stream drains the chain does not show in flow, so
        // failed keeps what collect() set.
        failed = failed || flow != GST_FLOW_OK || !clean;
        return !failed;
    }

    bool broken() const { return failed; }

private:
    Chain() = default;

    // Brings every element to playing and opens a stream of the chain's kind.
    bool start()
    {
        if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
            return false;
        const bool mp3 = kind == Kind::Mp3;
        GstCaps* caps = mp3 ? gst_caps_new_simple("audio/mpeg", "mpegversion", G_TYPE_INT, 1, nullptr)
                            : gst_caps_new_simple("audio/mpeg", "mpegversion", G_TYPE_INT, 4, "stream-format",
                                                  G_TYPE_STRING, "adts", nullptr);
        gst_pad_push_event(feed, gst_event_new_stream_start(mp3 ? "excerpt-mp3" : "excerpt-adts"));
        const bool accepted = gst_pad_push_event(feed, gst_event_new_caps(caps));
        gst_caps_unref(caps);
        return healthy() && accepted;
    }

    // Takes the messages of the run so far; false when one of them is an error.
    bool healthy()
    {
        bool clean = true;
        // Reads on after an error until the bus is empty, so an old message cannot fail the next
        // run.
        while (GstMessage* message = gst_bus_pop(bus)) {
            clean = clean && GST_MESSAGE_TYPE(message) != GST_MESSAGE_ERROR;
            gst_message_unref(message);
        }
        return clean;
    }

    static GstFlowReturn collect(GstAppSink* sink, gpointer self)
    {
        auto* chain = static_cast<Chain*>(self);
        GstSample* sample = gst_app_sink_pull_sample(sink);
        if (!sample)
            return GST_FLOW_EOS;
        GstFlowReturn result = GST_FLOW_OK;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        // A sample outside run() has nowhere to go. One past the deadline ends the decode, as the
        // error travels back up towards the push in run().
        if (!chain->target || SteadyClock::now() > chain->deadline) {
            chain->failed = true;
            result = GST_FLOW_ERROR;
        } else if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            // append() can throw when memory runs out, and an exception must not unwind through
            // GStreamer's C code.
            try {
                chain->target->append(reinterpret_cast<const char*>(map.data), qsizetype(map.size));
            } catch (...) {
                chain->failed = true;
                result = GST_FLOW_ERROR;
            }
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
        return result;
    }

    GstElement* pipeline = nullptr;
    GstBus* bus = nullptr;
    GstPad* feed = nullptr;
    QByteArray* target = nullptr;
    SteadyClock::time_point deadline;
    Kind kind = Kind::Other;
    bool used = false;
    bool failed = false;
};

PcmDecoder::PcmDecoder(int sampleRate, int channels) : sampleRate(sampleRate), channels(channels) {}

PcmDecoder::~PcmDecoder() = default;

qsizetype PcmDecoder::audioStart(const QByteArray& encoded)
{
    const auto* bytes = reinterpret_cast<const uchar*>(encoded.constData());
    qsizetype at = 0;
    while (encoded.size() - at >= 10 && bytes[at] == 'I' && bytes[at + 1] == 'D' && bytes[at + 2] == '3') {
        const uchar* tag = bytes + at;
        if (tag[3] == 0xFF || tag[4] == 0xFF || ((tag[6] | tag[7] | tag[8] | tag[9]) & 0x80) != 0)
            break;
        // Each size byte carries 7 bits: 00 00 02 01 is 2 * 128 + 1 = 257, so a tag at 0 ends at
        // 267, or at 277 with a footer. A tag cut short is clamped to the end of the data, which
        // also ends the loop.
        const qsizetype length = qsizetype(tag[6]) << 21 | qsizetype(tag[7]) << 14 | qsizetype(tag[8]) << 7
            | qsizetype(tag[9]);
        const qsizetype footer = (tag[5] & 0x10) ? 10 : 0;
        at = qMin(encoded.size(), at + 10 + length + footer);
    }
    return at;
}

PcmDecoder::Kind PcmDecoder::sniff(const QByteArray& encoded, qsizetype from)
{
    const auto* bytes = reinterpret_cast<const uchar*>(encoded.constData());
    const qsizetype size = encoded.size();
    // This limits only where the first frame may start; the chain of three is checked against the
    // full size.
    const qsizetype end = qMin(size, from + sniffedBytes);
    for (qsizetype at = qMax<qsizetype>(from, 0); at + 1 < end; ++at) {
        if (bytes[at] != 0xFF || (bytes[at + 1] & 0xE0) != 0xE0)
            continue;
        if (chainedFrames(bytes, size, at, mp3Frames))
            return Kind::Mp3;
        if (chainedFrames(bytes, size, at, adtsFrames))
            return Kind::Adts;
    }
    return Kind::Other;
}

std::optional<QByteArray> PcmDecoder::decode(const QByteArray& encoded, std::chrono::milliseconds timeout)
{
    if (encoded.isEmpty())
        return std::nullopt;
    MediaElements::initialise();
    // Held to the end of the call, since a chain's target, deadline and bus serve one run at a
    // time.
    const std::lock_guard<std::mutex> lock(busy);
    const qsizetype start = audioStart(encoded);
    const Kind kind = sniff(encoded, start);
    if (kind != Kind::Other) {
        std::unique_ptr<Chain>& chain = kind == Kind::Mp3 ? mp3 : adts;
        if (!chain)
            chain = Chain::build(kind, sampleRate, channels);
        // Only a chain that could not be built leads on to the automatic decoder. A run that fails
        // or passes its deadline returns nothing, and its chain is dropped so that the next
        // excerpt of the kind gets a new one.
        if (chain) {
            QByteArray pcm;
            const bool decoded = chain->run(encoded, start, pcm, timeout);
            if (chain->broken())
                chain.reset();
            if (!decoded)
                return std::nullopt;
            return pcm;
        }
    }
    return decodeAutomatically(encoded, timeout);
}

namespace {

GstFlowReturn collectInto(GstAppSink* sink, gpointer target)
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

} // namespace

std::optional<QByteArray> PcmDecoder::decodeAutomatically(const QByteArray& encoded, std::chrono::milliseconds timeout)
{
    // Declared first so that the pipeline, and the streaming threads writing into it, stop
    // before it goes.
    QByteArray pcm;
    const QByteArray description = "appsrc name=source format=bytes ! decodebin name=decoder ! "
        + QByteArray(MediaElements::conversion()) + " ! " + MediaElements::rawCaps(sampleRate, channels)
        + " ! appsink name=sink sync=false";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.constData(), &error);
    if (error) {
        g_clear_error(&error);
        if (pipeline)
            gst_object_unref(pipeline);
        return std::nullopt;
    }
    GstElement* decoder = gst_bin_get_by_name(GST_BIN(pipeline), "decoder");
    MediaElements::chooseDecoders(decoder);
    gst_object_unref(decoder);
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = collectInto;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, &pcm, nullptr);
    gst_object_unref(sink);

    GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline), "source");
    auto* held = new QByteArray(encoded);
    GstBuffer* buffer = gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY, const_cast<char*>(held->constData()),
                                                    gsize(held->size()), 0, gsize(held->size()), held, releaseBytes);
    // Both calls only queue: the buffer, and the end behind it, are handed out once the pipeline
    // runs.
    gst_app_src_push_buffer(GST_APP_SRC(source), buffer);
    gst_app_src_end_of_stream(GST_APP_SRC(source));
    gst_object_unref(source);

    bool finished = false;
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
        GstBus* bus = gst_element_get_bus(pipeline);
        // Null on timeout. The pipeline posts EOS only after the appsink has reached the end, so
        // the samples are all in pcm by then. The default 30000 ms becomes 30,000,000,000 ns.
        GstMessage* end = gst_bus_timed_pop_filtered(bus, GstClockTime(timeout.count()) * GST_MSECOND,
                                                     GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        finished = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
        if (end)
            gst_message_unref(end);
        gst_object_unref(bus);
    }
    // Going to NULL waits for the streaming threads, so pcm is no longer written to when it is
    // returned; after an error or timeout the partial samples are dropped.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    if (!finished)
        return std::nullopt;
    return pcm;
}

} // namespace Corvane::Platform
