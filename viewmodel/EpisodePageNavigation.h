#pragma once

#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "viewmodel/ReplaceableViewModel.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace Corvane::ViewModel {

class EpisodePageStateModel;

// The view model of the episode page as the shared navigation uses it: its page state and
// the load of a podcast's episodes.
class EpisodePageNavigation : public ReplaceableViewModel {
    Q_OBJECT

public:
    using ReplaceableViewModel::ReplaceableViewModel;

    virtual EpisodePageStateModel* EpisodePageState() const = 0;
    // The podcast, its episode list, the episode that plays (else the first) and its detail.
    virtual QCoro::Task<>
    LoadEpisodePage(std::shared_ptr<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView> singlePodcastView,
                    QString playingEpisodeUid) = 0;
};

} // namespace Corvane::ViewModel
