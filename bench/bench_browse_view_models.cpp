// A 500-item radio list answer (labels and stations) that has already come from the server,
// taken in by the radio page's item navigation: read by the browse answer factory, filtered,
// cut into groups and put into the page's models until they are populated; against the bare
// factory reading the same answer. radio_list_to_model ratio = factory / ours, each the
// fastest pass of the run (the machine is shared).
#include "api/broadcast/BroadcastFactory.h"
#include "bench/BenchFigures.h"
#include "common/settings/ApplicationSettings.h"
#include "types/Base/BroadcastLabelItem.h"
#include "viewmodel/BroadcastItemsModel.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/GroupsModel.h"
#include "viewmodel/NavigationViewModelFactory.h"
#include "viewmodel/RadioNavigationViewModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace Corvane;

// The row counts checked in viewModelSeconds() follow from this number and from the label spacing
// in answerText(); change them together.
constexpr int Items = 500;

// Every tenth entry a label (some without a link), the others stations with their streams.
const QString& answerText()
{
    static const QString text = [] {
        QByteArray json = "{\"TYPES\":{\"jData.broadcast.radio.BrowseListView\":1,"
                          "\"jData.broadcast.radio.StreamListItem\":2,\"jData.broadcast.Label\":3,"
                          "\"jData.broadcast.Breadcrumb\":4},\"TYPE\":1,\"isBackEnabled\":true,"
                          "\"basePath\":\"/broadcast/radio/browse/HomeView/Genre/\",\"title\":\"Genres\","
                          "\"breadcrumbs\":[{\"TYPE\":4,\"text\":\"Home\"},{\"TYPE\":4,\"text\":\"Genres\"}],"
                          "\"data\":[";
        for (int i = 0; i < Items; ++i) {
            const QByteArray n = QByteArray::number(i);
            if (i > 0)
                json.append(',');
            // Labels fall on 0, 10, ... 490, which makes 50 of them and leaves 450 stations.
            if (i % 10 == 0) {
                json.append("{\"TYPE\":3,\"itemID\":" + n + ",\"text\":\"Genre " + n + "\",\"logo\":\"/g/" + n
                            + ".png\"");
                // Of the labels, 0, 20, ... 480 get a link and 10, 30, ... 490 do not, so 25 of
                // each kind.
                if (i % 20 == 0)
                    json.append(",\"navigationURL\":\"Genre" + n + "/\"");
                json.append('}');
                continue;
            }
            json.append("{\"TYPE\":2,\"itemID\":" + n + ",\"text\":\"Station " + n
                        + "\",\"navigationURL\":\"/broadcast/radio/station/" + n + "\",\"stream\":{\"streamUID\":\"st-"
                        + n + "\",\"name\":\"Station " + n + "\",\"logo\":\"/logos/" + n
                        + ".png\",\"flag\":\"flags/de.png\",\"streamDisplayType\":\"MP3\",\"bitrate\":128,"
                          "\"genreNames\":[\"Rock\",\"Pop\"]},\"currentlyPlaying\":{\"streamUID\":\"st-"
                        + n + "\",\"title\":\"Song " + n + "\",\"artist\":\"Artist " + n + "\"}}");
        }
        json.append("]}");
        return QString::fromUtf8(json);
    }();
    return text;
}

// Both timings read the answer through this one call, so what separates them is the page's work on
// top of the same read.
std::shared_ptr<Types::Base::BroadcastAnswer> readAnswer(const QString& text)
{
    return Api::Broadcast::BroadcastFactory().GetBroadcastAnswer(text, QStringLiteral("api.example.org"), false);
}

// The baseline: the factory's read alone, with the check and the freeing of the answer outside the
// time.
double factorySeconds(const QString& text)
{
    const auto start = std::chrono::steady_clock::now();
    auto answer = readAnswer(text);
    benchmark::DoNotOptimize(answer);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The text has a fixed number of entries, so the count must match exactly. The message prints
    // -1 when the answer holds no list view at all.
    if (!answer->BroadcastListViewAnswer || answer->BroadcastListViewAnswer->Data()->size() != Items) {
        std::fprintf(stderr, "factory read %d items\n",
                     answer->BroadcastListViewAnswer ? int(answer->BroadcastListViewAnswer->Data()->size()) : -1);
        std::abort();
    }
    return seconds;
}

