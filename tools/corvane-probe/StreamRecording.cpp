/*
 * Records one stream through the app's stream controller and turns the outcome into an exit code.
 * recordStream prepares the folder, looks at the stream once for its type and name, then builds a
 * Recording and runs the event loop. Recording::run starts the controller and the recorder; the
 * time limit, a signal, a write failure, a lost stream or a refused XMPP login then lead to
 * stop(), whose finish() closes the controller, lists the files and leaves the loop. File paths
 * from engine callbacks are gathered under closedMutex.
 */
#include "StreamRecording.h"

#include "IcyProbe.h"
#include "ProbeReports.h"
#include "XmppStatusReport.h"

#include "api/events/XmppManager.h"
#include "common/files/TemporaryRecording.h"
#include "common/shoutcast/IcyAnalyzer.h"
#include "controller/stream/StreamController.h"
#include "controller/streaming/RecorderModule.h"
#include "controller/streaming/StreamRingRecorder.h"
#include "controller/streaming/StreamXmppWorker.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <mutex>

#include <sys/socket.h>
#include <unistd.h>

using Corvane::Api::Events::XmppManager;
using Corvane::Controller::Stream::StreamController;
using Corvane::Controller::Streaming::StreamRingParameters;
using Corvane::Controller::Streaming::StreamXmppWorker;

namespace {

// The signal handler writes to index 1 and the event loop's notifier reads index 0. Global,
// because a plain signal handler is given no pointer to its data.
int g_signalPipe[2] = {-1, -1};

// Only write(2) here: the event loop reads the pipe and stops the recording.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// The socket pair is made before the handlers are set, so that onSignal cannot write to descriptor
// -1.
bool installSignalPipe()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Lets many blocking calls that the signal interrupts resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

Corvane::Platform::XmppClientSettings xmppConnection(const RecordOptions& options)
{
    Corvane::Platform::XmppClientSettings settings;
    if (!options.xmppHost.isEmpty()) {
        // Splits at the last colon: "chat:5223" gives the address "chat" and port 5223. Without a
        // colon the whole text is the address and the port keeps its default; an empty xmppHost
        // leaves both defaults alone.
        const qsizetype colon = options.xmppHost.lastIndexOf(QLatin1Char(':'));
        settings.serverAddress = colon < 0 ? options.xmppHost : options.xmppHost.left(colon);
        if (colon >= 0)
            settings.port = quint16(options.xmppHost.mid(colon + 1).toUShort());
    }
    return settings;
}

// One recording from connection to exit code. start stays -1 until the recorder is there, which
// divides the two ways to end: fail() before that point, stop() after it.
class Recording {
public:
    Recording(const RecordOptions& options, QString stationName, QString displayType)
        : options(options), stationName(std::move(stationName)), displayType(std::move(displayType))
    {
        StreamController::Options controllerOptions;
        // Overridden just when a length was given, so that 0 keeps the default of the controller's
        // own options.
        if (options.hourSeconds > 0)
            controllerOptions.continueRecordingSeconds = options.hourSeconds;
        controllerOptions.recordingFolder = QDir(options.outFolder).absolutePath();
        // The manager is made before the controller, whose options carry a plain pointer to it;
        // ownership stays in trackEvents.
        if (options.cut) {
            trackEvents = std::make_unique<XmppManager>(xmppConnection(options));
            controllerOptions.trackEvents = trackEvents.get();
            // ticker is passed as the context because it is a QObject living on the main thread:
            // the refusal is queued there, where stop() may touch the timer and the flags.
            xmppStatus = std::make_unique<XmppStatusReport>(*trackEvents, options.xmppJid, &ticker, [this] {
                xmppRefused = true;
                stop();
            });
        }
        controller = std::make_shared<StreamController>(std::make_shared<ProbeReports>(options.address),
                                                        controllerOptions);
        // Moved over with runOnUi before anything is changed, since streamLost stops the timer and
        // a QTimer may be stopped just from its own thread.
        lostSubscription = controller->OnStreamLost.subscribe([this](Corvane::Controller::Stream::StreamFailure why) {
            Corvane::Platform::runOnUi([this, why] { streamLost(why); });
        });
    }

