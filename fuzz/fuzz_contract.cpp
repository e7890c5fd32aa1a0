// Reads arbitrary text as each root record. Whatever reads must write, and what is
// written must read back to the very same text.
#include "tests/types/json/ProbeRecords.h"
#include "types/Base/BroadcastCurrentPlaying.h"
#include "types/Requests/ErrorResponseModel.h"
#include "types/Session/DiscoveredServersModel.h"
#include "types/Session/SessionDataModel.h"
#include "types/Xmpp/XmppPosition.h"
#include "types/json/Serializer.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace Corvane::Types;

template <typename T>
void roundTrip(QByteArrayView json)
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

template <typename T>
void listRoundTrip(QByteArrayView json)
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView json(reinterpret_cast<const char*>(data), qsizetype(size));
    roundTrip<Xmpp::XmppPosition>(json);
    roundTrip<Requests::ErrorResponseModel>(json);
    roundTrip<Session::SessionDataModel>(json);
    roundTrip<Session::DiscoveredServersModel>(json);
    roundTrip<Base::BroadcastCurrentPlaying>(json);
    roundTrip<Corvane::Tests::Probe::Probe>(json);
    roundTrip<Corvane::Tests::Probe::Drawing>(json);
    listRoundTrip<Base::BroadcastCurrentPlaying>(json);
    listRoundTrip<Corvane::Tests::Probe::Shape>(json);
    return 0;
}
