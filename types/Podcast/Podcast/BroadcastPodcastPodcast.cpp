/*
 * Handles status replacement for a podcast and maps the podcast to JSON. The status is the one
 * mapped value that announces its replacement; the other fields are written directly and silently.
 */
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"

namespace Corvane::Types::Podcast::Podcast {

// Keeps a share in the caller's object, so later changes inside that object are visible here too
// but do not pass through this setter.
void BroadcastPodcastPodcast::setStatus(const std::shared_ptr<Types::LivingItems::ControllerStatus>& value)
{
    status = value;
    // Raised on every call, even for an unchanged pointer, so a listener that sets the status
    // again from its handler starts another round.
    PropertyChanged.raise(QStringLiteral("Status"));
}

const Json::Contract<BroadcastPodcastPodcast>& BroadcastPodcastPodcast::contract()
{
    using T = BroadcastPodcastPodcast;
    using C = Json::Contract<T>;
    // episodeCount, logo_w and logo_h are 32-bit numbers; the rest, apart from Status, are text.
    static const C contract = C("BroadcastPodcastPodcast", "Corvane.Types.Podcast.Podcast")
                                  .members({
                                      C::nested<Types::LivingItems::ControllerStatus>("Status", &T::Status,
                                                                                      &T::setStatus),
                                      C::text("TYPE", &T::TYPE),
                                      C::text("author", &T::author),
                                      C::int32("episodeCount", &T::episodeCount),
                                      C::text("language", &T::language),
                                      C::text("logo", &T::logo),
                                      C::int32("logo_h", &T::logo_h),
                                      C::int32("logo_w", &T::logo_w),
                                      C::text("mediaType", &T::mediaType),
                                      C::text("podcastDescription", &T::podcastDescription),
                                      C::text("podcastName", &T::podcastName),
                                      C::text("podcastUID", &T::podcastUID),
                                      C::text("web", &T::web),
                                  });
    return contract;
}

} // namespace Corvane::Types::Podcast::Podcast
