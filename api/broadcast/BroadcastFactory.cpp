/*
 * Picks the factory for a browse answer from the type names the answer itself carries. The text is
 * parsed, its type table taken out, and the first table entry whose name is in a fixed list
 * selects one of five factories. That factory receives the same parsed answer and type table, so
 * nothing is parsed twice here. A stage that finds nothing ends the path with a new empty answer,
 * not null.
 */
#include "api/broadcast/BroadcastFactory.h"

#include <array>

namespace Corvane::Api::Broadcast {

namespace {

enum class AnswerFactory { Radio, Other, Dashboard, Podcast, Episode };

struct KnownView {
    QLatin1String typeName;
    AnswerFactory factory;
};

// Names must match exactly: "FavoriteListView" goes to the radio factory, "FavoritesListView" to
// the other one. Keep the array size equal to the number of rows, since a spare slot would hold an
// empty name that matches an empty type name.
const std::array<KnownView, 14> KnownViews{{
    {QLatin1String("jData.broadcast.radio.HomeListView"), AnswerFactory::Radio},
    {QLatin1String("jData.broadcast.radio.BrowseListView"), AnswerFactory::Radio},
    {QLatin1String("jData.broadcast.radio.SearchListView"), AnswerFactory::Radio},
    {QLatin1String("jData.broadcast.radio.FavoriteListView"), AnswerFactory::Radio},
    {QLatin1String("jData.broadcast.radio.RecordingListView"), AnswerFactory::Radio},
    {QLatin1String("jData.broadcast.radio.SingleStationEntity"), AnswerFactory::Radio},
    {QLatin1String("jData.broadcast.radio.FavoritesListView"), AnswerFactory::Other},
    {QLatin1String("jData.dashboard.StartView"), AnswerFactory::Dashboard},
    {QLatin1String("jData.broadcast.podcast.BrowseListView"), AnswerFactory::Podcast},
    {QLatin1String("jData.broadcast.podcast.PodcastDetailView"), AnswerFactory::Podcast},
    {QLatin1String("jData.broadcast.podcast.SinglePodcastView"), AnswerFactory::Podcast},
    {QLatin1String("jData.broadcast.podcast.EpisodeListView"), AnswerFactory::Episode},
    {QLatin1String("jData.broadcast.podcast.SingleEpisodeView"), AnswerFactory::Episode},
    {QLatin1String("jData.broadcast.podcast.EpisodeDownload"), AnswerFactory::Episode},
}};

// The pointer refers into the constant table, so it stays valid and callers need not own it.
const KnownView* knownView(const QString& typeName)
{
    for (const KnownView& view : KnownViews) {
        if (typeName == view.typeName)
            return &view;
    }
    return nullptr;
}

} // namespace

std::optional<QString> BroadcastFactory::GetBroadcastReturnType(const BroadcastTypesDictionary& typesDictionary)
{
    // The answer's order decides, not the order of KnownViews: with an unknown type first, then an
    // episode view, then a podcast view, the episode view wins.
    for (const auto& [alias, typeName] : typesDictionary.entries()) {
        if (knownView(typeName))
            return typeName;
    }
    return std::nullopt;
}

std::shared_ptr<Types::Base::BroadcastAnswer>
BroadcastFactory::GetBroadcastAnswer(const QString& jsonText, const QString& corvaneServer, bool getPinned) const
{
    const auto answer = BroadcastAnswerText::read(jsonText);
    if (!answer)
        return std::make_shared<Types::Base::BroadcastAnswer>();
    const std::optional<BroadcastTypesDictionary> types = answer->typesDictionary();
    if (!types)
        return std::make_shared<Types::Base::BroadcastAnswer>();
    const std::optional<QString> typeName = GetBroadcastReturnType(*types);
    if (!typeName || typeName->isEmpty())
        return std::make_shared<Types::Base::BroadcastAnswer>();
    // The dereference relies on GetBroadcastReturnType returning only names that knownView has
    // found.
    switch (knownView(*typeName)->factory) {
    case AnswerFactory::Radio:
        return radioFactory.GetBroadcastRadioAnswer(*answer, corvaneServer, getPinned, *typeName, *types);
    case AnswerFactory::Other: return otherFactory.GetBroadcastOtherAnswer(*answer, corvaneServer, *types);
    case AnswerFactory::Dashboard: return dashboardFactory.GetBroadcastDashboardAnswer(*answer, corvaneServer, *types);
    case AnswerFactory::Podcast:
        return podcastFactory.GetBroadcastPodcastAnswer(*answer, corvaneServer, getPinned, *typeName, *types);
    case AnswerFactory::Episode:
        return episodeFactory.GetBroadcastEpisodeAnswer(*answer, corvaneServer, getPinned, *typeName, *types);
    }
    return std::make_shared<Types::Base::BroadcastAnswer>();
}

} // namespace Corvane::Api::Broadcast
