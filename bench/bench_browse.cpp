// A 1 MB radio list answer as the server sends it ("TYPES", numeric aliases, stations
// with streams, genres and current tracks, breadcrumbs) turned into a typed answer by the
// browse answer factory, against the contract engine reading the same text into the same
// records alone (a record whose table holds the view's members and "data" as a station
// list). ratio_to_contract_read = contract time / factory time, each the fastest pass of
// the run (the machine is shared); the ratio of the mean times is given as well.
#include "api/broadcast/BroadcastFactory.h"
#include "types/Base/BroadcastBreadcrumb.h"
#include "types/Base/BroadcastCurrentPlaying.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Radio/BroadcastRadioStream.h"
#include "types/json/Serializer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

using Corvane::Types::Base::BroadcastCurrentPlaying;
using Corvane::Types::Radio::BroadcastRadioListItem;
using Corvane::Types::Radio::BroadcastRadioListView;
using Corvane::Types::Radio::BroadcastRadioStream;
namespace Json = Corvane::Types::Json;

// Counted in UTF-8 bytes and tested before a station is added, so the text ends a little above
// 1,048,576: by at most one station and the closing brackets.
constexpr qsizetype AnswerBytes = 1024 * 1024;

// The baseline: the same answer read by the engine alone, items included.
class RadioAnswerRecord : public BroadcastRadioListView {
public:
    // Built on the first call and shared from then on, so only one pass can bear that cost, and
    // the fastest-pass figure leaves it out once there are more passes.
    static const Json::Contract<RadioAnswerRecord>& contract()
    {
        using C = Json::Contract<RadioAnswerRecord>;
        // The view's own members come from the base contract; "data" is bound to one fixed item
        // type. That fits because answerText() puts nothing but stations into the list.
        static const C contract = C("RadioAnswerRecord", "Corvane.Bench")
                                      .extends<BroadcastRadioListView>()
                                      .members({C::list<BroadcastRadioListItem>("data", &RadioAnswerRecord::items)});
        return contract;
    }

    // Filled from "data", which answerText() always writes; contractSeconds() relies on that when
    // it reads the size.
    std::optional<QList<std::shared_ptr<BroadcastRadioListItem>>> items;
};

// A station takes entries i and i + 3, modulo 6, so its two genres always differ: station 4 gets
// Classical and Pop. One name is not ASCII, so the text holds multi-byte characters too.
const QStringList Genres = {QStringLiteral("Rock"),    QStringLiteral("Pop"),       QStringLiteral("Jazz"),
                            QStringLiteral("Électro"), QStringLiteral("Classical"), QStringLiteral("Hip-Hop")};

// Serializes a filled record instead of joining text by hand, so member names and escaping are
// those of the record's own contract. The index varies the values from station to station.
QByteArray stationJson(int i)
{
    const QString n = QString::number(i);
    BroadcastRadioListItem item;
    item.TYPE = QStringLiteral("ALIAS");
    item.itemID = 100000 + i;
    item.navigationURL = QStringLiteral("/broadcast/radio/station/") + n;
    item.text = QStringLiteral("Station ") + n;
    auto stream = std::make_shared<BroadcastRadioStream>();
    stream->streamUID = QStringLiteral("st-%1-mp3-128").arg(i);
    // The inner quotes must be escaped in the JSON and the dash takes several bytes in UTF-8, so
    // both readers have more than plain ASCII to handle.
    stream->name = QStringLiteral("Radio \"") + n + QStringLiteral("\" – the best hits");
    stream->bitrate = 128;
    stream->stationUID = QStringLiteral("station-") + n;
    // Half the logos are relative, as the server sends most of them.
    stream->logo = i % 2 ? QStringLiteral("/logos/") + n + QStringLiteral("/300x300.png")
                         : QStringLiteral("https://img.example.org/logos/") + n + QStringLiteral(".png");
    stream->flag = QStringLiteral("flags/") + QString::number(i % 5) + QStringLiteral(".png");
    stream->web = QStringLiteral("https://radio") + n + QStringLiteral(".example.org/");
    stream->country = QStringLiteral("Germany");
    stream->streamDisplayType = QStringLiteral("MP3");
    stream->genreNames = QStringList{Genres[i % Genres.size()], Genres[(i + 3) % Genres.size()]};
    item.stream = stream;
    auto track = std::make_shared<BroadcastCurrentPlaying>();
    track->setTitle(QStringLiteral("Song number ") + n);
    track->setArtist(QStringLiteral("Artist \u00e9 ") + n);
    track->setCoverURL(QStringLiteral("https://img.example.org/covers/") + n + QStringLiteral(".jpg"));
    track->album = QStringLiteral("Album ") + n;
    // The same UID as the stream's, so the track belongs to the station it is nested in.
    track->streamUID = stream->streamUID;
    track->duration = 180 + i % 120;
    item.currentlyPlaying = track;
    // The record holds its type as a string, while the answer needs the number 2, the station's
    // alias in the "TYPES" table of answerText(). The swap matches only the placeholder "ALIAS",
    // written without a space after the colon, so the types of nested records stay as they are.
    QByteArray json = Json::serialize(item).value();
    json.replace("\"TYPE\":\"ALIAS\"", "\"TYPE\":2");
    return json;
}

