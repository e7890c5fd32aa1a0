// The song cutter's two actions on a 30-minute ring of real 128 kbit/s MP3 audio (16000-byte
// blocks written by the ring recorder): a realignment event to the finished, tagged file of a
// 5-minute song on disk, cover fetched from a loopback server; and the action at a reported
// song boundary, excerpt to silence search to the two cut reports to the loopback catalogue
// server over HTTPS.
#include "api/requests/Connector.h"
#include "common/ControllerStates.h"
#include "common/tags/ID3Helper.h"
#include "controller/streaming/StreamInfoBox.h"
#include "controller/streaming/StreamObjects.h"
#include "controller/streaming/StreamRingRecorder.h"
#include "controller/streaming/StreamXmppWorker.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TrackEvents.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/HttpTestServer.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

using namespace Corvane;
using Controller::Streaming::StreamInfoBox;
using Controller::Streaming::StreamObjects;
using Controller::Streaming::StreamRingRecorder;
using Controller::Streaming::StreamXmppWorker;
using Types::Xmpp::XmppPosition;

namespace {

// Two benchmarks share one Setup, which starts two loopback servers, fills a recorder ring with a
// repeated piece of MP3 and notes the byte positions of its pauses. Each round builds track events
// at such positions, hands them to the worker, checks that an action is due, waits for it and
// reports the elapsed time through SetIterationTime. The first benchmark also waits for the
// worker's file-created callback, which hands over the path through a mutex and a semaphore. A
// failed Setup leaves its reason in error, which both benchmarks must test before touching the
// worker.
constexpr qint32 kMetaInt = 16000;
// One block of kMetaInt bytes is exactly one second at this rate; multiplying seconds by kByteRate
// gives ring positions.
constexpr qint64 kByteRate = 16000;
constexpr double kSongSeconds = 298.0;
constexpr double kPauseSeconds = 2.0;
// lame without an info frame starts its audio after its encoder delay (1105 samples).
constexpr qint64 kEncoderDelayBytes = 1105 * kByteRate / 44100;
const QString kStream = QStringLiteral("bench-stream");

using Clock = std::chrono::steady_clock;

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Takes a copy because sorting would destroy the run order that first_ms reads through front().
// For an even count it returns the upper middle value: 1, 2, 3, 4 gives 3.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const Tests::TrackEvents events{kStream};

std::shared_ptr<XmppPosition> position(qint64 bytecount) { return Tests::TrackEvents::position(bytecount); }

// Everything the two actions need, made once: the servers, a full ring and its cutter.
struct Setup {
    // Declared first and therefore destroyed last, after the ring, box and worker whose song
    // folder lies inside it.
    QTemporaryDir folder;
    Tests::FakeCatalogueServer catalogue;
    Tests::HttpTestServer covers;
    std::shared_ptr<StreamInfoBox> box;
    std::shared_ptr<StreamRingRecorder> ring;
    std::shared_ptr<StreamXmppWorker> worker;
    // Ring positions where a pause starts; consecutive ones are one 5-minute song apart.
    std::vector<qint64> pauses;
    QSemaphore created;
    std::mutex createdMutex;
    QString createdPath;
    // Empty after a complete setup. Otherwise the constructor returned early, and box, ring and
    // worker may still be null.
    QString error;

