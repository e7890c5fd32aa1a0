// Reading a 1 MB radio list page through the contract engine, against RapidJSON's bare
// SAX parse of the same text in the same run, with the engine's own parse flags
// (iterative, numbers as text; not in place, which would write into the text).
// ratio_to_sax = SAX time / engine time, each the fastest pass of the run: the machine
// is shared, and the best time is the one least disturbed by other work; it is the
// figure printed as "contract_read ratio=… target=0.6". The ratio of the mean times is
// given as well, and the median of the ratios of the two passes of one round, which sit
// side by side under the same load. A second SAX pass per round (say, the recursive
// parse) is left out: it disturbs the first.
#include "bench/BenchFigures.h"
#include "types/Base/BroadcastBreadcrumb.h"
#include "types/Base/BroadcastCurrentPlaying.h"
#include "types/Base/BroadcastGroup.h"
#include "types/LivingItems/ControllerStatus.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Radio/BroadcastRadioStream.h"
#include "types/json/Serializer.h"

#include <benchmark/benchmark.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using Corvane::Types::Base::BroadcastBaseItem;
using Corvane::Types::Base::BroadcastBreadcrumb;
using Corvane::Types::Base::BroadcastCurrentPlaying;
using Corvane::Types::Base::BroadcastGroup;
using Corvane::Types::Radio::BroadcastRadioListItem;
using Corvane::Types::Radio::BroadcastRadioListView;
using Corvane::Types::Radio::BroadcastRadioStream;
namespace Json = Corvane::Types::Json;

constexpr qsizetype PageBytes = 1024 * 1024;

const QStringList Genres = {QStringLiteral("Rock"),    QStringLiteral("Pop"),       QStringLiteral("Jazz"),
                            QStringLiteral("Électro"), QStringLiteral("Classical"), QStringLiteral("Hip-Hop"),
                            QStringLiteral("Country"), QStringLiteral("Schlager")};
const QStringList Countries = {QStringLiteral("Germany"), QStringLiteral("France"), QStringLiteral("Österreich"),
                               QStringLiteral("United Kingdom"), QStringLiteral("España")};

std::shared_ptr<BroadcastRadioListItem> station(int i)
{
    const QString n = QString::number(i);
    auto item = std::make_shared<BroadcastRadioListItem>();
    item->TYPE = QStringLiteral("RadioListItem");
    item->groupID = i / 25;
    item->itemID = 100000 + i;
    item->isFavorite = i % 7 == 0 ? 1 : -1;
    item->isPinned = i % 11 == 0 ? 1 : -1;
    item->navigationURL = QStringLiteral("radio/station/") + n;
    item->text = QStringLiteral("Station ") + n;

    auto stream = std::make_shared<BroadcastRadioStream>();
    stream->TYPE = QStringLiteral("RadioStream");
    stream->streamUID = QStringLiteral("st-%1-mp3-128").arg(i);
    stream->name = QStringLiteral("Radio \"") + n + QStringLiteral("\" – the best hits");
    stream->bitrate = i % 3 == 0 ? 320 : 128;
    stream->streamType = i % 2;
    stream->tags = i % 5;
    stream->stationUID = QStringLiteral("station-") + n;
    stream->logo = QStringLiteral("https://img.example.org/logos/") + n + QStringLiteral("/300x300.png");
    stream->logo_w = 300;
    stream->logo_h = 300;
    stream->logoDominantColor = QStringLiteral("#%1").arg(i * 2654435761u % 0xFFFFFF, 6, 16, QLatin1Char('0'));
    stream->web = QStringLiteral("https://radio") + n + QStringLiteral(".example.org/");
    stream->country = Countries[i % Countries.size()];
    stream->flag = QStringLiteral("https://img.example.org/flags/") + QString::number(i % Countries.size())
        + QStringLiteral(".png");
    stream->ranking = i;
    stream->cutQuality = i % 100;
    stream->perfectCuts = i % 4;
    stream->streamDisplayType = QStringLiteral("default");
    stream->genreNames = QStringList{Genres[i % Genres.size()], Genres[(i + 3) % Genres.size()]};
    stream->Status()->setControllerId(QStringLiteral("ctl-") + n);
    stream->Status()->setPlayerStateText(QStringLiteral("Stopped"));
    item->stream = stream;

    auto track = std::make_shared<BroadcastCurrentPlaying>();
    track->TYPE = QStringLiteral("CurrentPlaying");
    track->setTitle(QStringLiteral("Song number ") + n);
    track->setArtist(QStringLiteral("Artist \u00e9 ") + n);
    track->setCoverURL(QStringLiteral("https://img.example.org/covers/") + n + QStringLiteral(".jpg"));
    track->setAge(i % 300);
    track->album = QStringLiteral("Album ") + n;
    track->albumArtistUID = QStringLiteral("aa-") + n;
    track->albumUID = QStringLiteral("al-") + n;
    track->artistUID = QStringLiteral("ar-") + n;
    track->duration = 180 + i % 120;
    track->fullTitle = track->artist + QStringLiteral(" - ") + track->title;
    track->streamUID = stream->streamUID;
    track->trackNr = i % 20;
    track->trackUID = QStringLiteral("t-") + n;
    track->year = 1960 + i % 60;
    item->currentlyPlaying = track;
    return item;
}

