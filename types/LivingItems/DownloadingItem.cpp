/*
 * Maps the nine text fields of a download entry to their JSON names through one contract object
 * that all callers share.
 */
#include "types/LivingItems/DownloadingItem.h"

namespace Corvane::Types::LivingItems {

const Json::Contract<DownloadingItem>& DownloadingItem::contract()
{
    using T = DownloadingItem;
    using C = Json::Contract<T>;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; the language makes concurrent first callers wait for that one build. EpisodePubDate
    // is mapped as text like the rest, so whatever wording it holds is carried as it is, without
    // becoming a date.
    static const C contract = C("DownloadingItem", "Corvane.Types.LivingItems")
                                  .members({
                                      C::text("DownloadGuid", &T::DownloadGuid),
                                      C::text("EpisodeCover", &T::EpisodeCover),
                                      C::text("EpisodeDownloadingName", &T::EpisodeDownloadingName),
                                      C::text("EpisodeMediaType", &T::EpisodeMediaType),
                                      C::text("EpisodeOriginName", &T::EpisodeOriginName),
                                      C::text("EpisodePubDate", &T::EpisodePubDate),
                                      C::text("EpisodeUid", &T::EpisodeUid),
                                      C::text("EpisodeUrl", &T::EpisodeUrl),
                                      C::text("PodcastOriginName", &T::PodcastOriginName),
                                  });
    return contract;
}

} // namespace Corvane::Types::LivingItems
