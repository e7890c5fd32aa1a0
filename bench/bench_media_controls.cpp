// The desktop's media controls on a private session bus, against bare QtDBus in the same run:
// - media_key: a PlayPause call from another connection until its reply, which the bus sends
//   once the worker's button handler has handed the press to the player (a recording player:
//   the player component is not part of this build), against the same call to a bare adaptor
//   with an empty slot.
// - metadata_update: UpdateSMTC of a station with a new song until a client receives the
//   PropertiesChanged, against a bare signal of the same map sent by hand.
// ratio = bare / ours, per call, best of the runs.
#include "bench/BenchFigures.h"
#include "common/settings/LocalSettings.h"
#include "platform/app/ProcessLifetime.h"
#include "platform/media/MediaControls.h"
#include "tests/helpers/RecordingSmtcPlaybackTarget.h"
#include "tests/support/MprisListener.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TemporaryHome.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/modules/playback/CustomSmtcWorker.h"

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

// Seconds per PlayPause call to service/path, each awaited before the next.
double secondsPerCall(QDBusConnection& client, const QString& service, const QString& path)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.mpris.MediaPlayer2.Player"),
                                                             QStringLiteral("PlayPause"));
    const auto start = SteadyClock::now();
    for (int i = 0; i < kCalls; ++i) {
        // The watcher posts its notice to this thread; a bare poll of the call could sleep past it.
        QDBusPendingCallWatcher watcher(client.asyncCall(call));
        bool answered = false;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, [&answered] { answered = true; });
        while (!answered)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return std::chrono::duration<double>(SteadyClock::now() - start).count() / kCalls;
}

void BM_MediaKey(benchmark::State& state)
{
    MediaControls controls;
    if (!controls.registerOnBus()) {
        state.SkipWithError("no bus");
        return;
    }
    QObject bare;
    new BarePlayerAdaptor(&bare);
    QDBusConnection::sessionBus().registerObject(BarePath, &bare);
    QDBusConnection::sessionBus().registerService(BareService);

    QTemporaryDir cache;
    SmtcCoverCache covers(cache.path(), Platform::HttpClient());
    Platform::Event<const CustomSmtcWorker::ReplaceEvents&> replaceEvents;
    Tests::RecordingSmtcPlaybackTarget player;
    CustomSmtcWorker worker(controls, std::make_shared<CustomSmtcInfo>(), &replaceEvents, covers, &player);
    QDBusConnection client = clientConnection();

    double bestOurs = 1e9;
    double bestBare = 1e9;
    for (auto _ : state) {
        player.pressed.clear();
        const double ours = secondsPerCall(client, MediaControls::ServiceName, MediaControls::ObjectPath);
        if (player.pressed.size() != kCalls) {
            state.SkipWithError("a press did not reach the player");
            break;
        }
        const double bareCall = secondsPerCall(client, BareService, BarePath);
        bestOurs = std::min(bestOurs, ours);
        bestBare = std::min(bestBare, bareCall);
        state.SetIterationTime(ours * kCalls);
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
    for (auto _ : state) {
        listener.changes.clear();
        auto start = SteadyClock::now();
        for (int i = 0; i < kCalls; ++i) {
            info->FillCustomRadioSMTC(station(++song));
            auto update = worker.UpdateSMTC(info, MediaControls::PlaybackStatus::Playing);
            waitForChanges(listener, i + 1);
        }
        const double ours = std::chrono::duration<double>(SteadyClock::now() - start).count() / kCalls;

        // The same map as the last update's, its title changed each time as ours was.
        QVariantMap metadata = controls.metadata();
        listener.changes.clear();
        start = SteadyClock::now();
        for (int i = 0; i < kCalls; ++i) {
            metadata.insert(QStringLiteral("xesam:title"), QStringLiteral("Song %1").arg(++song));
            QDBusMessage signal = QDBusMessage::createSignal(MediaControls::ObjectPath,
                                                             QStringLiteral("org.freedesktop.DBus.Properties"),
                                                             QStringLiteral("PropertiesChanged"));
            signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << QVariantMap{{QStringLiteral("Metadata"), metadata}}
                   << QStringList();
            QDBusConnection::sessionBus().send(signal);
            waitForChanges(listener, i + 1);
        }
        const double bare = std::chrono::duration<double>(SteadyClock::now() - start).count() / kCalls;
        bestOurs = std::min(bestOurs, ours);
        bestBare = std::min(bestBare, bare);
        state.SetIterationTime(ours * kCalls);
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
