/*
 * Holds the state of the episode page and signals after each store. Each setter moves the value in
 * before it emits, so a slot that calls the getter sees the new value. Only the episodes list view
 * has a further effect: its data is copied into the flat items model owned here.
 */
#include "viewmodel/EpisodePageStateModel.h"

#include "viewmodel/BroadcastItemsModel.h"
#include "viewmodel/GroupsModel.h"

namespace Corvane::ViewModel {

EpisodePageStateModel::EpisodePageStateModel(QObject* parent)
    : QObject(parent), episodesItems(std::make_unique<BroadcastItemsModel>()),
      serverItemsCollectionViewSource(std::make_unique<GroupsModel>())
{
}

EpisodePageStateModel::~EpisodePageStateModel() = default;

void EpisodePageStateModel::SetSinglePodcastData(PodcastView value)
{
    singlePodcastData = std::move(value);
    Q_EMIT singlePodcastDataChanged();
}

void EpisodePageStateModel::SetEpisodesListViewData(ListView value)
{
    episodesListViewData = std::move(value);
    // A null view, or one without data, empties the flat model, so rows of the former list never
    // linger. This precedes the signal, so listeners find the items already refilled.
    episodesItems->SetItems(episodesListViewData && episodesListViewData->Data() ? *episodesListViewData->Data()
                                                                                 : BroadcastItemsModel::Items{});
    Q_EMIT episodesListViewDataChanged();
}

void EpisodePageStateModel::SetInternalListViewData(ListView value)
{
    internalListViewData = std::move(value);
    Q_EMIT internalListViewDataChanged();
}

void EpisodePageStateModel::SetSingleEpisodeData(EpisodeView value)
{
    singleEpisodeData = std::move(value);
    Q_EMIT singleEpisodeDataChanged();
}

void EpisodePageStateModel::SetPlayingEpisodeIndex(int value)
{
    playingEpisodeIndex = value;
    Q_EMIT playingEpisodeIndexChanged();
}

} // namespace Corvane::ViewModel