// Built on the first call, which the benchmark makes before its loop, so no pass pays for it.
const QString& answerText()
{
    static const QString text = [] {
        // The numbers after "TYPE" must agree with this table: 1 for the list itself, 2 for the
        // stations from stationJson(), 3 for the breadcrumbs.
        QByteArray json = "{\"TYPES\":{\"jData.broadcast.radio.HomeListView\":1,"
                          "\"jData.broadcast.radio.StreamListItem\":2,\"jData.broadcast.Breadcrumb\":3},"
                          "\"TYPE\":1,\"basePath\":\"/broadcast/radio/browse/HomeView/\",\"title\":\"Radio\","
                          "\"breadcrumbs\":[{\"TYPE\":3,\"text\":\"Home\",\"logo\":\"/crumbs/home.png\"},"
                          "{\"TYPE\":3,\"text\":\"Rock\",\"logo\":\"crumbs/rock.png\"}],\"data\":[";
        for (int i = 0; json.size() < AnswerBytes; ++i) {
            if (i > 0)
                json.append(',');
            json.append(stationJson(i));
        }
        json.append("]}");
        return QString::fromUtf8(json);
    }();
    return text;
}

double factorySeconds(const QString& text)
{
    // The clock covers making the factory and reading the text. The answer is freed when the
    // function returns, after the time was taken.
    const auto start = std::chrono::steady_clock::now();
    auto answer = Corvane::Api::Broadcast::BroadcastFactory().GetBroadcastAnswer(
        text, QStringLiteral("api.example.org"), false);
    benchmark::DoNotOptimize(answer);
    // A pass that read little would look fast, so the result is checked once the clock has
    // stopped, and a short list ends the run.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!answer->BroadcastListViewAnswer || answer->BroadcastListViewAnswer->Data()->size() < 500)
        std::abort();
    return seconds;
}

double contractSeconds(const QString& text)
{
    const auto start = std::chrono::steady_clock::now();
    auto record = Json::deserialize<RadioAnswerRecord>(QStringView(text));
    benchmark::DoNotOptimize(record);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!record.ok() || !record.value() || record.value()->items->size() < 500)
        std::abort();
    return seconds;
}

void BM_BrowseAnswer(benchmark::State& state)
{
    const QString& text = answerText();
    // Far above a real pass in seconds, so the first pass replaces it.
    double factory = 1e9;
    double contract = 1e9;
    double factoryTotal = 0;
    double contractTotal = 0;
    // The two readers take turns within a pass, so a slow spell of the machine tends to hit both.
    for (auto _ : state) {
        const double factoryNow = factorySeconds(text);
        factory = std::min(factory, factoryNow);
        factoryTotal += factoryNow;
        const double contractNow = contractSeconds(text);
        contract = std::min(contract, contractNow);
        contractTotal += contractNow;
    }
    // Above 1 the factory is the faster one: 8 ms for the contract against 10 ms for the factory
    // gives 0.8. In the mean the number of passes cancels out, so the totals are enough.
    state.counters["ratio_to_contract_read"] = contract / factory;
    state.counters["ratio_to_contract_read_mean"] = contractTotal / factoryTotal;
    state.counters["factory_MB_per_s"] = double(text.toUtf8().size()) / factory / 1e6;
    state.counters["contract_MB_per_s"] = double(text.toUtf8().size()) / contract / 1e6;
    state.counters["bytes"] = double(text.toUtf8().size());
}
BENCHMARK(BM_BrowseAnswer)->Unit(benchmark::kMillisecond);

} // namespace
