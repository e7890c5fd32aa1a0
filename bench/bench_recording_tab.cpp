// A full refresh of the recordings block over 2,000 tagged MP3 cut songs, until the page's
// list holds them all: listing, lengths, tags, entries and the row-by-row merge into an empty
// list; against reading the same files' tags and lengths with TagLib directly.
// recorded_refresh ratio = TagLib / ours, each the fastest pass of the run (the machine is
// shared).
#include "bench/BenchFigures.h"
#include "common/files/FolderWorker.h"
#include "platform/storage/Files.h"
#include "platform/tags/Id3File.h"
#include "tests/support/AudioFixtures.h"
#include "viewmodel/recordingtab/RecordedStreamsViewer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fileref.h>
#include <tag.h>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace Corvane;

// Both passes check their count against this number, so a change here needs no other edit.
constexpr int Files = 2000;

// The folders, made once: one encoded song, copied with a tag of its own for every file.
struct Folders {
    QTemporaryDir root;
    QString cut;
    QString continuous;

    Folders()
    {
        cut = root.filePath(QStringLiteral("cut"));
        continuous = root.filePath(QStringLiteral("continuous"));
        QDir().mkpath(cut);
        QDir().mkpath(continuous);
        Tests::Mp3Spec spec;
        spec.seconds = 3.0;
        const QString song = Tests::AudioFixtures::makeMp3(root.path(), spec);
        if (song.isEmpty())
            std::abort();
        for (int i = 0; i < Files; ++i) {
            Platform::Id3Values values;
            // The remainders make artists and stations repeat while titles stay unique, as in a
            // real collection: file 100 gets "Artist 3", "Song 100" and "Station 9".
            values.artist = QStringLiteral("Artist %1").arg(i % 97);
            values.title = QStringLiteral("Song %1").arg(i);
            values.comments = QStringList{QStringLiteral("Station %1").arg(i % 13),
                                          QStringLiteral("http://covers.example/%1.jpg").arg(i)};
            // Padded to four digits, as in "song 0007.mp3", so sorting by name gives the numeric
            // order.
            const QString file = QDir(cut).filePath(QStringLiteral("song %1.mp3").arg(i, 4, 10, QChar(u'0')));
            // An empty result means success. Any failure ends the program, because a set with
            // files missing would give a figure for less work.
            if (!Platform::Id3File::rewrite(song, file, &values).isEmpty())
                std::abort();
        }
        // These setters are static, so viewers created later find the folders without being told.
        // The continuous folder stays empty, and the list should hold the cut songs alone.
        Common::FolderWorker::SetTrackFolder(cut);
        Common::FolderWorker::SetContinuousFolder(continuous);
    }
};

// Built on the first call, which BM_RecordedRefresh makes before its loop. The costly set-up is
// thus neither timed nor run when the benchmark is filtered out, and the temporary folder lasts
// until the program exits.
const Folders& folders()
{
    static const Folders made;
    return made;
}

double tagLibSeconds(const QString& folder)
{
    // Started before the listing, because the refresh has to list the folder too.
    const auto start = std::chrono::steady_clock::now();
    int read = 0;
    const QDir dir(folder);
    for (const QString& name : Platform::Files::listFiles(folder)) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        TagLib::FileRef file(path.constData(), true, TagLib::AudioProperties::Average);
        if (file.isNull() || !file.tag() || !file.audioProperties())
            continue;
        // The values are not used otherwise; this keeps the compiler from dropping the reads that
        // the baseline is about.
        benchmark::DoNotOptimize(file.tag()->artist());
        benchmark::DoNotOptimize(file.tag()->title());
        benchmark::DoNotOptimize(file.tag()->comment());
        benchmark::DoNotOptimize(file.audioProperties()->lengthInMilliseconds());
        ++read;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Skipped files would make the baseline look faster than it is, so a short count ends the
    // program instead of giving a ratio.
    if (read != Files) {
        std::fprintf(stderr, "TagLib read %d files\n", read);
        std::abort();
    }
    return seconds;
}

// A new viewer per pass means an empty list per pass, so the whole merge is done again rather than
// a cheap update of rows already there.
double refreshSeconds()
{
    ViewModel::RecordingTab::RecordedStreamsViewer viewer;
    const auto start = std::chrono::steady_clock::now();
    QCoro::waitFor(viewer.RefreshRecordedList());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto& items = viewer.MixedFilesList()->ItemList();
    // The size is compared first, so front() is never called on an empty list. The first entry
    // must also name its file, which shows that entries were filled in and not merely counted.
    if (items.size() != Files || items.front()->file->fileTakenFromResource.isEmpty()) {
        std::fprintf(stderr, "the refresh listed %d files\n", int(items.size()));
        std::abort();
    }
    return seconds;
}

void BM_RecordedRefresh(benchmark::State& state)
{
    const Folders& made = folders();
    // Larger than any real pass, so the first one replaces it.
    double tagLib = 1e9;
    double ours = 1e9;
    for (auto _ : state) {
        // The two sides take turns, so a busy spell of the machine is likely to touch both. The
        // library's own time covers the pair together; the separate times are in the counters.
        tagLib = std::min(tagLib, tagLibSeconds(made.cut));
        ours = std::min(ours, refreshSeconds());
    }
    state.counters["taglib_ms"] = tagLib * 1e3;
    state.counters["refresh_ms"] = ours * 1e3;
    // 80 ms with TagLib against 100 ms for the refresh gives 0.8, just the target.
    Bench::reportRatio("recorded_refresh", tagLib / ours, 0.8);
}
// Repeats for at least two seconds, which gives both minima more passes to settle on.
BENCHMARK(BM_RecordedRefresh)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
