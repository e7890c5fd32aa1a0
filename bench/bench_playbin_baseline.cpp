// The app benchmarks' baseline: a bare GStreamer playbin playing one stream address into the
// audio output the app's players get (a pipeline description; without one the system's sound
// output), and nothing else (no Qt, no window).
// Prints "playing" once the pipeline plays, then runs until SIGTERM or SIGINT. With "--init"
// it only brings GStreamer's plugin registry up to date and ends, so that no measured run
// scans the plugins.
//
// bench_playbin_baseline URL [AUDIO_SINK] | --init
#include <glib-unix.h>
#include <gst/gst.h>

#include <csignal>
#include <cstdio>
#include <string_view>

namespace {

GMainLoop* g_loop = nullptr;

gboolean onBus(GstBus*, GstMessage* message, gpointer data)
{
    auto* playbin = static_cast<GstElement*>(data);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_STATE_CHANGED:
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(playbin)) {
            GstState state = GST_STATE_NULL;
            gst_message_parse_state_changed(message, nullptr, &state, nullptr);
            if (state == GST_STATE_PLAYING) {
                std::printf("playing\n");
                std::fflush(stdout);
            }
        }
        break;
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        std::fprintf(stderr, "bench_playbin_baseline: %s\n", error ? error->message : "error");
        g_clear_error(&error);
        g_main_loop_quit(g_loop);
        break;
    }
    case GST_MESSAGE_EOS: g_main_loop_quit(g_loop); break;
    default: break;
    }
    return TRUE;
}

gboolean onSignal(gpointer)
{
    g_main_loop_quit(g_loop);
    return G_SOURCE_REMOVE;
}

} // namespace

int main(int argc, char** argv)
{
    gst_init(&argc, &argv);
    if (argc == 2 && std::string_view(argv[1]) == "--init") {
        gst_deinit();
        return 0;
    }
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bench_playbin_baseline URL [AUDIO_SINK]\n");
        return 2;
    }
    g_loop = g_main_loop_new(nullptr, FALSE);
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin) {
        std::fprintf(stderr, "bench_playbin_baseline: no playbin\n");
        return 1;
    }
    g_object_set(playbin, "uri", argv[1], nullptr);
    if (argc == 3) {
        GError* error = nullptr;
        GstElement* sink = gst_parse_bin_from_description(argv[2], TRUE, &error);
        if (!sink) {
            std::fprintf(stderr, "bench_playbin_baseline: %s\n", error ? error->message : "no audio output");
            g_clear_error(&error);
            return 1;
        }
        g_clear_error(&error);
        g_object_set(playbin, "audio-sink", sink, nullptr);
    }
    GstBus* bus = gst_element_get_bus(playbin);
    gst_bus_add_watch(bus, onBus, playbin);
    gst_object_unref(bus);
    g_unix_signal_add(SIGTERM, onSignal, nullptr);
    g_unix_signal_add(SIGINT, onSignal, nullptr);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    g_main_loop_run(g_loop);
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    g_main_loop_unref(g_loop);
    gst_deinit();
    return 0;
}
