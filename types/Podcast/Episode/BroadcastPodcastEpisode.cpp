/*
 * Handles status replacement for an episode and maps the episode to JSON. Both the setter and the
 * contract work on the same private status pointer, the contract by way of the accessors.
 */
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"

namespace Corvane::Types::Podcast::Episode {

void BroadcastPodcastEpisode::setStatus(const std::shared_ptr<Types::LivingItems::ControllerStatus>& value)
{
    // Must precede the raise; otherwise a listener calling Status() would still see the old
    // pointer. Null is stored like any other value.
    status = value;
    PropertyChanged.raise(QStringLiteral("Status"));
}

const Json::Contract<BroadcastPodcastEpisode>& BroadcastPodcastEpisode::contract()
{
    using T = BroadcastPodcastEpisode;
    using C = Json::Contract<T>;
    // PropertyChanged has no entry, so listeners are not part of the mapped data. displayPubDate
    // is text, not a date.
    static const C contract = C("BroadcastPodcastEpisode", "Corvane.Types.Podcast.Episode")
                                  .members({
                                      C::nested<Types::LivingItems::ControllerStatus>("Status", &T::Status,
                                                                                      &T::setStatus),
                                      C::text("TYPE", &T::TYPE),
                                      C::text("displayPubDate", &T::displayPubDate),
                                      C::text("episodeDescription", &T::episodeDescription),
                                      C::text("episodeName", &T::episodeName),
                                      C::text("episodeUID", &T::episodeUID),
                                      C::text("mediaType", &T::mediaType),
                                      C::text("podcastUID", &T::podcastUID),
                                  });
    return contract;
}

} // namespace Corvane::Types::Podcast::Episode
