// The playback flows of the view models on the tests' peers, each figure against a baseline of
// the same run:
// - header_play: a station page's header play through the playback module until the header unit
//   shows PLAYING (the status updater brings the player's state to it), against the bare
//   SwitchThePlayback of the player component on the same mount until the component plays; ours
//   and the bare one take turns, ratio = bare / ours over the medians.
// - local_next: from the end of a recorded file played in the footer to the first decoded buffer
//   of the next file of the recordings list, the player's wait of at least 1.5 s after an end
//   included; the median of a few ends, in milliseconds, against a ceiling.
#include "bench/BenchFigures.h"
#include "common/files/FolderWorker.h"
#include "platform/app/ProcessLifetime.h"
#include "platform/media/MediaElements.h"
#include "platform/media/PlayerKeeper.h"
#include "tests/helpers/SwitchPeers.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/BrowseNavigationViewModelFactory.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/IStatusUpdater.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/playback/ViewUnit.h"
#include "viewmodel/recordingtab/LocalItemsModel.h"
#include "viewmodel/recordingtab/RecordNavigationViewModel.h"
#include "viewmodel/recordingtab/RecordedStreamsViewer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Corvane;
using SteadyClock = std::chrono::steady_clock;
using Common::ShadowPlayerState;
using Common::UnitLocation;

// With five starts a side the median is a real middle sample: sorted index 5 / 2 = 2, the third of
// five.
constexpr int kStarts = 5;
constexpr int kEnds = 3;
// Printed beside the measured value and compared with nothing here. It leaves 100 ms above the
// player's 1.5 s wait for opening and decoding the next file.
constexpr double kLocalNextTargetMs = 1600;

// Negative stands for "not measured". BM_LocalNext sets it at its very end, so a run that filters
// that benchmark out or skips it prints no local_next line.
double localNextMs = -1;

double secondsOf(SteadyClock::duration d) { return std::chrono::duration<double>(d).count(); }

// Polls the condition while running this thread's Qt events, which the view models and their
// coroutines need to get on. A plain sleep here would stall the very work being waited for. One
// pass handles events for about 2 ms at most, unless a single handler runs longer, so the measured
// times are about that coarse.
bool runUntil(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    // Asked once more, so that a condition met during the last pass counts even though the
    // deadline has expired.
    return condition();
}

// Takes a copy, so sorting leaves the caller's samples in the order they were measured. An even
// count gives the upper of the two middle values; no values give 0, which the ratio in
// BM_HeaderPlay checks for before dividing.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The player's audio output: a bin around an appsink that counts the buffers it gets.
class BufferCounter {
public:
    BufferCounter()
    {
        GstElement* sink = gst_element_factory_make("appsink", nullptr);
        // With sync on, the sink holds a buffer until its time on the pipeline clock, so files
        // play at their real pace instead of as fast as they decode. Signals are off because the
        // callback below does the work.
        g_object_set(sink, "sync", TRUE, "emit-signals", FALSE, nullptr);
        GstAppSinkCallbacks callbacks{};
        // Runs on a GStreamer streaming thread, while the benchmark reads the count from the main
        // thread; hence the atomic. The sample is pulled and released at once, so that buffers
        // don't pile up in the appsink.
        callbacks.new_sample = [](GstAppSink* appsink, gpointer data) {
            if (GstSample* sample = gst_app_sink_pull_sample(appsink))
                gst_sample_unref(sample);
            static_cast<BufferCounter*>(data)->buffers.fetch_add(1);
            return GST_FLOW_OK;
        };
        // The sink keeps this raw pointer, so the counter must neither move nor be destroyed while
        // a pipeline still feeds it. That is why copying is deleted and why BM_LocalNext stops the
        // playback and takes the sink off the player before the counter goes out of scope.
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
        m_element = gst_bin_new(nullptr);
        gst_bin_add(GST_BIN(m_element), sink);
        // A bin has no pads of its own. The ghost pad passes the appsink's pad to the outside, so
        // that the player can link the bin like a single sink. The reference taken here is given
        // back once the ghost pad has its target.
        GstPad* pad = gst_element_get_static_pad(sink, "sink");
        gst_element_add_pad(m_element, gst_ghost_pad_new("sink", pad));
        gst_object_unref(pad);
        // A new element has a floating reference, which the first owner would take over. Sinking
        // it here makes this object an owner, so the bin outlives its use by the player and the
        // unref in the destructor is matched.
        gst_object_ref_sink(m_element);
    }
    ~BufferCounter() { gst_object_unref(m_element); }
    BufferCounter(const BufferCounter&) = delete;
    BufferCounter& operator=(const BufferCounter&) = delete;

    GstElement* element() const { return m_element; }
    std::atomic<int> buffers{0};

private:
    GstElement* m_element = nullptr;
};

