// The desktop's media controls on a private session bus, against bare QtDBus in the same run:
// - media_key: a PlayPause call from another connection until its reply, which the bus sends
//   once the activation's worker has handed the press to the player component and the component
//   has raised it, against the same call to a bare adaptor with an empty slot.
// - metadata_update: UpdateSMTC of a station with a new song until a client receives the
//   PropertiesChanged, against a bare signal of the same map sent by hand.
// Ours and the baseline take turns call by call; ratio = bare / ours, per call, best of the runs.
#include "bench/BenchFigures.h"
#include "common/settings/LocalSettings.h"
#include "platform/app/ProcessLifetime.h"
#include "platform/media/MediaControls.h"
#include "platform/media/PlayerKeeper.h"
#include "tests/support/MprisListener.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TemporaryHome.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/ActivePageModel.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/NavigationControllerModule.h"
#include "viewmodel/modules/controller/ControllersOperationModule.h"
#include "viewmodel/modules/playback/CustomSmtcWorker.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/modules/request/RequestControllerModule.h"
#include "viewmodel/modules/session/SessionControllerModule.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace Corvane;
using Platform::MediaControls;
using ViewModel::Modules::Playback::CustomSmtcInfo;
using ViewModel::Modules::Playback::CustomSmtcWorker;
using ViewModel::Modules::Playback::PlaybackControllerModule;
using ViewModel::Modules::Playback::PlayerComponent;
using ViewModel::Modules::Playback::SmtcCoverCache;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int kCalls = 2000;
const QString BareService = QStringLiteral("org.corvane.BenchBarePlayer");
const QString BarePath = QStringLiteral("/org/corvane/BenchBarePlayer");

Tests::SessionBus* g_bus = nullptr;

// The baseline's player: QtDBus's own dispatch into a slot that does nothing.
class BarePlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")

public:
    explicit BarePlayerAdaptor(QObject* object) : QDBusAbstractAdaptor(object) {}

public Q_SLOTS:
    void PlayPause() {}
};

// Another process's connection to the bus.
QDBusConnection clientConnection()
{
    return QDBusConnection::connectToBus(g_bus->address(), QStringLiteral("bench-client"));
}

QDBusMessage playPause(const QString& service, const QString& path)
{
    return QDBusMessage::createMethodCall(service, path, QStringLiteral("org.mpris.MediaPlayer2.Player"),
                                          QStringLiteral("PlayPause"));
}

// Seconds from sending the call until its reply is in.
double secondsOfCall(QDBusConnection& client, const QDBusMessage& call)
{
    const auto start = SteadyClock::now();
    // The watcher posts its notice to this thread; a bare poll of the call could sleep past it.
    QDBusPendingCallWatcher watcher(client.asyncCall(call));
    bool answered = false;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, [&answered] { answered = true; });
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

void BM_MediaKey(benchmark::State& state)
{
    // The playback module as an activation leaves it: the player component with its controls on
    // the bus, and the worker that takes the keys to it.
    ViewModel::ActivePageModel page;
    ViewModel::FrameNavigatorViewModel frame;
    ViewModel::Modules::Session::SessionControllerModule session;
    ViewModel::Modules::Request::RequestControllerModule request;
    ViewModel::NavigationControllerModule navigation;
    ViewModel::Modules::Controller::ControllersOperationModule controllers;
    Platform::PlayerKeeper::Instance().setSettings({QByteArrayLiteral("fakesink sync=true")});
    PlaybackControllerModule module;
    module.ActivateModule(page, session, request, controllers, frame, navigation);
    if (module.Player()->Smtc().busName().isEmpty()) {
        state.SkipWithError("no bus");
        return;
    }
    int pressed = 0;
    QObject::connect(
        module.Player(),
        qOverload<MediaControls::Button, std::shared_ptr<CustomSmtcInfo>>(&PlayerComponent::OnSmtcButtonPressed),
        [&pressed] { ++pressed; });
    QObject bare;
    new BarePlayerAdaptor(&bare);
    QDBusConnection::sessionBus().registerObject(BarePath, &bare);
    QDBusConnection::sessionBus().registerService(BareService);

    QDBusConnection client = clientConnection();

    double bestOurs = 1e9;
    double bestBare = 1e9;
    const QDBusMessage oursCall = playPause(MediaControls::ServiceName, MediaControls::ObjectPath);
    const QDBusMessage bareCall = playPause(BareService, BarePath);
    for (auto _ : state) {
        pressed = 0;
        // Call by call in turn, so that the load of the machine falls on both alike.
        double ours = 0;
        double bare = 0;
        for (int i = 0; i < kCalls; ++i) {
            ours += secondsOfCall(client, oursCall);
            bare += secondsOfCall(client, bareCall);
        }
        if (pressed != kCalls) {
            state.SkipWithError("a press did not reach the player");
            break;
        }
        bestOurs = std::min(bestOurs, ours / kCalls);
        bestBare = std::min(bestBare, bare / kCalls);
        state.SetIterationTime(ours);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("bench-client"));
    QDBusConnection::sessionBus().unregisterService(BareService);
    QDBusConnection::sessionBus().unregisterObject(BarePath);
    state.counters["ours_us"] = bestOurs * 1e6;
    state.counters["bare_us"] = bestBare * 1e6;
    Bench::reportRatio("media_key", bestBare / bestOurs, 0.8);
}

