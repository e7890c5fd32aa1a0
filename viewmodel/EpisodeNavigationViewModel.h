#pragma once

#include "common/RequestKinds.h"
#include "types/Base/BroadcastAnswer.h"
#include "viewmodel/EpisodePageNavigation.h"
#include "viewmodel/EpisodePageStateModel.h"
#include "viewmodel/RequestSequence.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace Corvane::ViewModel {

class CorvaneViewModel;
class NavigationControllerModule;

namespace Modules::Request {
class RequestControllerModule;
}
namespace Modules::Session {
class SessionControllerModule;
}

// The episode page: one podcast, the list of its episodes (flat or in one untitled group)
// and the detail of the selected episode, with the position of the episode that plays.
//
// The list and the detail are numbered apart: an answer that comes after a newer request of
// its kind went out is dropped, so a tap on an episode is not undone by a load's list, and
// the detail shown is the one asked for last. After deactivate() pending answers are
// dropped. Requests are not caught: a failure faults the task, and what was set before it
// stays. UI thread only; the operations resume there.
class EpisodeNavigationViewModel : public EpisodePageNavigation {
    Q_OBJECT
    Q_PROPERTY(Corvane::ViewModel::EpisodePageStateModel* episodePageState READ EpisodePageState CONSTANT)

public:
    static inline const QString BASE_SINGLE_VIEW_PATH = QStringLiteral(
        "/broadcast/podcast/browse/HomeView/PodcastEpisodeList/OneEpisode/");

    using Answer = std::shared_ptr<Types::Base::BroadcastAnswer>;
    using PodcastView = EpisodePageStateModel::PodcastView;

    // Takes the central view model's session, request and navigation modules once; sends
    // nothing.
    explicit EpisodeNavigationViewModel(CorvaneViewModel& corvaneViewModel);
    ~EpisodeNavigationViewModel() override;

    void deactivate() override;
    EpisodePageStateModel* EpisodePageState() const override { return episodePageStateModel.get(); }

    // The podcast; its episode list; the playing episode's position (the first without one);
    // that episode's detail below BASE_SINGLE_VIEW_PATH. Ends after the list when none came.
    // The playing uid argument is not used.
    QCoro::Task<> LoadEpisodePage(PodcastView singlePodcastView, QString playingEpisodeUid) override;
    // The podcast's episode list, built for the layout style; whether one came. No request
    // without an id.
    QCoro::Task<bool> GetEpisodeListView(QString podcastUid);
    // The detail of the episode at that link, resolved below the list's base path; nothing
    // without a link.
    QCoro::Task<> GetEpisodeSingleView(QString episodeUrl);
    // An episode by its id, as the server answers; none without an id, and nothing is sent.
    // The resource argument is not used.
    QCoro::Task<Answer> GetEpisodeItemFromUid(QString itemUid, QString resourceType);
    // The server's next or previous episode: its detail, and the position of its first
    // occurrence in the list (kept when it is not there). Only the direction is used.
    QCoro::Task<> NavigateNextPreviouseEpisode(Common::RequestType navigationDirection, QString resource,
                                               bool currentPageIsPlayPage, bool immediatelyStartToPlay);

    void ConstructPageDueLayout(std::shared_ptr<Types::Base::BroadcastListView> listView);
    // The flat list and the grouped source none; the podcast and the detail stay.
    void NullableSource();
    QString LatestPath() const { return latestPath; }

private:
    // The first episode of the list that a connecting, buffering or playing episode controller
    // plays; else the list's first episode; else the empty text.
    QString FindPlayingUid() const;
    // The position of the first episode with that id in the list; 0 when none has it.
    int FindPlayingIndexByUid(const QString& episodeUid) const;
    // The position of the first episode with that id, or -1.
    int IndexOfEpisode(const QString& episodeUid) const;

    const Modules::Session::SessionControllerModule& sessionController;
    const Modules::Request::RequestControllerModule& requestController;
    NavigationControllerModule& navigationController;
    const std::unique_ptr<EpisodePageStateModel> episodePageStateModel;
    QString latestPath = QStringLiteral("");
    RequestSequence listRequests;
    RequestSequence detailRequests;
};

} // namespace Corvane::ViewModel