// The central view model's modules as its activation leaves them, on the tests' catalogue server
// and icecast station, with the app's page view models and status updater.
struct Rig {
    // Declared before vm and therefore destroyed after it, so the servers are still there while
    // the view model is torn down.
    Tests::SwitchPeers peers;
    ViewModel::CorvaneViewModel vm;

    // On failure the benchmark is already marked as skipped and the caller just has to return.
    bool start(benchmark::State& state)
    {
        Platform::MediaElements::initialise();
        // The fake sink throws the sound away but, with sync=true, still keeps to the clock, so no
        // sound device is needed and playback keeps its real pace.
        Platform::PlayerKeeper::Instance().setSettings({QByteArrayLiteral("fakesink sync=true")});
        peers.icecastBurstBytes = 65535;
        QString error;
        if (!peers.start(&error)) {
            state.SkipWithError(qPrintable(error));
            return false;
        }
        // The session's data comes ready from the peers, so no session start is run here. It has
        // to be in place before the modules below are activated with this session.
        auto& session = *vm.SessionController();
        session.CopyGeoData(peers.session.GeoData());
        session.CopyDiscoveredServersData(peers.session.DiscoveredServers());
        session.CopySessionData(peers.session.SessionData());
        // The order follows the arguments: requests need the session, the controllers need
        // requests and navigation, and playback takes all of them. The factory goes in before
        // navigation is activated, and the status updater is read from navigation after that.
        vm.RequestController()->ActivateModule(session);
        vm.NavigationController()->SetViewModelFactory(std::make_shared<ViewModel::BrowseNavigationViewModelFactory>());
        vm.NavigationController()->ActivateModule(vm);
        vm.ControllersController()->ActivateModule(session, *vm.RequestController(), *vm.NavigationController());
        vm.PlaybackController()->ActivateModule(
            *vm.ActivePage(), session, *vm.RequestController(), *vm.ControllersController(), *vm.FrameNavigator(),
            *vm.NavigationController(), dynamic_cast<ViewModel::IStatusUpdater*>(vm.NavigationController()->StatusUpdater()));
        return true;
    }

    ViewModel::Modules::Playback::PlaybackControllerModule& playback() const { return *vm.PlaybackController(); }

    // Waits until no controller is listed and the station has no listener left, for up to 20 s. A
    // start that follows then has to connect afresh, instead of profiting from the connection of
    // the start before.
    void stop()
    {
        QCoro::waitFor(playback().Player()->SwitchThePlayback(Common::PlaybackType::UNKNOWN,
                                                              Common::PlaybackCommand::STOP, nullptr, nullptr, nullptr));
        runUntil([this] { return vm.ControllersController()->ControllersList().isEmpty() && peers.listeners() <= 0; });
    }

    ~Rig()
    {
        stop();
        QCoro::waitFor(vm.ControllersController()->StopAllControllers());
        // The destructor's body runs before the members are destroyed, so navigation lets go of
        // the playback units while vm is still whole.
        vm.NavigationController()->SetPlaybackUnits(nullptr);
    }
};

