#pragma once

#include <QByteArray>

#include <gst/gst.h>

#include <initializer_list>

namespace Corvane::Platform {

// What the transcoder's pipelines share, so that a file and an excerpt in memory decode to the
// same samples.
class MediaElements {
public:
    static void initialise();
    // Initialises GStreamer and loads the plugins that hold the elements, without making any,
    // so that making them later costs little: false when one of them is missing. Any thread.
    static bool loadPlugins(std::initializer_list<const char*> elements);

    // A filter named "format" that fixes the samples: 16-bit little-endian, interleaved; a rate
    // or channel count of 0 keeps the source's.
    static QByteArray rawCaps(int sampleRate, int channels);

    // Raw audio of any layout to 16-bit samples at another rate. The samples are measured, not
    // listened to: no dither, so that the same input always gives the same bytes, and the
    // resampler's shortest filter, which keeps the loudness of every second and takes a tenth
    // off the time of a search.
    static const char* conversion()
    {
        return "audioconvert dithering=none noise-shaping=none ! audioresample quality=0";
    }

    // The decoder of MPEG layer III frames: the floating-point one, which is a good deal faster
    // than the fixed-point one that the automatic decoder would pick by name.
    static const char* mp3Decoder() { return "avdec_mp3float"; }
    static const char* adtsDecoder() { return "avdec_aac"; }

    // Makes an automatic decoder (decodebin) choose the decoders named above: it takes the AAC
    // one by itself, and is kept from the fixed-point layer III one.
    static void chooseDecoders(GstElement* decodebin);
};

} // namespace Corvane::Platform
