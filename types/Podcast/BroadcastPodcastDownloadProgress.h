/*
 * Holds a ready-made progress text and an event for followers of it; the text changes only through
 * the setter.
 */
#pragma once

#include "platform/core/Event.h"

#include <QString>

namespace Corvane::Types::Podcast {

// The progress text of an episode download.
class BroadcastPodcastDownloadProgress {
public:
    Platform::Event<QString> PropertyChanged;

    const QString& DownloadingProgressString() const { return downloadingProgressString; }
    void setDownloadingProgressString(const QString& value);

private:
    // Gives a fresh object something to show before the first update; this initial value raises no
    // event.
    QString downloadingProgressString = QStringLiteral("0 %");
};

} // namespace Corvane::Types::Podcast