void BM_HeaderPlay(benchmark::State& state)
{
    Rig rig;
    if (!rig.start(state))
        return;
    auto& module = rig.playback();
    rig.vm.ActivePage()->SetActivePage(Common::ActivePageName::SINGLE_RADIO);
    const auto station = rig.peers.station(QStringLiteral("bench"));
    std::vector<double> ours;
    std::vector<double> bare;
    for (auto _ : state) {
        for (int i = 0; i < kStarts; ++i) {
            module.SetUnitData(station, UnitLocation::HEADER);
            const auto& header = *module.States()->HeaderUnit();
            const auto start = SteadyClock::now();
            // The click's coroutine may end before the station plays, so its end is not the end of
            // the measurement: the clock runs on until the header unit itself shows the state.
            QCoro::waitFor(module.HeaderPlayPauseButtonClick());
            if (!runUntil([&] { return header.UnitStatus()->PlayerStateIndex() == ShadowPlayerState::PLAYING; })) {
                state.SkipWithError("the header unit never showed the station playing");
                return;
            }
            ours.push_back(secondsOf(SteadyClock::now() - start));
            // The time is already stored, so stopping is not measured. It also gives the bare
            // start below the same idle player and unconnected station that ours had.
            rig.stop();

            const auto bareStart = SteadyClock::now();
            // The same station straight through the player, with no unit involved; the end is read
            // from the player's own state instead of the header unit's.
            QCoro::waitFor(module.Player()->SwitchThePlayback(Common::PlaybackType::RADIO, Common::PlaybackCommand::PLAY,
                                                              station, nullptr, nullptr));
            if (!runUntil([&] { return module.Player()->CurrentPlaybackState() == ShadowPlayerState::PLAYING; })) {
                state.SkipWithError("the player never played the station");
                return;
            }
            bare.push_back(secondsOf(SteadyClock::now() - bareStart));
            rig.stop();
        }
        // Reports one typical start, not the sum of five. With 90, 95, 100, 110 and 300 ms it is
        // 100 ms, so a single slow start does not move it.
        state.SetIterationTime(median(ours));
    }
    state.counters["ours_ms"] = median(ours) * 1e3;
    state.counters["bare_ms"] = median(bare) * 1e3;
    // A ratio of 1 means that the module adds nothing: 95 ms bare against 100 ms ours gives 0.95,
    // just the target. Without a usable median it is 0 rather than a division by zero.
    Bench::reportRatio("header_play", median(ours) > 0 ? median(bare) / median(ours) : 0, 0.95);
}
// One iteration is enough because the repeats are inside the body; the library would otherwise run
// the whole series again to fill its minimum time.
BENCHMARK(BM_HeaderPlay)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LocalNext(benchmark::State& state)
{
    // The files must exist before the list is refreshed below. At two seconds each, an end comes
    // soon after a start.
    const QString folder =
        Common::FolderWorker().GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("individual"));
    for (const QString& name : {QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3")}) {
        if (!Tests::AudioFixtures::makeMp3At(QDir(folder).filePath(name), 2.0)) {
            state.SkipWithError("no MP3 files");
            return;
        }
    }
    Rig rig;
    if (!rig.start(state))
        return;
    auto& module = rig.playback();
    rig.vm.ActivePage()->SetActivePage(Common::ActivePageName::DASHBOARD);
    auto* record =
        dynamic_cast<ViewModel::RecordingTab::RecordNavigationViewModel*>(rig.vm.NavigationController()->RecordNavigation());
    if (!record) {
        state.SkipWithError("no recordings page view model");
        return;
    }
    QCoro::waitFor(record->UpdateRecordedStreams());
    const auto files = record->RecordedViewer()->MixedFilesList()->ItemList();
    // Exactly three, so that nothing but the files just made is in the list and the first one has
    // others to be followed by.
    if (files.size() != 3) {
        state.SkipWithError("the recordings list does not hold the three files");
        return;
    }
    Platform::MediaPlayer& player = Platform::PlayerKeeper::Instance().Player();
    std::vector<double> samples;
    for (auto _ : state) {
        for (int i = 0; i < kEnds; ++i) {
            // A fresh counter per end starts from 0. It and the variables below are declared
            // before the subscription, so the subscription is destroyed first and its callback
            // can't reach dead locals.
            BufferCounter output;
            player.setAudioSink(output.element());
            std::atomic<bool> ended{false};
            std::atomic<int> buffersAtEnd{0};
            SteadyClock::time_point endedAt;
            const auto subscription = player.ended.subscribe([&] {
                // Just the first end counts. The next file is short as well, and its own end would
                // otherwise overwrite the time measured from.
                if (ended.exchange(true))
                    return;
                endedAt = SteadyClock::now();
                buffersAtEnd.store(output.buffers.load());
            });
            auto first = std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>();
            first->file = files.at(0)->file;
            module.SetUnitData(first, UnitLocation::FOOTER);
            QCoro::waitFor(module.FooterPlayPauseStopButtonClick());
            // Buffers up to the end belong to the first file, so the count has to rise past the
            // stored one: from 80 at the end to 81, for instance. The 30 s also cover playing the
            // first file.
            const bool next = runUntil(
                [&] { return ended.load() && output.buffers.load() > buffersAtEnd.load(); }, 30000);
            // Taken before the stop, which would otherwise be added to the gap.
            const auto arrived = SteadyClock::now();
            rig.stop();
            player.setAudioSink(nullptr);
            if (!next) {
                state.SkipWithError("the next file never sounded");
                return;
            }
            samples.push_back(secondsOf(arrived - endedAt) * 1e3);
        }
        // The samples are in milliseconds, the library wants seconds: 1530 becomes 1.53.
        state.SetIterationTime(median(samples) / 1e3);
    }
    localNextMs = median(samples);
    state.counters["next_ms"] = localNextMs;
}
BENCHMARK(BM_LocalNext)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Comes first, before any code could look up a home path, because the benchmarks write
    // recordings and settings there.
    Corvane::Tests::useTemporaryHome();
    QCoreApplication app(argc, argv);
    // Declared after the application object, so it ends before it, and it spans all the
    // benchmarks.
    const Corvane::Platform::ProcessLifetime lifetime;
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows from argv; one that is left over is a mistake
    // and ends the program before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    Corvane::Bench::printFigures();
    if (localNextMs >= 0)
        std::printf("local_next value=%.0f unit=ms target=%g\n", localNextMs, kLocalNextTargetMs);
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
