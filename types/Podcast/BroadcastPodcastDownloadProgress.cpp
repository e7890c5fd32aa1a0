/*
 * Stores a new progress text and then tells listeners which property changed.
 */
#include "types/Podcast/BroadcastPodcastDownloadProgress.h"

namespace Corvane::Types::Podcast {

void BroadcastPodcastDownloadProgress::setDownloadingProgressString(const QString& value)
{
    downloadingProgressString = value;
    // Comes after the store, so listeners read the new text.
    PropertyChanged.raise(QStringLiteral("DownloadingProgressString"));
}

} // namespace Corvane::Types::Podcast
