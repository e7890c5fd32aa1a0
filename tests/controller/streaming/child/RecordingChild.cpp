// "record ADDRESS": records the station at ADDRESS continuously and prints, every 100 ms, how
// many audio bytes the recording has received ("received N"), until it is killed.
// "clean": the temporary-file cleaning of the app's next start.
// HOME and the XDG folders come from the parent test.

#include "api/events/XmppManager.h"
#include "common/files/FolderWorker.h"
#include "controller/stream/StreamController.h"
#include "controller/streaming/RecorderModule.h"
#include "platform/app/ProcessLifetime.h"
#include "platform/async/FireAndForget.h"
#include "tests/controller/stream/RecordingReports.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <memory>

using Corvane::Common::ShadowRecorderState;
using Corvane::Controller::Stream::StreamController;
using Corvane::Controller::Streaming::StreamRingParameters;

namespace {

// Builds just the nested objects record needs to start a recording: entity, data and stream are
// separate shared objects, so each must exist before the next one is filled. The name given here
// is the one the parent test later looks for in the file names.
std::shared_ptr<Corvane::Types::Radio::BroadcastRadioSingleStationEntity> childStation()
{
    auto entity = std::make_shared<Corvane::Types::Radio::BroadcastRadioSingleStationEntity>();
    entity->data = std::make_shared<Corvane::Types::Radio::BroadcastRadioSingleStationEntityData>();
    entity->data->stream = std::make_shared<Corvane::Types::Radio::BroadcastRadioStream>();
    entity->data->stream->streamUID = QStringLiteral("stream-uid");
    entity->data->stream->name = QStringLiteral("Test Radio");
    entity->data->stream->streamDisplayType = QStringLiteral("MP3");
    return entity;
}

// The position counts all bytes put into the ring since it began, not the offset in the ring file,
// so it keeps growing after a wrap. It is read inside WithRing, under the lock that guards the
// ring. Needs a recorder.
qint64 heldUpTo(StreamController& controller)
{
    return controller.Recorder()->RingRecorder()->WithRing(
        [](QFile*, const StreamRingParameters& ring) { return ring.CurrentMaxPosition(); });
}

// The controller is taken by value, so the coroutine's frame keeps it alive across each
// suspension. The ticker is a plain pointer and has to outlive the coroutine.
QCoro::Task<> record(std::shared_ptr<StreamController> controller, QTimer* ticker)
{
    // Awaited on its own: GCC 12 mishandles co_await inside || .
    const bool started = co_await controller->StartController(
        QStringLiteral("session"), QStringLiteral("server.example"), childStation(), false, nullptr);
    // A start can succeed and still give no recorder, when the recording is refused, so both are
    // checked before Recorder() is used below.
    if (!started || !controller->Recorder()) {
        const auto reader = controller->Reader();
        std::printf("not recording: %s, type %d, state %d, %s\n",
                    reader ? qPrintable(Corvane::Controller::Stream::streamFailureText(reader->Failure()))
                           : "no reader",
                    reader ? int(reader->StreamType()) : -1, int(controller->Status()),
                    qPrintable(controller->RecordingRefusal()));
        // Standard output is a pipe to the parent and therefore buffered: without the flush the
        // parent would not see the text in time.
        std::fflush(stdout);
        QCoreApplication::exit(3);
        co_return;
    }
    // What the ring took before the continuous recording is subtracted: with 32000 at the start
    // and 112000 now, "received 80000" is printed.
    const qint64 start = heldUpTo(*controller);
    co_await controller->Recorder()->ManageRecording(ShadowRecorderState::CONTINUERECORDING_WAIT);
    QObject::connect(ticker, &QTimer::timeout, [controller, start] {
        std::printf("received %lld\n", static_cast<long long>(heldUpTo(*controller) - start));
        std::fflush(stdout);
    });
    ticker->start(100);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Corvane::Platform::ProcessLifetime lifetime;
    // Set before either mode asks for a folder, so that "clean" looks where "record" wrote.
    QStandardPaths::setTestModeEnabled(true);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == QLatin1String("clean"))
        return Corvane::Common::FolderWorker().CleanTemporaryFiles() ? 0 : 1;
    // value(1) gives an empty string when the argument is absent, while at(2) below needs three
    // arguments. Exit code 2 is a wrong call, 3 a recording that did not start.
    if (arguments.value(1) != QLatin1String("record") || arguments.size() < 3)
        return 2;

    auto reports = std::make_shared<Corvane::Tests::RecordingReports>();
    reports->setMirrors({arguments.at(2)});
    // Recorded like the app records: the cutter listens on the app's XMPP channel.
    StreamController::Options options;
    options.trackEvents = &Corvane::Api::Events::XmppManager::Instance();
    auto controller = std::make_shared<StreamController>(reports, options);
    QTimer ticker;
    // Started from the event loop, because QCoreApplication::exit has no effect before exec()
    // runs. The ticker may be captured by reference as it lives in main until exec() returns.
    QTimer::singleShot(0, [controller, &ticker] {
        Corvane::Platform::fireAndForget(record(controller, &ticker), QStringLiteral("recording child"));
    });
    return app.exec();
}
