#include "platform/media/MediaElements.h"

#include <cstring>
#include <mutex>

namespace Corvane::Platform {

namespace {

// Skips the fixed-point layer III decoder when the floating-point one is there to take over.
int skipSlowerDecoder(GstElement*, GstPad*, GstCaps*, GstElementFactory* factory, gpointer)
{
    constexpr int tryIt = 0;
    constexpr int skip = 2;
    static const bool floatingPointThere = [] {
        GstElementFactory* found = gst_element_factory_find(MediaElements::mp3Decoder());
        if (found)
            gst_object_unref(found);
        return found != nullptr;
    }();
    const char* name = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory));
    return floatingPointThere && name && std::strcmp(name, "avdec_mp3") == 0 ? skip : tryIt;
}

} // namespace

void MediaElements::initialise()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gst_init(nullptr, nullptr);
        // Media over HTTP goes through libcurl, as every other request of the app does; the
        // other HTTP source of this GStreamer release can crash on its own thread while a
        // stopped download is torn down.
        if (GstPluginFeature* curl = gst_registry_lookup_feature(gst_registry_get(), "curlhttpsrc")) {
            gst_plugin_feature_set_rank(curl, GST_RANK_PRIMARY + 1);
            gst_object_unref(curl);
        }
    });
}

bool MediaElements::loadPlugins(std::initializer_list<const char*> elements)
{
    initialise();
    bool all = true;
    for (const char* element : elements) {
        GstElementFactory* factory = gst_element_factory_find(element);
        GstPluginFeature* loaded = factory ? gst_plugin_feature_load(GST_PLUGIN_FEATURE(factory)) : nullptr;
        if (factory)
            gst_object_unref(factory);
        if (loaded)
            gst_object_unref(loaded);
        all = all && loaded;
    }
    return all;
}

QByteArray MediaElements::rawCaps(int sampleRate, int channels)
{
    QByteArray caps("capsfilter name=format caps=\"audio/x-raw,format=S16LE,layout=interleaved");
    if (sampleRate > 0)
        caps += ",rate=" + QByteArray::number(sampleRate);
    if (channels > 0)
        caps += ",channels=" + QByteArray::number(channels);
    return caps + '"';
}

void MediaElements::chooseDecoders(GstElement* decodebin)
{
    // The signal's result is a GstAutoplugSelectResult, an enumeration of the playback
    // plugins that has no header of its own: 0 tries the factory, 2 skips it.
    g_signal_connect(decodebin, "autoplug-select", G_CALLBACK(skipSlowerDecoder), nullptr);
}

} // namespace Corvane::Platform
