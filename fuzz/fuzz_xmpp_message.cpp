// Reads arbitrary text as the body of a server's XMPP message. It gives a message or fails
// with one of the two errors its reader names, never anything else.
#include "api/events/XmppEventsFactory.h"
#include "api/events/XmppMessageError.h"
#include "common/json/JsonConversionError.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString body = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        if (!Corvane::Api::Events::XmppEventsFactory().GetConvertedXmppMessage(body, QStringLiteral("api.test.com")))
            std::abort();
    } catch (const Corvane::Api::Events::XmppMessageError&) {
    } catch (const Corvane::Common::JsonConversionError&) {
    }
    return 0;
}