    QCoro::Task<> run()
    {
        const bool started = co_await controller->StartController(QStringLiteral("probe"), QString(), station(), false,
                                                                  nullptr);
        // Fetched before started is checked: a reader that exists can name the connection failure,
        // while a null one means the controller did not get that far.
        const auto reader = controller->Reader();
        if (!started) {
            fail(reader ? QStringLiteral("the connection failed: ")
                         + Corvane::Controller::Stream::streamFailureText(reader->Failure())
                        : QStringLiteral("the controller did not start"));
            co_return;
        }
        if (!controller->Recorder()) {
            const QString refusal = controller->RecordingRefusal();
            fail(refusal.isEmpty() ? QStringLiteral("the stream is neither MP3 nor AAC: nothing to record")
                                   : QStringLiteral("recording refused: ") + refusal);
            co_return;
        }
        const auto ring = controller->Recorder()->RingRecorder();
        // Subscribed before ManageRecording, so that a file closed early is not missed. The lock
        // lets the handler run on another thread than finish(), which reads the list.
        closedSubscription = ring->OnContinuousFileClosed.subscribe([this](const QString& path) {
            std::lock_guard lock(closedMutex);
            closedFiles.append(path);
        });
        // Raised where the write failed; told and acted on here.
        failedSubscription = ring->OnRecordingFailed.subscribe([this](const QString& why) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [this, why] { recordingFailed(why); }, Qt::QueuedConnection);
        });
        // The ring position from which a cut recording counts its bytes: with 48000 here and
        // 208000 later, the progress line shows 160000. A value of 0 or more also tells stop()
        // that there is a recording to finish.
        start = heldUpTo();
        if (options.cut) {
            const auto worker = std::dynamic_pointer_cast<StreamXmppWorker>(controller->Recorder()->XmppWorker());
            // Subscribed before the connection to the XMPP server is made, so that the first song
            // cut is already printed and listed. The ring's file event above appends to the same
            // list.
            songSubscription = worker->OnSongFileCreated.subscribe([this](const QString& path) {
                QTextStream(stdout) << "song: " << path << Qt::endl;
                std::lock_guard lock(closedMutex);
                closedFiles.append(path);
            });
            trackEvents->ConnectToXMPPServer(options.xmppJid, options.xmppPassword);
        }
        co_await controller->Recorder()->ManageRecording(
            options.cut ? Corvane::Common::ShadowRecorderState::RECORDANDCUT_WAIT
                        : Corvane::Common::ShadowRecorderState::CONTINUERECORDING_WAIT);
        // An event raised before the subscription would have been missed, so the stored failure is
        // asked for as well. The failed flag keeps one failure from being told twice.
        if (const QString why = ring->Failure(); !why.isEmpty())
            recordingFailed(why);
        QObject::connect(&ticker, &QTimer::timeout, [this] { printProgress(); });
        ticker.start(1000);
        // The time runs from here, after the recorder was started, so a slow connection does not
        // shorten the recording.
        if (options.seconds > 0)
            QTimer::singleShot(options.seconds * 1000, [this] { stop(); });
        // A stop that came while start was still -1 was merely noted in stopWanted; it is carried
        // out now.
        if (stopWanted)
            stop();
    }

    // Can be called repeatedly. Before start is set it leaves a note for the end of run(); after
    // that the first call begins finish() and later ones return at the check of stopping, so a
    // signal and the time limit together still stop the controller once.
    void stop()
    {
        stopWanted = true;
        if (stopping || start < 0)
            return;
        stopping = true;
        ticker.stop();
        Corvane::Platform::fireAndForget(finish(), QStringLiteral("probe recording stop"));
    }