std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> station(int song)
{
    auto view = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntity>();
    view->data = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntityData>();
    view->data->stream = std::make_shared<Types::Radio::BroadcastRadioStream>();
    view->data->stream->streamUID = QStringLiteral("bench-station");
    view->data->currentlyPlaying->artist = QStringLiteral("Bench Artist");
    view->data->currentlyPlaying->title = QStringLiteral("Song %1").arg(song);
    view->isNextEnabled = true;
    return view;
}

void waitForChanges(const Tests::MprisListener& listener, qsizetype count)
{
    while (listener.changes.size() < count)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_MetadataUpdate(benchmark::State& state)
{
    Common::LocalSettings::SetDeviceFamily(Common::DeviceFamily::DESKTOP);
    MediaControls controls;
    if (!controls.registerOnBus()) {
        state.SkipWithError("no bus");
        return;
    }
    QTemporaryDir cache;
    SmtcCoverCache covers(cache.path(), Platform::HttpClient());
    Platform::Event<const CustomSmtcWorker::ReplaceEvents&> replaceEvents;
    const auto info = std::make_shared<CustomSmtcInfo>();
    CustomSmtcWorker worker(controls, info, &replaceEvents, covers, nullptr);
    Tests::MprisListener listener(g_bus->address(), MediaControls::ServiceName);

    double bestOurs = 1e9;
    double bestBare = 1e9;
    int song = 0;
    info->FillCustomRadioSMTC(station(++song));
    auto first = worker.UpdateSMTC(info, MediaControls::PlaybackStatus::Playing);
    waitForChanges(listener, 1);
    // The same map as an update's, its title changed each time as ours is.
    QVariantMap metadata = controls.metadata();
    for (auto _ : state) {
        // Update by update in turn, so that the load of the machine falls on both alike.
        double ours = 0;
        double bare = 0;
        for (int i = 0; i < kCalls; ++i) {
            listener.changes.clear();
            auto start = SteadyClock::now();
            info->FillCustomRadioSMTC(station(++song));
            auto update = worker.UpdateSMTC(info, MediaControls::PlaybackStatus::Playing);
            waitForChanges(listener, 1);
            ours += std::chrono::duration<double>(SteadyClock::now() - start).count();

            start = SteadyClock::now();
            metadata.insert(QStringLiteral("xesam:title"), QStringLiteral("Song %1").arg(++song));
            QDBusMessage signal = QDBusMessage::createSignal(MediaControls::ObjectPath,
                                                             QStringLiteral("org.freedesktop.DBus.Properties"),
                                                             QStringLiteral("PropertiesChanged"));
            signal << QStringLiteral("org.mpris.MediaPlayer2.Player")
                   << QVariantMap{{QStringLiteral("Metadata"), metadata}} << QStringList();
            QDBusConnection::sessionBus().send(signal);
            waitForChanges(listener, 2);
            bare += std::chrono::duration<double>(SteadyClock::now() - start).count();
        }
        bestOurs = std::min(bestOurs, ours / kCalls);
        bestBare = std::min(bestBare, bare / kCalls);
        state.SetIterationTime(ours);
    }
    state.counters["ours_us"] = bestOurs * 1e6;
    state.counters["bare_us"] = bestBare * 1e6;
    Bench::reportRatio("metadata_update", bestBare / bestOurs, 0.8);
}

} // namespace

BENCHMARK(BM_MediaKey)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetadataUpdate)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Its own entry: the private bus comes up before anything reaches the session bus.
int main(int argc, char** argv)
{
    Corvane::Tests::useTemporaryHome();
    QCoreApplication app(argc, argv);
    const Corvane::Platform::ProcessLifetime lifetime;
    Corvane::Tests::SessionBus bus;
    if (!bus.start())
        return 1;
    g_bus = &bus;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    Corvane::Bench::printFigures();
    benchmark::Shutdown();
    return 0;
}

#include "bench_media_controls.moc"
