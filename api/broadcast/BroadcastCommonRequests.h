#pragma once

#include "common/RequestKinds.h"
#include "types/Requests/CommonParameters.h"
#include "types/Session/DiscoveredServersModel.h"
#include "types/Session/GeoDataModel.h"
#include "types/Session/SessionDataModel.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace Corvane::Api::Broadcast {

// The browse commands every page shares. Each operation is one request to the first
// discovered server and yields the answer's text unchanged; a missing record or an empty
// server list fails the operation before anything is sent.
class BroadcastCommonRequests {
public:
    using Servers = std::shared_ptr<Types::Session::DiscoveredServersModel>;
    using Session = std::shared_ptr<Types::Session::SessionDataModel>;
    using Geo = std::shared_ptr<Types::Session::GeoDataModel>;
    using Parameters = std::shared_ptr<Types::Requests::CommonParameters>;

    static constexpr const char* BASE_SINGLE_PODCAST_VIEW_PATH = "/broadcast/podcast/browse/HomeView/OnePodcast/";
    static constexpr const char* BASE_SINGLE_EPISODE_VIEW_PATH =
        "/broadcast/podcast/browse/HomeView/PodcastEpisodeList/OneEpisode/";

    // The station filter of the radio refresh.
    const QString stream_grouping = QStringLiteral("1");
    const QString stream_format = QStringLiteral("mp3,aac");
    const QString mp3_minq = QStringLiteral("-1");
    const QString wma_minq = QStringLiteral("-1");
    const QString aac_minq = QStringLiteral("-1");
    const QString recordability_min = QStringLiteral("unrestricted");
    const QString orderby = QStringLiteral("rank");
    const QString orderdirection = QStringLiteral("desc");
    const QString perfect_cuts = QStringLiteral("0");

    // What the bridge does with the answer text of a command.
    enum class AnswerUse { Dropped, Converted, ConvertedForRadioOrPodcast, ConvertedForRadioOrEpisode };

    // One command as data: its method and lane, its path and query after the session
    // prefix, its body and what becomes of its answer.
    struct Row {
        Common::RequestType kind;
        Common::HttpRequestType method;
        // Only the state report goes on the record's own lane; the rest on REGULAR.
        bool onRecordLane;
        // The fixed start of the path; the target function adds the values.
        const char* path;
        // Path and query; none when the record's type has no such address (nothing is
        // sent, the answer is ""). May write the record (the favour lists set "radio").
        std::optional<QString> (*target)(const BroadcastCommonRequests& self, const char* path,
                                         Types::Requests::CommonParameters& parameters, const Geo& geo);
        // The POST body; null for a GET.
        QString (*body)(const Types::Requests::CommonParameters& parameters);
        AnswerUse answer;

        // Whether the bridge turns the answer of a page of this type into a typed answer.
        bool converts(Common::BroadcastType type) const;
    };

    // The command of a kind; null for UNKNOWN and any value without one.
    static const Row* RowOf(Common::RequestType kind);

    // The row's one request (the record checked first, then the servers and the session)
    // and the answer's text.
    QCoro::Task<QString> Send(const Row& row, Servers servers, Session session, Geo geo, Parameters parameters) const;

    // A type without a back address (neither radio nor podcast) answers "" unsent.
    QCoro::Task<QString> NavigateBack(Servers servers, Session session, Geo geo, Parameters parameters) const;
    // Radio or podcast refresh; any other type answers "" unsent.
    QCoro::Task<QString> Refresh(Servers servers, Session session, Geo geo, Parameters parameters) const;
    QCoro::Task<QString> NavigateNext(Servers servers, Session session, Geo geo, Parameters parameters) const;
    QCoro::Task<QString> NavigatePrevious(Servers servers, Session session, Geo geo, Parameters parameters) const;
    QCoro::Task<QString> Favor(Servers servers, Session session, Geo geo, Parameters parameters) const;
    QCoro::Task<QString> Unfavor(Servers servers, Session session, Geo geo, Parameters parameters) const;
    // Both write "radio" into the record's Resource first.
    QCoro::Task<QString> SetListAsFavor(Servers servers, Session session, Geo geo, Parameters parameters) const;
    QCoro::Task<QString> SetListAsUnfavor(Servers servers, Session session, Geo geo, Parameters parameters) const;
    QCoro::Task<QString> PinToHome(Servers servers, Session session, Geo geo, Parameters parameters) const;
    QCoro::Task<QString> UnpinFromHome(Servers servers, Session session, Geo geo, Parameters parameters) const;
    QCoro::Task<QString> PinToHomeAllPage(Servers servers, Session session, Geo geo, Parameters parameters) const;
    QCoro::Task<QString> UnpinFromHomeAllPage(Servers servers, Session session, Geo geo, Parameters parameters) const;
    // The only one on the record's lane.
    QCoro::Task<QString> UpdateState(Servers servers, Session session, Geo geo, Parameters parameters) const;
    QCoro::Task<QString> UpdateRecording(Servers servers, Session session, Geo geo, Parameters parameters) const;
    QCoro::Task<QString> SpawnView(Servers servers, Session session, Geo geo, Parameters parameters) const;
    QCoro::Task<QString> GetRadioView(Servers servers, Session session, Geo geo, Parameters parameters) const;
    QCoro::Task<QString> GetEpisodeView(Servers servers, Session session, Geo geo, Parameters parameters) const;
    QCoro::Task<QString> GetPodcastView(Servers servers, Session session, Geo geo, Parameters parameters) const;

private:
    // The two addresses of the refresh.
    QString RefreshRadio(const Types::Requests::CommonParameters& parameters,
                         const Types::Session::GeoDataModel& geo) const;
    static QString RefreshPodcast(const Types::Requests::CommonParameters& parameters,
                                  const Types::Session::GeoDataModel& geo);
    static std::optional<QString> RefreshTarget(const BroadcastCommonRequests& self, const char* path,
                                                Types::Requests::CommonParameters& parameters, const Geo& geo);

    QCoro::Task<QString> SendKind(Common::RequestType kind, Servers servers, Session session, Geo geo,
                                  Parameters parameters) const;
};

} // namespace Corvane::Api::Broadcast
