/*
 * The setters behind the episode page's layout state. Each stores its value first and emits its
 * own signal afterwards, so a directly connected slot that reads the getter sees the new value. No
 * setter touches another's value: keeping a combination consistent, such as a hidden text and its
 * line count, is up to the caller.
 */
#include "viewmodel/playback/EpisodePageUIElementsModel.h"

namespace Corvane::ViewModel::Playback {

EpisodePageUIElementsModel::EpisodePageUIElementsModel(QObject* parent) : QObject(parent) {}

void EpisodePageUIElementsModel::SetSelectedEpisodeNameAreaVisibility(bool value)
{
    selectedEpisodeNameAreaVisibility = value;
    Q_EMIT selectedEpisodeNameAreaVisibilityChanged();
}

void EpisodePageUIElementsModel::SetPlayedEpisodeNameAreaVisibility(bool value)
{
    playedEpisodeNameAreaVisibility = value;
    Q_EMIT playedEpisodeNameAreaVisibilityChanged();
}

void EpisodePageUIElementsModel::SetSelectedEpisodePubDateVisibility(bool value)
{
    selectedEpisodePubDateVisibility = value;
    Q_EMIT selectedEpisodePubDateVisibilityChanged();
}

void EpisodePageUIElementsModel::SetPlayedEpisodePubDateVisibility(bool value)
{
    playedEpisodePubDateVisibility = value;
    Q_EMIT playedEpisodePubDateVisibilityChanged();
}

void EpisodePageUIElementsModel::SetSelectedEpisodeDescriptionVisibility(bool value)
{
    selectedEpisodeDescriptionVisibility = value;
    Q_EMIT selectedEpisodeDescriptionVisibilityChanged();
}

void EpisodePageUIElementsModel::SetPlayedEpisodeDescriptionVisibility(bool value)
{
    playedEpisodeDescriptionVisibility = value;
    Q_EMIT playedEpisodeDescriptionVisibilityChanged();
}

void EpisodePageUIElementsModel::SetAdditionalMarginVisibility(bool value)
{
    additionalMarginVisibility = value;
    Q_EMIT additionalMarginVisibilityChanged();
}

// The single and dual layouts of EpisodePlayback leave this value as it is.
void EpisodePageUIElementsModel::SetProgressBarVisibility(bool value)
{
    progressBarVisibility = value;
    Q_EMIT progressBarVisibilityChanged();
}

// The count is stored as given, without a range check, and does not show the text: the
// description's visibility is a separate value.
void EpisodePageUIElementsModel::SetSelectedEpisodeDescriptionMaxLines(qint32 value)
{
    selectedEpisodeDescriptionMaxLines = value;
    Q_EMIT selectedEpisodeDescriptionMaxLinesChanged();
}

void EpisodePageUIElementsModel::SetPlayedEpisodeDescriptionMaxLines(qint32 value)
{
    playedEpisodeDescriptionMaxLines = value;
    Q_EMIT playedEpisodeDescriptionMaxLinesChanged();
}

} // namespace Corvane::ViewModel::Playback