    Setup()
    {
        if (!catalogue.start()) {
            error = QStringLiteral("no catalogue server");
            return;
        }
        Tests::useCatalogue({&catalogue}, 10000);
        // The probe answers yes at once, without looking at the machine's real connection.
        Api::Requests::Connector::SetInternetProbe([] { return true; });
        Tests::HttpTestRoute ok;
        ok.body = Tests::FakeCatalogueServer::fixture(QStringLiteral("report.json"));
        catalogue.setFallback(ok);
        Tests::HttpTestRoute cover;
        // The explicit length 11 is needed because the literal contains zero bytes; without it the
        // array would end after the first four bytes. The whole body is 11 + 30000 + 2 = 30013
        // bytes.
        cover.body = QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + QByteArray(30000, '\x5A') + "\xFF\xD9";
        cover.headers = {{"Content-Type", "image/jpeg"}};
        if (!covers.start()) {
            error = QStringLiteral("no cover server");
            return;
        }
        covers.setPathRoute(QStringLiteral("/cover.jpg"), cover);

        const QString mp3 = Tests::AudioFixtures::makeSongsWithPauses(folder.path(), {kSongSeconds}, kPauseSeconds);
        if (mp3.isEmpty()) {
            error = QStringLiteral("sox or lame missing");
            return;
        }
        // 300 seconds at 16000 bytes give 4,800,000 bytes, which is 300 whole blocks, so the
        // repeats keep the pauses evenly spaced.
        const qint64 loopLength = qint64(kSongSeconds + kPauseSeconds) * kByteRate;
        // left() cuts off whatever follows the 300 seconds but cannot lengthen a short file, hence
        // the size check below.
        const QByteArray loop = Tests::AudioFixtures::readFile(mp3).left(loopLength);
        QFile::remove(mp3);
        if (loop.size() != loopLength) {
            error = QStringLiteral("the MP3 is too short");
            return;
        }

        const QString songs = QDir(folder.path()).filePath(QStringLiteral("songs"));
        QDir().mkpath(songs);
        box = std::make_shared<StreamInfoBox>(
            QStringLiteral("bench-session"), catalogue.host(), kStream,
            QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral(".mp3"), kMetaInt, 128000, 30,
            QStringLiteral("Bench Radio"), QString(),
            Controller::Streaming::StreamRingParameters::DefaultContinueRecordingSeconds, songs);
        ring = StreamRingRecorder::create(box, std::make_shared<StreamObjects>(), std::make_shared<std::mutex>());
        QCoro::waitFor(ring->SwitchRecordingType(Common::ShadowRecorderState::IDLINGRECORDING));
        const qint64 ringLength = box->RingParameters().RingLengthInByteCount();
        QByteArray block(kMetaInt, Qt::Uninitialized);
        for (qint64 at = 0; at < ringLength; at += kMetaInt) {
            // The modulo restarts the song when the loop is used up: block 300 begins at loop byte
            // 0 again. This inner loop overwrites the whole block, which starts uninitialized.
            for (qint64 i = 0; i < kMetaInt; ++i)
                block[i] = loop.at((at + i) % loopLength);
            ring->RecordBytes(block);
        }
        // The first pause starts at 298 * 16000 + 400 = 4,768,400, the next at 9,568,400. A pause
        // counts only if three more seconds fit behind it, so the positions used later, up to one
        // second in, stay inside the ring. A ring of 28,800,000 bytes would give five pauses.
        for (qint64 start = qint64(kSongSeconds * kByteRate) + kEncoderDelayBytes; start + 3 * kByteRate < ringLength;
             start += loopLength)
            pauses.push_back(start);
        worker = StreamXmppWorker::create(box, ring, nullptr, Common::TagsHelper::ID3Helper());
        // The path is stored under the lock before the semaphore is released, so a waiter that
        // gets the permit finds the path of the finished file.
        worker->OnSongFileCreated.add([this](QString path) {
            {
                std::lock_guard lock(createdMutex);
                createdPath = path;
            }
            created.release();
        });
    }

