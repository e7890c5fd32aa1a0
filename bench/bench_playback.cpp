// The player on a station of the tests' icecast, against a bare pipeline on the same mount in the
// same run:
// - play_first_buffer: SwitchThePlayback(PLAY, RADIO) until the first decoded buffer reaches an
//   appsink, against "souphttpsrc ! icydemux ! mpegaudioparse ! <decoder> ! appsink" started with
//   gst_parse_launch; ours and the bare one take turns start by start, ratio = bare / ours over
//   the medians.
// - steady_cpu: the process's CPU time over a window of playback against the clock, the bare
//   pipeline ending in the same output (convert, resample, volume, fakesink sync=true) as the
//   player; ratio = bare / ours. The window is 20 s each, not a minute, to keep "make bench"
//   short; the stream is steady well within it.
#include "bench/BenchFigures.h"
#include "platform/media/MediaElements.h"
#include "platform/media/PlayerKeeper.h"
#include "tests/helpers/SwitchPeers.h"
#include "viewmodel/modules/controller/ControllersOperationModule.h"
#include "viewmodel/modules/playback/PlayerComponent.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using namespace Corvane;
using SteadyClock = std::chrono::steady_clock;
using ViewModel::Modules::Controller::ControllersOperationModule;
using ViewModel::Modules::Playback::PlayerComponent;

constexpr int kStarts = 7;
constexpr int kSteadySeconds = 20;

double secondsOf(SteadyClock::duration d) { return std::chrono::duration<double>(d).count(); }

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

bool runUntil(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}

// Lets the event loop run, asleep while it has nothing to do.
void runFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// An appsink that notes the moment its first buffer comes.
class FirstBuffer {
public:
    explicit FirstBuffer(bool asBin)
    {
        GstElement* sink = gst_element_factory_make("appsink", "first");
        g_object_set(sink, "sync", FALSE, "emit-signals", FALSE, nullptr);
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = [](GstAppSink* appsink, gpointer data) {
            if (GstSample* sample = gst_app_sink_pull_sample(appsink))
                gst_sample_unref(sample);
            static_cast<FirstBuffer*>(data)->arrived.store(true);
            return GST_FLOW_OK;
        };
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
        if (asBin) {
            // The player's audio output: a bin with a sink pad.
            m_element = gst_bin_new(nullptr);
            gst_bin_add(GST_BIN(m_element), sink);
            GstPad* pad = gst_element_get_static_pad(sink, "sink");
            gst_element_add_pad(m_element, gst_ghost_pad_new("sink", pad));
            gst_object_unref(pad);
        } else {
            m_element = sink;
        }
        gst_object_ref_sink(m_element);
    }
    ~FirstBuffer() { gst_object_unref(m_element); }
    FirstBuffer(const FirstBuffer&) = delete;
    FirstBuffer& operator=(const FirstBuffer&) = delete;

    GstElement* element() const { return m_element; }
    std::atomic<bool> arrived{false};

private:
    GstElement* m_element = nullptr;
};

// The bare pipeline on the mount; output is either an appsink named "first" or the player's.
GstElement* barePipeline(const QString& url, bool steady)
{
    const QByteArray head = "souphttpsrc location=\"" + url.toUtf8() + "\" ! icydemux ! mpegaudioparse ! "
        + Platform::MediaElements::mp3Decoder();
    const QByteArray tail = steady ? QByteArray(" ! audioconvert ! audioresample ! volume ! fakesink sync=true")
                                   : QByteArray(" ! appsink name=first sync=false emit-signals=false");
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch((head + tail).constData(), &error);
    if (error) {
        g_clear_error(&error);
        if (pipeline)
            gst_object_unref(pipeline);
        return nullptr;
    }
    return pipeline;
}

struct Rig {
    Tests::SwitchPeers peers;
    std::unique_ptr<ControllersOperationModule> controllers;
    std::shared_ptr<PlayerComponent> player;
    PlayerComponent::Station station;

