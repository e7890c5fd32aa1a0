/*
 * Maps a downloadable episode to JSON, using text entries throughout and no base contract.
 */
#include "types/Podcast/BroadcastEpisodeDownload.h"

namespace Corvane::Types::Podcast {

const Json::Contract<BroadcastEpisodeDownload>& BroadcastEpisodeDownload::contract()
{
    using T = BroadcastEpisodeDownload;
    using C = Json::Contract<T>;
    // Eleven of these twelve fields recur in BroadcastPodcastEpisodeDownload, which has its own
    // separate list and adds a base class but no TYPE entry; a field wanted in both must be
    // entered twice. The quoted names are independent of the C++ identifiers, so renaming a field
    // leaves its JSON name as it was.
    static const C contract = C("BroadcastEpisodeDownload", "Corvane.Types.Podcast")
                                  .members({
                                      C::text("TYPE", &T::TYPE),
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

} // namespace Corvane::Types::Podcast
