/*
 * Times each of two controller paths and its plainer counterpart in turn within the same benchmark
 * iteration, so both meet the same machine load. Only the path through the module goes to the
 * benchmark as iteration time; the counterpart is summed beside it. Each function ends by dividing
 * the counterpart's total by its own, so 1 means equal speed and a smaller figure means the module
 * path is slower. That ratio is set as a counter and handed to Bench::reportRatio.
 */
#include "bench/BenchFigures.h"
#include "controller/StateModule.h"
#include "controller/episode/EpisodeController.h"
#include "controller/stream/StreamController.h"
#include "controller/streaming/RecorderModule.h"
#include "tests/helpers/SwitchPeers.h"
#include "viewmodel/modules/controller/ControllersOperationModule.h"
#include "viewmodel/modules/controller/StreamReportsBridge.h"
#include "viewmodel/modules/recorder/RecorderComponent.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QHash>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

// The switches of the item controllers against what they wrap: a recording switched on through
// the controllers module and the recorder component against a stream controller started and put
// into the recording mode by hand on the same mount, and the module's look-up by id against a
// plain hash.

namespace {

using namespace Corvane;
using Clock = std::chrono::steady_clock;
using Controller::Stream::StreamController;
using ViewModel::Modules::Controller::ControllersOperationModule;

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs the event loop until the condition holds or ten seconds have passed.
bool waitUntil(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(10000);
    // The condition is tested before the deadline, so one that already holds returns without
    // running any events. processEvents does not sleep on an empty queue, so this loop spins while
    // it waits.
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, because the last round of events may have met the condition just as the
    // time ran out.
    return condition();
}

// The waiting state counts too: it is the mode the direct start asks for, so both paths are held
// to the same test.
bool recordsCut(const std::shared_ptr<StreamController>& controller)
{
    const auto state = controller->StateOperator().Status()->RecorderStateIndex();
    return state == Common::ShadowRecorderState::RECORDANDCUT_WAIT
        || state == Common::ShadowRecorderState::RECORDANDCUT;
}

void BM_RecordSwitchAgainstDirectStart(benchmark::State& state)
{
    // Declared before the module and the recorder that are given its session, so it is destroyed
    // after them.
    Tests::SwitchPeers peers;
    QString error;
    if (!peers.start(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const auto station = peers.station(QStringLiteral("bench"));
    ControllersOperationModule controllers;
    controllers.ActivateModule(peers.session, peers.request, peers.navigation);
    const auto recorder = std::make_shared<ViewModel::Modules::Recorder::RecorderComponent>(peers.session,
                                                                                            peers.request, controllers);
    const auto reports = std::make_shared<ViewModel::Modules::Controller::StreamReportsBridge>();
    const QString server = peers.session.DiscoveredServers()->server->first();
    const QString sessionId = peers.session.SessionData()->session_id;

    double ownTotal = 0;
    double directTotal = 0;
    int switches = 0;
    for (auto _ : state) {
        // Ours: the switch, until the recorder's mode is published.
        auto start = Clock::now();
        // waitFor runs an event loop until the task ends, so queued work is handled inside the
        // timed span.
        QCoro::waitFor(recorder->SwitchTheRecording(Common::RecordingCommand::RECORD, station, true));
        // Null when the id is unknown or belongs to another kind of controller; the check after
        // the timing catches both. The look-up itself is part of the measured time.
        const auto ours = std::dynamic_pointer_cast<StreamController>(
            controllers.GetControllerByControllerId(QStringLiteral("bench")));
        const double own = secondsOf(Clock::now() - start);
        if (!ours || !recordsCut(ours)) {
            state.SkipWithError("the switch did not record");
            return;
        }
        // Stopped outside the timed span, so the next iteration has to switch the recording on
        // again.
        QCoro::waitFor(recorder->SwitchTheRecording(Common::RecordingCommand::STOP, station, false));
        // One on and one off per iteration: 8 iterations make 16 switches, and the wait after the
        // loop looks for 32 reports.
        switches += 2;

        // Direct: the same start and mode on a controller of its own.
        start = Clock::now();
        auto direct = std::make_shared<StreamController>(reports);
        const bool started = QCoro::waitFor(direct->StartController(sessionId, server, station, false, nullptr));
        // Without a recorder the mode is not set, and recordsCut below decides whether the run
        // counts.
        if (started && direct->Recorder())
            QCoro::waitFor(direct->Recorder()->ManageRecording(Common::ShadowRecorderState::RECORDANDCUT_WAIT));
        const double plain = secondsOf(Clock::now() - start);
        if (!started || !recordsCut(direct)) {
            state.SkipWithError("the direct start did not record");
            return;
        }
        QCoro::waitFor(direct->StopControllerAsync());

        // Added only after both paths have succeeded, so the two totals cover the same iterations.
        ownTotal += own;
        directTotal += plain;
        state.SetIterationTime(own);
    }
    // The reports of the switches run on; they end before the modules do.
    waitUntil([&] { return peers.recordingReports().size() >= 2 * switches; });
    // For example, 0.40 s of own time against 0.38 s direct gives 0.95.
    const double ratio = ownTotal > 0 ? directTotal / ownTotal : 0;
    state.counters["ratio_to_direct"] = ratio;
    Bench::reportRatio("record_switch", ratio, 0.9);
}
BENCHMARK(BM_RecordSwitchAgainstDirectStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_ControllerLookupAgainstHash(benchmark::State& state)
{
    constexpr int kControllers = 200;
    constexpr int kLookups = 1000;
    ControllersOperationModule controllers;
    QHash<QString, std::shared_ptr<Controller::ItemController>> plain;
    QStringList ids;
    for (int i = 0; i < kControllers; ++i) {
        auto episode = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>();
        // The index keeps the ids distinct: i = 3 gives episode-3-23757.
        episode->episodeUID = QStringLiteral("episode-%1-%2").arg(i).arg(i * 7919);
        ids.append(episode->episodeUID);
        // The hash holds the pointers the module returned, so both look-ups aim at the same
        // controllers.
        plain.insert(episode->episodeUID, controllers.GetEpisodeControllerForUsing(episode, true));
    }

    double ownTotal = 0;
    double plainTotal = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < kLookups; ++i) {
            // The index wraps at 200, so 1000 look-ups ask for each id five times.
            const auto controller = controllers.GetControllerByControllerId(ids.at(i % kControllers));
            found += controller ? 1 : 0;
            benchmark::DoNotOptimize(controller.get());
        }
        const double own = secondsOf(Clock::now() - start);

        start = Clock::now();
        for (int i = 0; i < kLookups; ++i) {
            const auto controller = plain.value(ids.at(i % kControllers));
            found += controller ? 1 : 0;
            benchmark::DoNotOptimize(controller.get());
        }
        plainTotal += secondsOf(Clock::now() - start);
        ownTotal += own;
        state.SetIterationTime(own);
    }
    benchmark::DoNotOptimize(found);
    // Waits for the controllers to stop while the module still exists.
    Tests::awaitTask(controllers.StopAllControllers());
    const double ratio = ownTotal > 0 ? plainTotal / ownTotal : 0;
    state.counters["ratio_to_hash"] = ratio;
    Bench::reportRatio("controller_lookup", ratio, 0.5);
}
BENCHMARK(BM_ControllerLookupAgainstHash)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