private:
    // A station with just the fields the probe knows. The nested data and stream objects are
    // pointers and have to be made before their fields are set. The address is not among them: the
    // controller gets it from ProbeReports as the one mirror.
    std::shared_ptr<Corvane::Types::Radio::BroadcastRadioSingleStationEntity> station() const
    {
        auto entity = std::make_shared<Corvane::Types::Radio::BroadcastRadioSingleStationEntity>();
        entity->data = std::make_shared<Corvane::Types::Radio::BroadcastRadioSingleStationEntityData>();
        entity->data->stream = std::make_shared<Corvane::Types::Radio::BroadcastRadioStream>();
        entity->data->stream->streamUID = QStringLiteral("probe");
        entity->data->stream->name = stationName;
        entity->data->stream->streamDisplayType = displayType;
        return entity;
    }

    // Reads the position inside WithRing's callback and hands it out by value, so no reference to
    // the ring's parameters is kept after the call.
    qint64 heldUpTo() const
    {
        return controller->Recorder()->RingRecorder()->WithRing(
            [](QFile*, const StreamRingParameters& ring) { return ring.CurrentMaxPosition(); });
    }

    // The file being written: the newest one still under its temporary name.
    QString currentFile() const
    {
        // QDir::Time puts the latest change first, so the first match is the answer. Without a
        // match the progress line shows empty quotes.
        const QFileInfoList files = QDir(options.outFolder).entryInfoList(QDir::Files, QDir::Time);
        for (const QFileInfo& file : files) {
            if (Corvane::Common::TemporaryRecording::isUnfinishedRecording(file.fileName()))
                return file.absoluteFilePath();
        }
        return QString();
    }

    // Continuous: the audio bytes that are in the files; cut: what the ring has taken.
    qint64 recordedBytes() const
    {
        return options.cut ? heldUpTo() - start : controller->Recorder()->RingRecorder()->ContinuousBytesWritten();
    }

    void printProgress()
    {
        // A null reader gives an empty title, so the line keeps its form.
        const auto reader = controller->Reader();
        QTextStream(stdout) << "recording: " << recordedBytes() << " bytes, title "
                            << quoted(terminalText(reader ? reader->CurrentTitle() : QString())) << ", file "
                            << quoted(currentFile()) << Qt::endl;
    }

    // What is on disk stays and is named; nothing more is recorded.
    void recordingFailed(const QString& why)
    {
        // Reached both from the queued event and from the check in run(); the first reason is the
        // one printed.
        if (failed)
            return;
        failed = true;
        QTextStream(stderr) << "corvane-probe: recording failed: " << why << Qt::endl;
        stop();
    }

    // The controller has closed the recording already; the stop lists what it finished.
    void streamLost(Corvane::Controller::Stream::StreamFailure why)
    {
        QTextStream(stderr) << "corvane-probe: the stream was lost: "
                            << Corvane::Controller::Stream::streamFailureText(why) << "\n";
        // Set before stop(), so that finish() returns 1 even when files were finished.
        lost = true;
        stop();
    }

    // For a run that has not begun to record: start is still -1, so stop() would leave a note and
    // return. The controller is closed directly instead, and the exit code is 1.
    void fail(const QString& why)
    {
        QTextStream(stderr) << "corvane-probe: " << why << "\n";
        Corvane::Platform::fireAndForget(stopAndExit(1), QStringLiteral("probe recording stop"));
    }

    QCoro::Task<> stopAndExit(int code)
    {
        co_await controller->StopControllerAsync();
        QCoreApplication::exit(code);
    }

    QCoro::Task<> finish()
    {
        // Awaited before the list is copied, so that a file closed during the stop is counted too.
        co_await controller->StopControllerAsync();
        if (trackEvents)
            trackEvents->DissconnectFromXMPPServer();
        QStringList files;
        {
            // The lock is held just for the copy, so a handler does not wait for the printing and
            // the file lookups below.
            std::lock_guard lock(closedMutex);
            files = closedFiles;
        }
        // A song cut again under its name replaced its file: it is one file.
        files.removeDuplicates();
        qint64 total = 0;
        QTextStream out(stdout);
        for (const QString& path : files) {
            out << "finished: " << path << "\n";
            // Taken from the files on disk, so the total can differ from the bytes the progress
            // line counted.
            total += QFileInfo(path).size();
        }
        out << "recorded " << total << " bytes in " << files.size() << (options.cut ? " song(s)" : " file(s)")
            << Qt::endl;
        // No song is no failure: the server may have sent no track event meanwhile.
        if (files.isEmpty() && !options.cut)
            QTextStream(stderr) << "corvane-probe: no recording was finished\n";
        // A failed write, a lost stream or a refused login gives 1 whatever was saved; an empty
        // list does so in continuous mode alone. Two finished files and a lost stream give 1, a
        // cut run without songs or errors gives 0.
        QCoreApplication::exit(failed || lost || xmppRefused || (files.isEmpty() && !options.cut) ? 1 : 0);
    }

    const RecordOptions options;
    const QString stationName;
    const QString displayType;
    // Outlives the manager, which runs no handler once it is gone.
    std::unique_ptr<XmppStatusReport> xmppStatus;
    bool xmppRefused = false;
    // Outlives the controller, whose song cutter listens to it.
    std::unique_ptr<XmppManager> trackEvents;
    std::shared_ptr<StreamController> controller;
    QTimer ticker;
    // Ring position when the recording began; negative means there is nothing yet for stop() to
    // finish.
    qint64 start = -1;
    bool stopWanted = false;
    bool stopping = false;
    bool failed = false;
    bool lost = false;
    std::mutex closedMutex;
    QStringList closedFiles;
    // The four subscriptions are declared last and so destroyed first, before the mutex, the list,
    // the timer and the controller that their handlers use. Keep new members above them.
    Corvane::Platform::EventSubscription closedSubscription;
    Corvane::Platform::EventSubscription failedSubscription;
    Corvane::Platform::EventSubscription songSubscription;
    Corvane::Platform::EventSubscription lostSubscription;
};

} // namespace

