/*
 * Turns the answers of the episode pages into typed results. GetBroadcastEpisodeAnswer chooses by
 * the view's type name and fills one slot of the result: the list view, the single view or the
 * item. The list goes through ParseEpisodeBroadcastData, which reads the entries with
 * ReadEpisodeItems and then marks them, while the other two views are read whole and only have
 * their logo adjusted.
 */
#include "api/broadcast/episode/BroadcastEpisodeFactory.h"

#include "types/Podcast/Episode/BroadcastEpisodeListView.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"

namespace Corvane::Api::Broadcast::Episode {

using Types::Base::BroadcastBaseItem;
using Types::Podcast::Episode::BroadcastEpisodeListView;
using Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem;
using Types::Podcast::Episode::BroadcastPodcastEpisodeDownload;
using Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView;

// Reading is kept apart from marking because the podcast factory also uses this method and returns
// the entries unmarked.
BroadcastAnswerScheme::Items BroadcastEpisodeFactory::ReadEpisodeItems(const BroadcastAnswerText& answer,
                                                                       const BroadcastTypesDictionary& typesDictionary)
{
    return BroadcastAnswerScheme::ReadItems(
        answer, typesDictionary,
        [&](const QString& typeName,
            const BroadcastAnswerText::Element& element) -> std::shared_ptr<BroadcastBaseItem> {
            if (typeName == u"jData.broadcast.podcast.EpisodeDetailListItem")
                return answer.readElement<BroadcastPodcastEpisodeDetailListItem>(element);
            // An episode list knows one entry kind; anything else gives null.
            return nullptr;
        });
}

// The server parameter is unnamed because it is not used: logos of list entries stay as the answer
// gave them, unlike those of the two single views below.
BroadcastAnswerScheme::Items BroadcastEpisodeFactory::ParseEpisodeBroadcastData(
    const BroadcastAnswerText& answer, const BroadcastTypesDictionary& typesDictionary, const QString&) const
{
    BroadcastAnswerScheme::Items items = ReadEpisodeItems(answer, typesDictionary);
    // Marking works on the list just read, so it has to follow ReadEpisodeItems; it puts the
    // entries in the EPISODE group.
    BroadcastAnswerScheme::MarkItems(items, Common::BroadcastType::EPISODE);
    return items;
}

std::shared_ptr<Types::Base::BroadcastAnswer>
BroadcastEpisodeFactory::GetBroadcastEpisodeAnswer(const BroadcastAnswerText& answer, const QString& corvaneServer,
                                                   bool, const QString& broadcastType,
                                                   const BroadcastTypesDictionary& typesDictionary) const
{
    auto result = std::make_shared<Types::Base::BroadcastAnswer>();
    // The comparison is exact and case-sensitive. A type name that matches no branch leaves all
    // slots as BroadcastAnswer creates them.
    if (broadcastType == u"jData.broadcast.podcast.EpisodeListView") {
        result->BroadcastListViewAnswer = BroadcastAnswerScheme::BuildListView<BroadcastEpisodeListView>(
            answer, ParseEpisodeBroadcastData(answer, typesDictionary, corvaneServer));
    } else if (broadcastType == u"jData.broadcast.podcast.SingleEpisodeView") {
        auto view = answer.readView<BroadcastPodcastSingleEpisodeView>();
        // Both nested objects may be absent, so each is tested before the logo is touched. The
        // test is isNull, so a logo that is present but empty still goes through SetIconSource;
        // only a null one is left alone.
        if (view->data && view->data->podcast && !view->data->podcast->logo.isNull())
            view->data->podcast->logo = BroadcastHelper::SetIconSource(corvaneServer, view->data->podcast->logo);
        result->BroadcastSingleViewAnswer = view;
    } else if (broadcastType == u"jData.broadcast.podcast.EpisodeDownload") {
        auto episode = answer.readView<BroadcastPodcastEpisodeDownload>();
        // The download record holds its logo directly, so there is no nested object to test, but
        // the same null rule applies.
        if (!episode->logo.isNull())
            episode->logo = BroadcastHelper::SetIconSource(corvaneServer, episode->logo);
        result->BroadcastItem = episode;
    }
    return result;
}

} // namespace Corvane::Api::Broadcast::Episode