std::shared_ptr<BroadcastRadioListView> page(int stations)
{
    auto page = std::make_shared<BroadcastRadioListView>();
    BroadcastRadioListView& view = *page;
    view.TYPE = QStringLiteral("RadioListView");
    view.basePath = QStringLiteral("radio/browse");
    view.resource = QStringLiteral("radio/browse/genre/rock?page=1");
    view.revision = 3;
    view.isNextEnabled = true;
    view.title = QStringLiteral("Rock");
    view.query = QStringLiteral("");
    view.allStationsCount = stations;
    view.filteredStationsCount = stations;
    QList<std::shared_ptr<BroadcastBreadcrumb>> breadcrumbs;
    for (int i = 0; i < 3; ++i) {
        auto crumb = std::make_shared<BroadcastBreadcrumb>();
        crumb->text = QStringLiteral("Level ") + QString::number(i);
        crumb->navigationURL = QStringLiteral("radio/browse/") + QString::number(i);
        crumb->count = 10 * i;
        breadcrumbs.append(crumb);
    }
    view.breadcrumbs = breadcrumbs;
    QList<std::shared_ptr<BroadcastGroup>> groups;
    for (int i = 0; i * 25 < stations; ++i) {
        auto group = std::make_shared<BroadcastGroup>();
        group->itemID = i;
        group->name = QStringLiteral("Group ") + QString::number(i);
        group->navigationURL = QStringLiteral("radio/group/") + QString::number(i);
        groups.append(group);
    }
    view.groups = groups;
    QList<std::shared_ptr<BroadcastBaseItem>> data;
    for (int i = 0; i < stations; ++i)
        data.append(station(i));
    view.setData(data);
    return page;
}

// The smallest page of at least PageBytes: size one page, then scale up.
const QByteArray& pageText()
{
    static const QByteArray text = [] {
        const qsizetype perStation = Json::serialize(*page(100)).value().size() / 100;
        int stations = int(PageBytes / perStation);
        QByteArray json = Json::serialize(*page(stations)).value();
        while (json.size() < PageBytes)
            json = Json::serialize(*page(++stations)).value();
        return json;
    }();
    return text;
}

double saxSeconds(const QByteArray& text)
{
    const auto start = std::chrono::steady_clock::now();
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text.constData());
    rapidjson::BaseReaderHandler<> handler;
    const auto result = reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(stream,
                                                                                                             handler);
    benchmark::DoNotOptimize(result);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double engineSeconds(const QByteArray& text)
{
    const auto start = std::chrono::steady_clock::now();
    auto view = Json::deserialize<BroadcastRadioListView>(QByteArrayView(text));
    benchmark::DoNotOptimize(view);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!view.ok() || !view.value() || view.value()->Data()->isEmpty())
        std::abort();
    return seconds;
}

void BM_ContractRead(benchmark::State& state)
{
    const QByteArray& text = pageText();
    double sax = 1e9;
    double engine = 1e9;
    double engineTotal = 0;
    double saxTotal = 0;
    std::vector<double> pairs;
    for (auto _ : state) {
        const double engineNow = engineSeconds(text);
        engine = std::min(engine, engineNow);
        engineTotal += engineNow;
        const double saxNow = saxSeconds(text);
        sax = std::min(sax, saxNow);
        saxTotal += saxNow;
        pairs.push_back(saxNow / engineNow);
    }
    std::nth_element(pairs.begin(), pairs.begin() + qsizetype(pairs.size() / 2), pairs.end());
    state.counters["ratio_to_sax"] = sax / engine;
    state.counters["ratio_to_sax_mean"] = saxTotal / engineTotal;
    state.counters["ratio_to_sax_pair_median"] = pairs[pairs.size() / 2];
    Corvane::Bench::reportRatio("contract_read", sax / engine, 0.6);
    state.counters["engine_MB_per_s"] = double(text.size()) / engine / 1e6;
    state.counters["engine_mean_MB_per_s"] = double(text.size()) * double(state.iterations()) / engineTotal / 1e6;
    state.counters["sax_MB_per_s"] = double(text.size()) / sax / 1e6;
    state.counters["bytes"] = double(text.size());
}
// Two seconds of rounds rather than the default half second: on a busy machine the engine,
// which touches several times the memory of the bare parse, needs more rounds before one
// runs undisturbed.
BENCHMARK(BM_ContractRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ContractWrite(benchmark::State& state)
{
    const auto view = Json::deserialize<BroadcastRadioListView>(QByteArrayView(pageText())).value();
    for (auto _ : state) {
        auto text = Json::serialize(view);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * pageText().size());
}
BENCHMARK(BM_ContractWrite)->Unit(benchmark::kMillisecond);

} // namespace
