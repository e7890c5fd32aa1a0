// Reads arbitrary text as one root record, chosen by the first byte. Whatever reads must
// write, and what is written must read back to the very same text.
#include "tests/types/json/ProbeRecords.h"
#include "types/Base/BroadcastCurrentPlaying.h"
#include "types/Dashboard/BroadcastDashboardListView.h"
#include "types/LivingItems/DownloadingItem.h"
#include "types/Podcast/Episode/BroadcastEpisodeListView.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"
#include "types/Podcast/Podcast/BroadcastPodcastListView.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "types/Requests/ErrorResponseModel.h"
#include "types/Session/DiscoveredServersModel.h"
#include "types/Session/GeoDataModel.h"
#include "types/Session/SessionDataModel.h"
#include "types/Xmpp/XmppPosition.h"
#include "types/Xmpp/XmppRefreshEvent.h"
#include "types/Xmpp/XmppReplaceItemEvent.h"
#include "types/Xmpp/XmppTrackBeginEvent.h"
#include "types/Xmpp/XmppTrackEndEvent.h"
#include "types/Xmpp/XmppTrackRealignmentEvent.h"
#include "types/json/Serializer.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace Corvane::Types;
namespace Probe = Corvane::Tests::Probe;

template <typename T> void roundTrip(QByteArrayView json)
{
    const auto read = Json::deserialize<T>(json);
    if (!read.ok())
        return;
    const auto written = Json::serialize(read.value());
    if (!written.ok())
        std::abort();
    const auto again = Json::deserialize<T>(QByteArrayView(written.value()));
    if (!again.ok() || Json::serialize(again.value()).value() != written.value())
        std::abort();
}

template <typename T> void listRoundTrip(QByteArrayView json)
{
    const auto read = Json::deserializeList<T>(json);
    if (!read.ok())
        return;
    const auto written = Json::serializeList<T>(read.value());
    if (!written.ok())
        std::abort();
    const auto again = Json::deserializeList<T>(QByteArrayView(written.value()));
    if (!again.ok() || Json::serializeList<T>(again.value()).value() != written.value())
        std::abort();
}

using Target = void (*)(QByteArrayView);

// The first input byte picks the entry (modulo the count); seeds use 'a' for the first.
constexpr Target Targets[] = {
    roundTrip<Radio::BroadcastRadioListView>, // a
    roundTrip<Podcast::Podcast::BroadcastPodcastListView>, // b
    roundTrip<Podcast::Episode::BroadcastEpisodeListView>, // c
    roundTrip<Dashboard::BroadcastDashboardListView>, // d
    roundTrip<Radio::BroadcastRadioSingleStationEntity>, // e
    roundTrip<Podcast::Podcast::BroadcastPodcastSinglePodcastView>, // f
    roundTrip<Podcast::Episode::BroadcastPodcastSingleEpisodeView>, // g
    roundTrip<Xmpp::XmppTrackBeginEvent>, // h
    roundTrip<Xmpp::XmppTrackEndEvent>, // i
    roundTrip<Xmpp::XmppTrackRealignmentEvent>, // j
    roundTrip<Xmpp::XmppReplaceItemEvent>, // k
    roundTrip<Xmpp::XmppRefreshEvent>, // l
    roundTrip<Session::SessionDataModel>, // m
    roundTrip<Session::DiscoveredServersModel>, // n
    roundTrip<Session::GeoDataModel>, // o
    listRoundTrip<LivingItems::DownloadingItem>, // p
    roundTrip<Xmpp::XmppPosition>, // q
    roundTrip<Requests::ErrorResponseModel>, // r
    roundTrip<Base::BroadcastCurrentPlaying>, // s
    listRoundTrip<Base::BroadcastCurrentPlaying>, // t
    roundTrip<Probe::Probe>, // u
    roundTrip<Probe::Drawing>, // v
    listRoundTrip<Probe::Shape>, // w
};
constexpr size_t TargetCount = sizeof(Targets) / sizeof(Targets[0]);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The empty input stands for the texts without a byte: a null view and an empty one,
    // each read by every entry.
    if (size == 0) {
        for (const Target target : Targets) {
            target(QByteArrayView());
            target(QByteArrayView(""));
        }
        return 0;
    }
    const size_t pick = size_t(uint8_t(data[0] - 'a')) % TargetCount;
    Targets[pick](QByteArrayView(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)));
    return 0;
}