    ~Setup()
    {
        // The ring is null when the constructor gave up early.
        if (ring)
            QCoro::waitFor(ring->StopRingRecorder());
    }
};

Setup* g_setup = nullptr;

// Made on first use, under the benchmarks' event loop; gone with the application, before the
// statics, so the ring is stopped while the loop still exists.
Setup& setup()
{
    if (!g_setup) {
        g_setup = new Setup;
        // The routine runs while the application object is being destroyed. It has to be a lambda
        // without captures, since qAddPostRoutine takes a plain function pointer, and so it
        // reaches the setup through the global.
        qAddPostRoutine([] {
            delete g_setup;
            g_setup = nullptr;
        });
    }
    return *g_setup;
}

void BM_RealignmentToTaggedSong(benchmark::State& state)
{
    Setup& s = setup();
    // A song needs a pause at each end. The test also keeps the modulo by size() - 1 below from
    // dividing by zero.
    if (!s.error.isEmpty() || s.pauses.size() < 2) {
        state.SkipWithError(s.error.isEmpty() ? "no song in the ring" : qPrintable(s.error));
        return;
    }
    std::vector<double> runs;
    // Until the action returns: the song copied out of the ring; tagging and naming follow on the pool.
    std::vector<double> copies;
    qint64 bytes = 0;
    int run = 0;
    for (auto _ : state) {
        // A 5-minute song from one pause to the next, a different one each time.
        const size_t first = size_t(run) % (s.pauses.size() - 1);
        // Both positions lie one second into a two-second pause, for example 4,784,400 and
        // 9,584,400, exactly 4,800,000 bytes apart. The run number gives each event its own id and
        // title.
        auto event = events.realignment(QStringLiteral("song-%1").arg(run), position(s.pauses[first] + kByteRate),
                                        position(s.pauses[first + 1] + kByteRate), QStringLiteral("Bench Artist"),
                                        QStringLiteral("Song %1").arg(run), QStringLiteral("Bench Album"),
                                        s.covers.url(QStringLiteral("/cover.jpg")));
        ++run;

        const auto begin = Clock::now();
        s.worker->XmppManager_OnMessageStreamReceived({event});
        // The action is started only after this check has reported it due; otherwise the benchmark
        // ends with an error instead of timing nothing.
        if (!s.worker->CheckForRealignmentActions()) {
            state.SkipWithError("the realignment is not due");
            return;
        }
        QCoro::waitFor(s.worker->MakeRealignmentAction());
        copies.push_back(secondsOf(Clock::now() - begin));
        // Blocks for up to 30 seconds without running the event loop. Each run takes one permit
        // for its one file; a leftover permit would let the next run pass before its own file
        // exists.
        if (!s.created.tryAcquire(1, 30000)) {
            state.SkipWithError("no song file");
            return;
        }
        const double seconds = secondsOf(Clock::now() - begin);
        state.SetIterationTime(seconds);
        runs.push_back(seconds);
        QString path;
        {
            std::lock_guard lock(s.createdMutex);
            path = s.createdPath;
        }
        // Size lookup and removal come after the time was taken, so they do not count, and the
        // songs do not pile up on disk.
        bytes += QFileInfo(path).size();
        QFile::remove(path);
    }
    state.counters["median_ms_per_song"] = median(runs) * 1000;
    state.counters["first_ms"] = runs.empty() ? 0 : runs.front() * 1000;
    state.counters["max_ms"] = runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end()) * 1000;
    state.counters["goal_ms"] = 50;
    state.counters["copy_median_ms"] = median(copies) * 1000;
    state.counters["song_MB"] = runs.empty() ? 0 : double(bytes) / double(runs.size()) / 1e6;
}

void BM_EndBeginActionPerBoundary(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.error.isEmpty() || s.pauses.empty()) {
        state.SkipWithError(s.error.isEmpty() ? "no pause in the ring" : qPrintable(s.error));
        return;
    }
    std::vector<double> runs;
    int reports = 0;
    int run = 0;
    for (auto _ : state) {
        // Half a second into the pause: 4,768,400 + 8000 = 4,776,400 for the first one.
        const qint64 end = s.pauses[size_t(run) % s.pauses.size()] + kByteRate / 2;
        const QString ended = QStringLiteral("ending-%1").arg(run);
        // The opening shares its id with the ending and lies 200 seconds earlier, at 1,576,400 for
        // the first pause. The clamp keeps the position from going negative.
        auto opening = events.begin(ended, 1, std::max<qint64>(0, end - 200 * kByteRate));
        auto ending = events.end(ended, 2, end);
        auto next = events.begin(QStringLiteral("next-%1").arg(run), 2, end);
        ++run;
        s.worker->XmppManager_OnMessageStreamReceived({opening});
        // Cleared after the opening event and before the clock starts, so the count below covers
        // this boundary's requests only.
        s.catalogue.clearRequests();

        const auto begin = Clock::now();
        // The end of one song and the start of the next are delivered in one call and carry the
        // same byte position.
        s.worker->XmppManager_OnMessageStreamReceived({ending, next});
        if (!s.worker->CheckForEndBeginActions()) {
            state.SkipWithError("the boundary is not due");
            return;
        }
        QCoro::waitFor(s.worker->MakeEndBeginAction());
        const double seconds = secondsOf(Clock::now() - begin);
        state.SetIterationTime(seconds);
        runs.push_back(seconds);
        reports += int(s.catalogue.requests().size());
        // Resets the worker outside the measured time, before the next round feeds it a new
        // opening.
        s.worker->SetXmppWorkerToZeroState();
    }
    state.counters["median_ms_per_boundary"] = median(runs) * 1000;
    // The first one loads the media plugins and opens the connection to the server.
    state.counters["first_ms"] = runs.empty() ? 0 : runs.front() * 1000;
    state.counters["max_ms"] = runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end()) * 1000;
    state.counters["reports_per_boundary"] = runs.empty() ? 0 : double(reports) / double(runs.size());
}

} // namespace

// Manual time leaves event building and file removal out of the result. The fixed count of 25
// makes the median the 13th value in sorted order.
BENCHMARK(BM_RealignmentToTaggedSong)->UseManualTime()->Iterations(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndBeginActionPerBoundary)->UseManualTime()->Iterations(25)->Unit(benchmark::kMillisecond);
