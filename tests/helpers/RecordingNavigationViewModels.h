/*
 * Replaces the navigation view models with ones that log what happens to them, so a test can check
 * which were built, called and deactivated, and in what order. The factory gives one shared log to
 * the recording view models it makes, and they write to it through a tag that carries their role
 * and activation number. Tests script results and failures through public fields and read the kept
 * arguments from there afterwards. Creating the dashboard view model starts a new number, so it
 * has to come first in an activation for the set to share one.
 */
#pragma once

#include "common/ActionLocker.h"
#include "viewmodel/EpisodePageNavigation.h"
#include "viewmodel/EpisodePageStateModel.h"
#include "viewmodel/ListPageNavigation.h"
#include "viewmodel/NavigationViewModelFactory.h"
#include "viewmodel/PageContentUpdater.h"
#include "viewmodel/PageStateModel.h"
#include "viewmodel/PlaybackUnitPresenter.h"
#include "viewmodel/RecordPageNavigation.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace Corvane::Tests {

// One log shared by a set of recording view models: every construction, call and
// deactivation as "radio#2 ConstructPageDueLayout", "radio#1 deactivate", in call order.
using NavigationCallLog = std::shared_ptr<QStringList>;

// The part every recording view model shares: its name with the activation it came from, and
// whether it was told to deactivate (a call after that is logged with " after deactivate").
class RecordingViewModelTag {
public:
    // The log parameter is moved from before the body runs, so the body logs through record, which
    // uses the member. The first entry of a radio page is "radio#1 created".
    RecordingViewModelTag(QString role, int generation, NavigationCallLog log)
        : name(role + QLatin1Char('#') + QString::number(generation)), log(std::move(log))
    {
        record(QStringLiteral("created"));
    }

    // Can be const because it changes the shared list and not the tag itself.
    void record(const QString& call) const
    {
        *log << name + QLatin1Char(' ') + call + (deactivations > 0 ? QStringLiteral(" after deactivate") : QString());
    }
    // Logs before it counts, so the first deactivation has no suffix, while a second one reads
    // "radio#1 deactivate after deactivate".
    void deactivated()
    {
        record(QStringLiteral("deactivate"));
        ++deactivations;
    }

    const QString name;
    // A count and not a flag, so a test can tell one deactivation from two.
    int deactivations = 0;

private:
    // Shared ownership keeps the entries readable after the view model is gone.
    NavigationCallLog log;
};

// A radio, podcast or dashboard view model: a real page state, a log of what it was asked,
// and a scripted item navigation (an answer, none, or a failure).
class RecordingListPage final : public ViewModel::ListPageNavigation {
public:
    RecordingListPage(const QString& role, int generation, NavigationCallLog log) : tag(role, generation, log) {}

    // The pointer is to a member, so it is valid only as long as this page lives.
    ViewModel::PageStateModel* BroadcastPageState() const override { return &pageState; }
    // The list is kept and the call logged before the scripted failure, so a test sees the attempt
    // even when it throws. A null list is kept as well.
    void ConstructPageDueLayout(std::shared_ptr<Types::Base::BroadcastListView> listView) override
    {
        constructed << listView;
        tag.record(QStringLiteral("ConstructPageDueLayout"));
        if (failConstruction)
            throw std::runtime_error("page construction failed");
    }
    // Nothing is awaited here, so the task is already finished when the call returns.
    QCoro::Task<> RefreshPage() override
    {
        tag.record(QStringLiteral("RefreshPage"));
        co_return;
    }
    QCoro::Task<std::optional<ViewModel::NavigationTuple>>
    ItemNavigation(std::shared_ptr<Types::Base::BroadcastBaseItem> item, QString resource) override
    {
        tag.record(QStringLiteral("ItemNavigation ") + resource);
        navigatedItems << item;
        // Read during the call, because the lock may be released again before the test can look.
        lockedDuringNavigation = Common::ActionLocker::Instance().ActionsAreLocked();
        // Thrown inside a coroutine, so the caller gets it when it awaits the task, unlike the
        // failure in ConstructPageDueLayout, which is thrown straight from the call.
        if (failNavigation)
            throw std::runtime_error("item navigation failed");
        co_return navigationResult;
    }
    void deactivate() override { tag.deactivated(); }

    RecordingViewModelTag tag;
    // Mutable because the const accessor hands out a pointer through which the state can be
    // changed.
    mutable ViewModel::PageStateModel pageState;
    QList<std::shared_ptr<Types::Base::BroadcastListView>> constructed;
    QList<std::shared_ptr<Types::Base::BroadcastBaseItem>> navigatedItems;
    // Stays set after use, so repeated navigations give the same answer; left empty, the page
    // answers with none.
    std::optional<ViewModel::NavigationTuple> navigationResult;
    bool failNavigation = false;
    bool failConstruction = false;
    // Whether the app-wide action lock was taken when the last item navigation started.
    bool lockedDuringNavigation = false;
};