    // Skips the benchmark when the peers do not come up.
    bool start(benchmark::State& state)
    {
        Platform::MediaElements::initialise();
        Platform::PlayerKeeper::Instance().setSettings({QByteArrayLiteral("fakesink sync=true")});
        // The station's server runs as public ones do: a new listener gets icecast's default burst.
        peers.icecastBurstBytes = 65535;
        QString error;
        if (!peers.start(&error)) {
            state.SkipWithError(qPrintable(error));
            return false;
        }
        controllers = peers.controllers();
        player = std::make_shared<PlayerComponent>(peers.session, peers.request, *controllers, nullptr);
        station = peers.station(QStringLiteral("bench"));
        return true;
    }

    QString url() const { return peers.icecast->streamUrl().toString(); }

    bool play()
    {
        QCoro::waitFor(player->SwitchThePlayback(Common::PlaybackType::RADIO, Common::PlaybackCommand::PLAY, station,
                                                 nullptr, nullptr));
        return player->CurrentPlaybackState() != Common::ShadowPlayerState::STOPPED
            || runUntil([this] { return player->CurrentPlaybackState() == Common::ShadowPlayerState::PLAYING; });
    }

    void stop()
    {
        QCoro::waitFor(player->SwitchThePlayback(Common::PlaybackType::UNKNOWN, Common::PlaybackCommand::STOP, nullptr,
                                                 nullptr, nullptr));
        runUntil([this] { return controllers->ControllersList().isEmpty() && peers.listeners() == 0; });
    }

    ~Rig()
    {
        if (player) {
            stop();
            player->deactivate();
        }
    }
};

void BM_PlayFirstBuffer(benchmark::State& state)
{
    Rig rig;
    if (!rig.start(state))
        return;
    const QString url = rig.url();
    Platform::MediaPlayer& player = Platform::PlayerKeeper::Instance().Player();
    std::vector<double> ours;
    std::vector<double> bare;
    for (auto _ : state) {
        for (int i = 0; i < kStarts; ++i) {
            FirstBuffer capture(true);
            player.setAudioSink(capture.element());
            const auto start = SteadyClock::now();
            if (!rig.play() || !runUntil([&] { return capture.arrived.load(); })) {
                state.SkipWithError("no buffer from the player");
                player.setAudioSink(nullptr);
                return;
            }
            ours.push_back(secondsOf(SteadyClock::now() - start));
            rig.stop();
            player.setAudioSink(nullptr);

            GstElement* pipeline = barePipeline(url, false);
            if (!pipeline) {
                state.SkipWithError("no bare pipeline");
                return;
            }
            GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "first");
            const auto bareStart = SteadyClock::now();
            gst_element_set_state(pipeline, GST_STATE_PLAYING);
            GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 20 * GST_SECOND);
            const double took = secondsOf(SteadyClock::now() - bareStart);
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(sink);
            gst_object_unref(pipeline);
            if (!sample) {
                state.SkipWithError("no buffer from the bare pipeline");
                return;
            }
            gst_sample_unref(sample);
            bare.push_back(took);
            runUntil([&] { return rig.peers.listeners() == 0; });
        }
        state.SetIterationTime(median(ours));
    }
    state.counters["ours_ms"] = median(ours) * 1e3;
    state.counters["bare_ms"] = median(bare) * 1e3;
    Bench::reportRatio("play_first_buffer", median(ours) > 0 ? median(bare) / median(ours) : 0, 0.9);
}
BENCHMARK(BM_PlayFirstBuffer)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SteadyCpu(benchmark::State& state)
{
    Rig rig;
    if (!rig.start(state))
        return;
    const QString url = rig.url();
    for (auto _ : state) {
        if (!rig.play()) {
            state.SkipWithError("the station did not play");
            return;
        }
        // Past the start: the window measures the steady state only.
        runFor(2);
        double start = cpuSeconds();
        runFor(kSteadySeconds);
        const double ours = cpuSeconds() - start;
        rig.stop();

        GstElement* pipeline = barePipeline(url, true);
        if (!pipeline) {
            state.SkipWithError("no bare pipeline");
            return;
        }
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        runFor(2);
        start = cpuSeconds();
        runFor(kSteadySeconds);
        const double bare = cpuSeconds() - start;
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);

        state.SetIterationTime(ours);
        state.counters["ours_cpu_s"] = ours;
        state.counters["bare_cpu_s"] = bare;
        Bench::reportRatio("steady_cpu", ours > 0 ? bare / ours : 0, 0.85);
    }
}
BENCHMARK(BM_SteadyCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
