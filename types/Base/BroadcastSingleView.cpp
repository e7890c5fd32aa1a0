/*
 * Builds the JSON contract shared by the views of a single thing: a station, podcast, episode or
 * local file. It maps the navigation state and resource data common to them; unlike
 * BroadcastListView, it has no entries for a title or for favourite and pinned state.
 */
#include "types/Base/BroadcastSingleView.h"

#include "types/Local/BroadcastLocalSingleFileEntity.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"

namespace Corvane::Types::Base {

const Json::Contract<BroadcastSingleView>& BroadcastSingleView::contract()
{
    using T = BroadcastSingleView;
    using C = Json::Contract<T>;
    // Initialised on the first call and shared by later ones, so callers may keep the reference. A
    // view kind is tied to this base by its place in kinds, which in turn needs its header
    // included above.
    static const C contract = C("BroadcastSingleView", "Corvane.Types.Base")
                                  .kinds<Types::Radio::BroadcastRadioSingleStationEntity,
                                         Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView,
                                         Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView,
                                         Types::Local::BroadcastLocalSingleFileEntity>()
                                  .members({
                                      C::text("TYPE", &T::TYPE),
                                      C::text("basePath", &T::basePath),
                                      C::boolean("isBackEnabled", &T::isBackEnabled),
                                      C::boolean("isNextEnabled", &T::isNextEnabled),
                                      C::boolean("isPreviousEnabled", &T::isPreviousEnabled),
                                      C::text("resource", &T::resource),
                                      C::int32("revision", &T::revision),
                                  });
    return contract;
}

} // namespace Corvane::Types::Base