// An episode page with a real page state. Loading puts the given podcast view into that state at
// once, so code that reads the state afterwards finds it there.
class RecordingEpisodePage final : public ViewModel::EpisodePageNavigation {
public:
    RecordingEpisodePage(int generation, NavigationCallLog log) : tag(QStringLiteral("episode"), generation, log) {}

    ViewModel::EpisodePageStateModel* EpisodePageState() const override { return &pageState; }
    // The text argument is neither kept nor logged, so a test cannot check it here.
    QCoro::Task<>
    LoadEpisodePage(std::shared_ptr<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView> singlePodcastView,
                    QString) override
    {
        tag.record(QStringLiteral("LoadEpisodePage"));
        pageState.SetSinglePodcastData(singlePodcastView);
        co_return;
    }
    void deactivate() override { tag.deactivated(); }

    RecordingViewModelTag tag;
    mutable ViewModel::EpisodePageStateModel pageState;
};

// A recordings page that logs its calls and touches no files. Its update calls leave the ongoing
// state as it is; a test that needs content there sets it itself.
class RecordingRecordPage final : public ViewModel::RecordPageNavigation {
public:
    RecordingRecordPage(int generation, NavigationCallLog log) : tag(QStringLiteral("record"), generation, log) {}

    // A plain function, not a coroutine: the scripted result comes back directly. The item passed
    // in is not kept.
    std::optional<ViewModel::NavigationTuple>
    LocalItemFastPlayNavigation(std::shared_ptr<Types::Base::BroadcastBaseItem>) override
    {
        tag.record(QStringLiteral("LocalItemFastPlayNavigation"));
        return navigationResult;
    }
    QCoro::Task<> UpdateOngoing() override
    {
        tag.record(QStringLiteral("UpdateOngoing"));
        co_return;
    }
    QCoro::Task<> UpdateRecordedStreams() override
    {
        tag.record(QStringLiteral("UpdateRecordedStreams"));
        co_return;
    }
    QCoro::Task<> UpdateDownloadedEpisodes() override
    {
        tag.record(QStringLiteral("UpdateDownloadedEpisodes"));
        co_return;
    }
    ViewModel::PageStateModel* OngoingPageState() const override { return &ongoingState; }
    QCoro::Task<> DeleteSavedFile(std::shared_ptr<Types::Local::BroadcastLocalListItem> item) override
    {
        // With no item or no file on it, the entry is "DeleteSavedFile " with the space at its
        // end, and expected texts must include that space.
        tag.record(QStringLiteral("DeleteSavedFile ") + (item && item->file ? item->file->fullName : QString()));
        co_return;
    }
    void deactivate() override { tag.deactivated(); }

    RecordingViewModelTag tag;
    std::optional<ViewModel::NavigationTuple> navigationResult;
    mutable ViewModel::PageStateModel ongoingState;
};

// A status updater that hands out the history a test gave it and can run a test's own code in the
// middle of an update.
class RecordingStatusUpdater final : public ViewModel::PageContentUpdater {
public:
    RecordingStatusUpdater(int generation, NavigationCallLog log) : tag(QStringLiteral("status"), generation, log) {}

    void UpdatePageContentFromHistoryList(Common::ActivePageName activePage) override
    {
        // The page is logged as the number of its enum value, so changing the order of that enum
        // changes the expected texts.
        tag.record(QStringLiteral("UpdatePageContentFromHistoryList ") + QString::number(int(activePage)));
        // Runs after the entry is logged, so the callback already finds this call in the log. The
        // check is needed because calling an empty std::function throws.
        if (onUpdate)
            onUpdate();
    }
    QList<std::shared_ptr<Types::LivingItems::ControllerStatus>> HistoryStatuses() const override { return history; }
    void deactivate() override { tag.deactivated(); }

    RecordingViewModelTag tag;
    // The statuses it hands out, and what a test wants to look at when the page is updated.
    QList<std::shared_ptr<Types::LivingItems::ControllerStatus>> history;
    std::function<void()> onUpdate;
};

// Has no calls of its own to log, so only its creation and deactivation show.
class RecordingTiles final : public ViewModel::ReplaceableViewModel {
public:
    RecordingTiles(int generation, NavigationCallLog log) : tag(QStringLiteral("tiles"), generation, log) {}
    void deactivate() override { tag.deactivated(); }

    RecordingViewModelTag tag;
};

// The playback module's units: logs "SetUnitData 1 <streamUID>" (1 the header) or
// "SetUnitData 1 episode <episodeUID>" and keeps the station or episode.
class RecordingPlaybackUnits final : public ViewModel::PlaybackUnitPresenter {
public:
    // Unlike the view models it logs no "created" entry, and its entries carry no role or
    // activation number.
    explicit RecordingPlaybackUnits(NavigationCallLog log) : log(std::move(log)) {}

