/*
 * Declares the state object of the episode page: shared views with plain getters for C++ code,
 * plus two list models and an index offered as properties to bind to. The models are made with the
 * object and later only refilled, never exchanged, so a binding can keep the pointer and rely on
 * the model's own reset signals. The signals carry no value; a listener reads the getter.
 */
#pragma once

#include "types/Base/BroadcastListView.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "viewmodel/BroadcastItemsModel.h"
#include "viewmodel/GroupsModel.h"

#include <QObject>

#include <memory>

namespace Corvane::ViewModel {

// What the episode page shows: the podcast, its episodes (flat or grouped), the selected
// episode and the position of the one that plays. The views start empty, not none, so the
// page can bind at once. Every setter notifies, also without a change. UI thread only.
class EpisodePageStateModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvane::ViewModel::BroadcastItemsModel* episodesItems READ EpisodesItems CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::GroupsModel* serverItems READ ServerItemsCollectionViewSource CONSTANT)
    Q_PROPERTY(
        int playingEpisodeIndex READ PlayingEpisodeIndex WRITE SetPlayingEpisodeIndex NOTIFY playingEpisodeIndexChanged)

public:
    using PodcastView = std::shared_ptr<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>;
    using EpisodeView = std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView>;
    using ListView = std::shared_ptr<Types::Base::BroadcastListView>;

    explicit EpisodePageStateModel(QObject* parent = nullptr);
    ~EpisodePageStateModel() override;

    // The reference is to the member and follows the next setter call; copy the shared_ptr to hold
    // on to one view.
    const PodcastView& SinglePodcastData() const { return singlePodcastData; }
    void SetSinglePodcastData(PodcastView value);
    const ListView& EpisodesListViewData() const { return episodesListViewData; }
    // Also refills EpisodesItems.
    void SetEpisodesListViewData(ListView value);
    BroadcastItemsModel* EpisodesItems() const { return episodesItems.get(); }
    const ListView& InternalListViewData() const { return internalListViewData; }
    // Unlike SetEpisodesListViewData this only stores and notifies; neither of the two list models
    // changes.
    void SetInternalListViewData(ListView value);
    // Nothing in this class fills the groups: they get in through GroupsModel::SetSource on this
    // pointer. Until then the model has no source and no rows.
    GroupsModel* ServerItemsCollectionViewSource() const { return serverItemsCollectionViewSource.get(); }
    const EpisodeView& SingleEpisodeData() const { return singleEpisodeData; }
    void SetSingleEpisodeData(EpisodeView value);
    int PlayingEpisodeIndex() const { return playingEpisodeIndex; }
    // Stored as given, with no comparison to the rows of EpisodesItems, and a refill of that list
    // leaves it as it was.
    void SetPlayingEpisodeIndex(int value);

Q_SIGNALS:
    void singlePodcastDataChanged();
    void episodesListViewDataChanged();
    void internalListViewDataChanged();
    void singleEpisodeDataChanged();
    void playingEpisodeIndexChanged();

private:
    PodcastView singlePodcastData = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>();
    ListView episodesListViewData = std::make_shared<Types::Base::BroadcastListView>();
    // The const pointer backs the CONSTANT property, which has no signal to report an exchange.
    // The model has no QObject parent, so this is its sole owner.
    const std::unique_ptr<BroadcastItemsModel> episodesItems;
    ListView internalListViewData = std::make_shared<Types::Base::BroadcastListView>();
    const std::unique_ptr<GroupsModel> serverItemsCollectionViewSource;
    EpisodeView singleEpisodeData = std::make_shared<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView>();
    int playingEpisodeIndex = 0;
};

} // namespace Corvane::ViewModel
