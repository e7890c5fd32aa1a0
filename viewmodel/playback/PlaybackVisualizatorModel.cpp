/*
 * Keeps a page's playing episode and central icon in step with the values derived from them.
 * SetPlayingEpisode works out the uid and passes it to SetItemId, and SetPlaybackIcon derives the
 * number from the icon, so each sends two notices. A fresh model holds an empty view rather than
 * null.
 */
#include "viewmodel/playback/PlaybackVisualizatorModel.h"

#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"

#include <utility>

namespace Corvane::ViewModel::Playback {

namespace {

std::shared_ptr<PlaybackVisualizatorModel::EpisodeView> emptyEpisodeView()
{
    auto view = std::make_shared<PlaybackVisualizatorModel::EpisodeView>();
    view->data = std::make_shared<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeViewData>();
    view->data->podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcast>();
    view->data->episode = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisode>();
    return view;
}

} // namespace

PlaybackVisualizatorModel::PlaybackVisualizatorModel(QObject* parent)
    : QObject(parent), playingEpisode(emptyEpisodeView())
{
}

void PlaybackVisualizatorModel::SetItemId(QString value)
{
    itemId = std::move(value);
    Q_EMIT itemIdChanged();
}

void PlaybackVisualizatorModel::SetPlaybackIcon(Common::PlaybackCentralIcon value)
{
    playbackIcon = value;
    // Both forms are stored before the first notice, so no slot sees a new icon with the old
    // number.
    playbackIconStateIndex = static_cast<qint32>(value);
    Q_EMIT playbackIconStateIndexChanged();
    Q_EMIT playbackIconChanged();
}

void PlaybackVisualizatorModel::SetPlayingEpisode(std::shared_ptr<EpisodeView> value)
{
    playingEpisode = std::move(value);
    // Tested from the outside in: a null at one level ends the test before the next level is read.
    const bool hasEpisode = playingEpisode && playingEpisode->data && playingEpisode->data->episode;
    SetItemId(hasEpisode ? playingEpisode->data->episode->episodeUID : QStringLiteral(""));
    Q_EMIT playingEpisodeChanged();
}

} // namespace Corvane::ViewModel::Playback