// Times the read and the page's intake together. The same page object serves each pass, so it has
// to be emptied first, and its rows are checked after the clock has stopped.
double viewModelSeconds(const QString& text, ViewModel::RadioNavigationViewModel& radio,
                        const std::shared_ptr<Types::Base::BroadcastBaseItem>& tapped)
{
    // The previous pass's page goes first: freeing it is not part of taking the answer in,
    // as the baseline's answer is freed outside its timing too.
    radio.ConstructPageDueLayout(std::make_shared<Types::Base::BroadcastListView>());
    // readAnswer() is an argument of the timed call, so the factory's read counts here as it does
    // in the baseline.
    const auto start = std::chrono::steady_clock::now();
    const auto navigation = radio.TakeItemAnswer(readAnswer(text), tapped, QStringLiteral("radio"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Traced from the start: label 0 is the header in row 0, label 10 has no link and drops out,
    // so stations 1 to 9 and 11 to 19 join into one block of 18 in row 1. Label 20 then opens the
    // next pair, and 25 such pairs make the 50 rows.
    const ViewModel::GroupsModel& groups = *radio.BroadcastPageState()->ServerItemsCollectionViewSource();
    // 50 labels, the 25 without a link dropped: 25 headers, each before a block of 18 stations.
    if (!navigation || groups.rowCount() != 50 || groups.ItemsOf(1)->rowCount() != 18) {
        std::fprintf(stderr, "nav %d groups %d\n", int(navigation.has_value()), groups.rowCount());
        std::abort();
    }
    return seconds;
}

// Supplies the radio page and null for every other part, so the run holds no other page's work.
// Code added to this benchmark must not reach for the other pages.
class RadioOnly final : public ViewModel::NavigationViewModelFactory {
public:
    std::unique_ptr<ViewModel::BrowsePageNavigation> CreateDashboardNavigation(ViewModel::CorvaneViewModel&) override
    {
        return nullptr;
    }
    // BM_RadioListToModel() casts the result back to this concrete type, so the two must change
    // together.
    std::unique_ptr<ViewModel::ListPageNavigation> CreateRadioNavigation(ViewModel::CorvaneViewModel& vm) override
    {
        return std::make_unique<ViewModel::RadioNavigationViewModel>(vm);
    }
    std::unique_ptr<ViewModel::ListPageNavigation> CreatePodcastNavigation(ViewModel::CorvaneViewModel&) override
    {
        return nullptr;
    }
    std::unique_ptr<ViewModel::EpisodePageNavigation> CreateEpisodeNavigation(ViewModel::CorvaneViewModel&) override
    {
        return nullptr;
    }
    std::unique_ptr<ViewModel::RecordPageNavigation> CreateRecordNavigation(ViewModel::CorvaneViewModel&) override
    {
        return nullptr;
    }
    std::unique_ptr<ViewModel::PageContentUpdater> CreateStatusUpdater(ViewModel::CorvaneViewModel&) override
    {
        return nullptr;
    }
    std::unique_ptr<ViewModel::ReplaceableViewModel> CreateTilesViewModel() override { return nullptr; }
};

void BM_RadioListToModel(benchmark::State& state)
{
    // Set before the view model is made, so the whole run uses one layout whatever the settings
    // held.
    Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("SpacedTiles"));
    const QString& text = answerText();
    ViewModel::CorvaneViewModel vm;
    // The factory has to be in place before the module is activated, and the radio page is fetched
    // only after both steps.
    vm.NavigationController()->SetViewModelFactory(std::make_shared<RadioOnly>());
    vm.NavigationController()->ActivateModule(vm);
    // The cast is unchecked; it holds because RadioOnly makes exactly this type. The reference
    // stays usable only as long as vm keeps the page.
    auto& radio = static_cast<ViewModel::RadioNavigationViewModel&>(*vm.NavigationController()->RadioNavigation());
    // Stands for the entry whose tap led to this answer; its link is the last part of the answer's
    // "basePath".
    auto tapped = std::make_shared<Types::Base::BroadcastLabelItem>();
    tapped->navigationURL = QStringLiteral("Genre/");
    double factory = 1e9;
    double ours = 1e9;
    // Baseline and page alternate, so load from other processes tends to touch both, and each
    // keeps its fastest pass.
    for (auto _ : state) {
        factory = std::min(factory, factorySeconds(text));
        ours = std::min(ours, viewModelSeconds(text, radio, tapped));
    }
    state.counters["factory_ms"] = factory * 1e3;
    state.counters["view_model_ms"] = ours * 1e3;
    // Our time contains a factory read, so the ratio nears 1 as the page's own work shrinks. At
    // 8.5 ms for the factory and 10 ms for ours it is 0.85, which leaves the page about 18% on top
    // of the read.
    Bench::reportRatio("radio_list_to_model", factory / ours, 0.85);
}
BENCHMARK(BM_RadioListToModel)->Unit(benchmark::kMillisecond);

} // namespace
