// Reading a 1 MB list of now-playing records through the contract engine, against
// RapidJSON's bare SAX parse of the same text. ratio_to_sax = SAX time / engine time.
#include "types/Base/BroadcastCurrentPlaying.h"
#include "types/json/Serializer.h"

#include <benchmark/benchmark.h>
#include <rapidjson/reader.h>

#include <chrono>

namespace {

using Corvane::Types::Base::BroadcastCurrentPlaying;
namespace Json = Corvane::Types::Json;

const QByteArray& listText()
{
    static const QByteArray text = [] {
        QList<std::shared_ptr<BroadcastCurrentPlaying>> list;
        QByteArray json;
        for (int i = 0; json.size() < 1024 * 1024; ++i) {
            auto track = std::make_shared<BroadcastCurrentPlaying>();
            const QString n = QString::number(i);
            track->TYPE = QStringLiteral("17");
            track->setTitle(QStringLiteral("Song number ") + n);
            track->setArtist(QStringLiteral("Artist \u00e9 ") + n);
            track->setCoverURL(QStringLiteral("https://img.example.org/covers/") + n + QStringLiteral(".jpg"));
            track->setAge(i % 300);
            track->album = QStringLiteral("Album ") + n;
            track->albumArtist = QStringLiteral("Album artist");
            track->albumArtistUID = QStringLiteral("aa-") + n;
            track->albumUID = QStringLiteral("al-") + n;
            track->artistUID = QStringLiteral("ar-") + n;
            track->duration = 180 + i % 120;
            track->fullTitle = track->artist + QStringLiteral(" - ") + track->title;
            track->streamUID = QStringLiteral("stream-") + QString::number(i % 50);
            track->trackNr = i % 20;
            track->trackUID = QStringLiteral("t-") + n;
            track->year = 1960 + i % 60;
            list.append(track);
            if (i % 64 == 0)
                json = Json::serializeList(list).value();
        }
        return Json::serializeList(list).value();
    }();
    return text;
}

double saxSeconds(const QByteArray& text)
{
    const auto start = std::chrono::steady_clock::now();
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text.constData());
    rapidjson::BaseReaderHandler<> handler;
    const auto result = reader.Parse<rapidjson::kParseNumbersAsStringsFlag>(stream, handler);
    benchmark::DoNotOptimize(result);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double engineSeconds(const QByteArray& text)
{
    const auto start = std::chrono::steady_clock::now();
    auto list = Json::deserializeList<BroadcastCurrentPlaying>(QByteArrayView(text));
    benchmark::DoNotOptimize(list);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!list.ok() || list.value()->isEmpty())
        std::abort();
    return seconds;
}

void BM_ContractRead(benchmark::State& state)
{
    const QByteArray& text = listText();
    double sax = 0;
    double engine = 0;
    for (auto _ : state) {
        sax += saxSeconds(text);
        engine += engineSeconds(text);
    }
    state.counters["ratio_to_sax"] = sax / engine;
    state.counters["engine_MB_per_s"] = double(text.size()) * double(state.iterations()) / engine / 1e6;
    state.counters["sax_MB_per_s"] = double(text.size()) * double(state.iterations()) / sax / 1e6;
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ContractRead)->Unit(benchmark::kMillisecond);

void BM_ContractWrite(benchmark::State& state)
{
    const auto list = Json::deserializeList<BroadcastCurrentPlaying>(QByteArrayView(listText())).value();
    for (auto _ : state) {
        auto text = Json::serializeList<BroadcastCurrentPlaying>(list);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * listText().size());
}
BENCHMARK(BM_ContractWrite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