// Returns 2 for a folder that cannot be made and 1 when the first look at the stream or the signal
// setup fails; otherwise the code that finish() or stopAndExit() gave to the event loop.
int recordStream(const RecordOptions& options)
{
    QTextStream err(stderr);
    const QUrl url(options.address);
    if (options.outFolder.isEmpty() || !QDir().mkpath(options.outFolder)) {
        err << "corvane-probe: record needs --out with a folder that can be made\n";
        return 2;
    }
    // As the app does at its start: what an interrupted run left is finished or removed.
    QStringList finishedEarlier;
    // Done before this run writes anything, so that its own unfinished file is not among those
    // cleaned up. A failure here is reported but does not prevent the recording.
    if (!Corvane::Common::TemporaryRecording::cleanFolder(QDir(options.outFolder).absolutePath(), &finishedEarlier))
        err << "corvane-probe: not all that an earlier run left in " << options.outFolder << " could be finished\n";
    for (const QString& path : finishedEarlier)
        QTextStream(stdout) << "finished from an earlier run: " << path << Qt::endl;
    // A first look at the answer: the station's name and a clear message when nothing answers.
    const IcyCapture capture = captureIcyStream(url, 1, options.stallTimeoutMs);
    // One audio byte was asked for, so an empty error means that the header was accepted and that
    // audio does follow it.
    if (!capture.error.isEmpty()) {
        err << "corvane-probe: " << capture.error << "\n";
        return 1;
    }
    const Corvane::Common::IcyAnalyzer::IcyAnalyzer icy;
    const QString type = icy.GetIcyStreamType(capture.header);
    // A type such as audio/mpeg, audio/aac or audio/aacp passes; audio/ogg ends here, before the
    // controller is built.
    if (!type.contains(QLatin1String("mpeg"), Qt::CaseInsensitive)
        && !type.contains(QLatin1String("aac"), Qt::CaseInsensitive)) {
        err << "corvane-probe: the stream is neither MP3 nor AAC (" << quoted(type) << ")\n";
        return 1;
    }
    const QString icyName = icy.GetIcyStreamName(capture.header);
    // Falls back to the host from the address when the analyzer answers undefined_name.
    const QString name = icyName == QLatin1String("undefined_name") ? url.host() : icyName;
    const QString displayType = type.contains(QLatin1String("aac"), Qt::CaseInsensitive) ? QStringLiteral("AAC")
                                                                                         : QStringLiteral("MP3");
    // Installed this late so that Ctrl+C during the first look still ends the process at once;
    // from here on it asks for a stop that closes the files.
    if (!installSignalPipe()) {
        err << "corvane-probe: cannot handle signals\n";
        return 1;
    }
    // Lives on this stack frame while its coroutines run. finish() and stopAndExit() leave the
    // event loop as their last step, so neither still needs the object when exec() returns.
    Recording recording(options, name, displayType);
    QSocketNotifier signalNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, [&recording] {
        char byte = 0;
        // Without this read the socket would stay readable and the notifier would fire again and
        // again.
        [[maybe_unused]] const ssize_t read = ::read(g_signalPipe[0], &byte, 1);
        recording.stop();
    });
    // run() is started from inside the loop because QCoreApplication::exit has no effect before
    // exec(): an early failure would otherwise leave the loop running.
    QTimer::singleShot(
        0, [&recording] { Corvane::Platform::fireAndForget(recording.run(), QStringLiteral("probe recording")); });
    return QCoreApplication::exec();
}
