// Reads arbitrary text as a browse answer. It gives an answer (the empty one for what is no
// answer) or fails with a conversion error or a missing type, never anything else. The name
// of the answer's items member is one of three texts and never fails.
#include "api/broadcast/BroadcastFactory.h"
#include "api/broadcast/MissingTypeError.h"
#include "api/broadcast/podcast/BroadcastPodcastFactory.h"
#include "common/json/JsonConversionError.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString member = Corvane::Api::Broadcast::Podcast::BroadcastPodcastFactory::GetDataTypeFromJson(text);
    if (member != u"" && member != u"data" && member != u"episodes")
        std::abort();
    try {
        if (!Corvane::Api::Broadcast::BroadcastFactory().GetBroadcastAnswer(text, QStringLiteral("api.test.com"),
                                                                            false))
            std::abort();
    } catch (const Corvane::Common::JsonConversionError&) {
    } catch (const Corvane::Api::Broadcast::MissingTypeError&) {
    }
    return 0;
}
