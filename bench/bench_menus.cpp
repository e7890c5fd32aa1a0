/*
 * Compares two ways of making context menus for a list of radio items: the view model's menu
 * factory, and a hand-written version that finds each station's status in a hash. One fixture
 * feeds both, so they see the same items and the same history. Each pass times the hand-written
 * menus first and the factory's right after, then checks that both made the same number of
 * entries. The times add up over the passes, and the quotient of the two sums goes to the figures
 * report.
 */
#include "bench/BenchFigures.h"
#include "common/ControllerStates.h"
#include "platform/package/ResourceMap.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/menus/MenuFlyoutFactory.h"
#include "viewmodel/menus/MenuFlyoutHelper.h"

#include <QHash>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace Corvane;
using Clock = std::chrono::steady_clock;
using Types::LivingItems::ControllerStatus;

namespace {

constexpr int ListSize = 1000;
constexpr int HistorySize = 200;

// The ids of both lists must line up: the history holds station-0, station-5 and so on up to
// station-995, the items station-0 to station-999, so one item in five has a status.
struct Fixture {
    QList<std::shared_ptr<Types::Base::BroadcastBaseItem>> items;
    ViewModel::MenuSources sources;
    QHash<QString, std::shared_ptr<ControllerStatus>> byId;

    Fixture()
    {
        for (int i = 0; i < HistorySize; ++i) {
            auto status = std::make_shared<ControllerStatus>();
            status->setControllerId(QStringLiteral("station-%1").arg(i * 5));
            // Odd i plays and even i pauses: i = 1 makes station-5 playing, i = 2 makes station-10
            // paused. With the 800 items outside the history, the three player branches of byHand
            // all run.
            status->setPlayerStateIndex(i % 2 ? Common::ShadowPlayerState::PLAYING : Common::ShadowPlayerState::PAUSED);
            status->setRecorderStateIndex(Common::ShadowRecorderState::STOPPED);
            sources.history << status;
            byId.insert(status->ControllerId(), status);
        }
        // With no tile pinned, byHand can write the pin entry without asking.
        sources.isTilePinned = [](const QString&) { return false; };
        for (int i = 0; i < ListSize; ++i) {
            auto item = std::make_shared<Types::Radio::BroadcastRadioListItem>();
            item->stream = std::make_shared<Types::Radio::BroadcastRadioStream>();
            item->stream->streamUID = QStringLiteral("station-%1").arg(i);
            item->isFavorite = i % 2;
            item->itemID = i;
            items << item;
        }
    }
};

QString text(const char* key) { return Platform::ResourceMap::strings().getString(QString::fromLatin1(key)); }

// The baseline: the status by a hash lookup and the radio page's entries written out.
QList<ViewModel::Ports::MenuEntry> byHand(const Fixture& fixture,
                                          const std::shared_ptr<Types::Base::BroadcastBaseItem>& item)
{
    using ViewModel::MenuFlyoutHelper;
    // The cast is unchecked and holds because the fixture makes nothing but BroadcastRadioListItem
    // objects.
    const auto& station = static_cast<const Types::Radio::BroadcastRadioListItem&>(*item);
    // An id that is not in the hash gives a null pointer, which is read below as STOPPED.
    const auto status = fixture.byId.value(station.stream->streamUID);
    QList<ViewModel::Ports::MenuEntry> entries;
    entries << MenuFlyoutHelper::CreateItem(text("contextMenuNavigateToStation"),
                                            QStringLiteral("NavigateToRadioStation"), item);
    const auto player = status ? status->PlayerStateIndex() : Common::ShadowPlayerState::STOPPED;
    if (player == Common::ShadowPlayerState::PLAYING)
        entries << MenuFlyoutHelper::CreateItem(text("contextMenuStopListen"), QStringLiteral("StopRadioListen"), item);
    else if (player == Common::ShadowPlayerState::PAUSED)
        entries << MenuFlyoutHelper::CreateItem(text("contextMenuContinueListen"), QStringLiteral("StartRadioListen"),
                                                item);
    else
        entries << MenuFlyoutHelper::CreateItem(text("contextMenuStartListen"), QStringLiteral("StartRadioListen"),
                                                item);
    // Whichever branches are taken, an item ends with six entries, so a pass over 1000 items
    // counts 6000.
    entries << MenuFlyoutHelper::CreateItem(
        text(item->isFavorite ? "contextMenuUnfavor" : "contextMenuFavor"),
        item->isFavorite ? QStringLiteral("UnfavorRadioStation") : QStringLiteral("FavorRadioStation"), item);
    entries << MenuFlyoutHelper::CreateItem(text("contextMenuRecordAndCutSongs"), QStringLiteral("RecordRadioApart"),
                                            item);
    entries << MenuFlyoutHelper::CreateItem(text("contextMenuRecordContinuously"),
                                            QStringLiteral("RecordRadioCountinue"), item);
    entries << MenuFlyoutHelper::CreateItem(text("contextMenuPinTile"), QStringLiteral("PinRadioItem"), item);
    return entries;
}

// A menu for every item of the list, built by the page's builder and by hand.
void BM_ContextMenuAgainstHashAndHand(benchmark::State& state)
{
    const Fixture fixture;
    const ViewModel::MenuFlyoutFactory factory;
    const QString page = QStringLiteral("radioPage");
    double ownTotal = 0;
    double plainTotal = 0;
    for (auto _ : state) {
        qsizetype plainCount = 0;
        const auto plainStart = Clock::now();
        for (const auto& item : fixture.items)
            plainCount += byHand(fixture, item).size();
        // This reading ends the hand-made part and also starts the builder's, so work put in
        // between would be charged to the builder.
        const auto plainEnd = Clock::now();
        qsizetype ownCount = 0;
        for (const auto& item : fixture.items)
            ownCount += factory.CreateMenu(item, page, fixture.sources)->size();
        const auto ownEnd = Clock::now();
        // A builder that made fewer entries would look faster than it is. Only the totals are
        // compared, not the texts or commands.
        if (ownCount != plainCount)
            state.SkipWithError("the builder and the hand-made menus differ in size");
        benchmark::DoNotOptimize(ownCount);
        const double own = std::chrono::duration<double>(ownEnd - plainEnd).count();
        plainTotal += std::chrono::duration<double>(plainEnd - plainStart).count();
        ownTotal += own;
        // With manual time the benchmark shows the builder's share alone; the hand-made part
        // appears only in the ratio.
        state.SetIterationTime(own);
    }
    // Above 1 the builder is the faster one: 3 ms by hand against 4 ms gives 0.75.
    const double ratio = ownTotal > 0 ? plainTotal / ownTotal : 0;
    state.counters["ratio_to_hash"] = ratio;
    Bench::reportRatio("context_menu", ratio, 0.5);
}
BENCHMARK(BM_ContextMenuAgainstHashAndHand)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
