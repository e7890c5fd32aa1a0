/*
 * Maps the details of an episode to download or play, on top of what the base item contributes.
 */
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"

namespace Corvane::Types::Podcast::Episode {

const Json::Contract<BroadcastPodcastEpisodeDownload>& BroadcastPodcastEpisodeDownload::contract()
{
    using T = BroadcastPodcastEpisodeDownload;
    using C = Json::Contract<T>;
    // Own fields are all text, including displayPubDate, so the date is not parsed. The list order
    // differs from the declaration order in the header; each entry finds its field by member
    // pointer, so moving a declaration does not change which field a name refers to. The static
    // object outlives every ordinary caller, which is why a reference can be returned.
    static const C contract = C("BroadcastPodcastEpisodeDownload", "Corvane.Types.Podcast.Episode")
                                  .extends<Types::Base::BroadcastBaseItem>()
                                  .members({
                                      C::text("author", &T::author),
                                      C::text("displayPubDate", &T::displayPubDate),
                                      C::text("episodeDescription", &T::episodeDescription),
                                      C::text("episodeName", &T::episodeName),
                                      C::text("episodeUID", &T::episodeUID),
                                      C::text("logo", &T::logo),
                                      C::text("mediaType", &T::mediaType),
                                      C::text("podcastName", &T::podcastName),
                                      C::text("podcastUID", &T::podcastUID),
                                      C::text("url", &T::url),
                                      C::text("web", &T::web),
                                  });
    return contract;
}

} // namespace Corvane::Types::Podcast::Episode
