/*
 * Finds the live controller status that belongs to a list item. The item's type decides which id
 * is read and which id of the statuses it is compared with; a linear search then returns the first
 * match. The result shares ownership with the list, and null means that there is no live status.
 */
#include "viewmodel/menus/LiveStatus.h"

#include "types/Local/BroadcastLocalListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"

namespace Corvane::ViewModel {

using Types::LivingItems::ControllerStatus;

namespace {

// Ids share long prefixes ("station-…"), so the length and the last character rule out
// nearly every other status before the full comparison.
bool sameId(const QString& candidate, const QString& id)
{
    // Equal sizes make candidate.back() valid once id is known not to be empty. For example,
    // "station-12" and "station-13" have the same length but end in 2 and 3, so the full
    // comparison is skipped.
    return candidate.size() == id.size() && (id.isEmpty() || candidate.back() == id.back()) && candidate == id;
}

// The getter is passed as a member pointer, so one loop serves both controllerId and additionalId.
// Null statuses in the list are skipped.
std::shared_ptr<ControllerStatus> firstMatch(const MenuSources::Statuses& statuses, const QString& id,
                                             const QString& (ControllerStatus::*key)() const)
{
    for (const auto& status : statuses) {
        if (status && sameId((status.get()->*key)(), id))
            return status;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<ControllerStatus> LiveStatus::Of(const Types::Base::BroadcastBaseItem& item,
                                                 const MenuSources::Statuses& statuses)
{
    // The first cast that fits settles the result: a station without a stream gives null at once
    // and is not tried as another kind.
    if (const auto* station = dynamic_cast<const Types::Radio::BroadcastRadioListItem*>(&item))
        return station->stream ? firstMatch(statuses, station->stream->streamUID, &ControllerStatus::ControllerId)
                               : nullptr;
    if (const auto* podcast = dynamic_cast<const Types::Podcast::Podcast::BroadcastPodcastPodcastListItem*>(&item))
        return podcast->podcast ? firstMatch(statuses, podcast->podcast->podcastUID, &ControllerStatus::AdditionalId)
                                : nullptr;
    if (const auto* episode = dynamic_cast<const Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem*>(
            &item))
        return episode->episode ? firstMatch(statuses, episode->episode->episodeUID, &ControllerStatus::ControllerId)
                                : nullptr;
    if (const auto* local = dynamic_cast<const Types::Local::BroadcastLocalListItem*>(&item))
        return local->file ? firstMatch(statuses, local->file->fileUID, &ControllerStatus::ControllerId) : nullptr;
    return nullptr;
}

} // namespace Corvane::ViewModel