    void SetUnitData(std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> station,
                     Common::UnitLocation location) override
    {
        // Each link from the station to its stream may be missing; the uid is then empty and the
        // entry ends in a space, as in "SetUnitData 1 ".
        const QString uid = station && station->data && station->data->stream ? station->data->stream->streamUID
                                                                              : QString();
        *log << QStringLiteral("SetUnitData ") + QString::number(int(location)) + QLatin1Char(' ') + uid;
        // Null stations are kept too, so the list has one element for each station call and
        // matches the log in order.
        stations << station;
    }
    // The word "episode" in the entry tells this overload from the station one, even when the uid
    // is empty.
    void SetUnitData(std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView> episode,
                     Common::UnitLocation location) override
    {
        const QString uid = episode && episode->data && episode->data->episode ? episode->data->episode->episodeUID
                                                                               : QString();
        *log << QStringLiteral("SetUnitData ") + QString::number(int(location)) + QStringLiteral(" episode ") + uid;
        episodes << episode;
    }

    QList<std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity>> stations;
    QList<std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView>> episodes;

private:
    NavigationCallLog log;
};

// Makes a set of recording view models per activation, numbered from 1, all into one log.
// A page view model whose maker is set is made by it instead (a real one under test).
class RecordingNavigationViewModels final : public ViewModel::NavigationViewModelFactory {
public:
    // Returns the interface type, so a maker can supply any class that implements it, real or
    // recording.
    template <typename T> using Maker = std::function<std::unique_ptr<T>(ViewModel::CorvaneViewModel&)>;

    // The default argument is evaluated for each construction, so two factories share a log only
    // when they are given the same one.
    explicit RecordingNavigationViewModels(NavigationCallLog log = std::make_shared<QStringList>())
        : log(std::move(log))
    {
    }

    std::unique_ptr<ViewModel::BrowsePageNavigation> CreateDashboardNavigation(ViewModel::CorvaneViewModel& vm) override
    {
        // The only place where the number grows. It grows before the maker is looked at, so the
        // other view models are numbered correctly even when the dashboard is a real one.
        ++generation;
        if (makeDashboard)
            return makeDashboard(vm);
        return std::make_unique<RecordingListPage>(QStringLiteral("dashboard"), generation, log);
    }
    std::unique_ptr<ViewModel::ListPageNavigation> CreateRadioNavigation(ViewModel::CorvaneViewModel& vm) override
    {
        // A view model from a maker gets no tag, so this factory logs no creation or calls for it.
        if (makeRadio)
            return makeRadio(vm);
        return std::make_unique<RecordingListPage>(QStringLiteral("radio"), generation, log);
    }
    std::unique_ptr<ViewModel::ListPageNavigation> CreatePodcastNavigation(ViewModel::CorvaneViewModel& vm) override
    {
        if (makePodcast)
            return makePodcast(vm);
        return std::make_unique<RecordingListPage>(QStringLiteral("podcast"), generation, log);
    }
    std::unique_ptr<ViewModel::EpisodePageNavigation> CreateEpisodeNavigation(ViewModel::CorvaneViewModel& vm) override
    {
        if (makeEpisode)
            return makeEpisode(vm);
        return std::make_unique<RecordingEpisodePage>(generation, log);
    }
    // There is no maker for this page: it is a recording one in every activation, and the central
    // view model is not used.
    std::unique_ptr<ViewModel::RecordPageNavigation> CreateRecordNavigation(ViewModel::CorvaneViewModel&) override
    {
        return std::make_unique<RecordingRecordPage>(generation, log);
    }
    std::unique_ptr<ViewModel::PageContentUpdater> CreateStatusUpdater(ViewModel::CorvaneViewModel& vm) override
    {
        if (makeStatusUpdater)
            return makeStatusUpdater(vm);
        return std::make_unique<RecordingStatusUpdater>(generation, log);
    }
    std::unique_ptr<ViewModel::ReplaceableViewModel> CreateTilesViewModel() override
    {
        return std::make_unique<RecordingTiles>(generation, log);
    }

    const NavigationCallLog log;
    // Starts at 0 and is raised before use, so the first set is #1.
    int generation = 0;
    // Makers have to be set before the activation that should use them. While one supplies a real
    // page, the rig's accessor for that page must not be used, since it casts to the recording
    // type without a check.
    Maker<ViewModel::BrowsePageNavigation> makeDashboard;
    Maker<ViewModel::ListPageNavigation> makeRadio;
    Maker<ViewModel::ListPageNavigation> makePodcast;
    Maker<ViewModel::EpisodePageNavigation> makeEpisode;
    Maker<ViewModel::PageContentUpdater> makeStatusUpdater;
};

} // namespace Corvane::Tests
