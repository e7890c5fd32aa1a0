#include "views/app/TestPeerSwitches.h"

namespace Corvane::Views {

Api::AppServices::Options TestPeerSwitches::servicesOptions()
{
    Api::AppServices::Options options;
    const QString caFile = qEnvironmentVariable("CORVANE_TEST_CA_FILE");
    options.http.caFile = caFile;
    options.http.resolveOverrides = qEnvironmentVariable("CORVANE_TEST_RESOLVE").split(u',', Qt::SkipEmptyParts);
    options.xmpp.caFile = caFile;
    const QString xmpp = qEnvironmentVariable("CORVANE_TEST_XMPP_SERVER");
    if (const qsizetype colon = xmpp.lastIndexOf(u':'); colon > 0) {
        options.xmpp.serverAddress = xmpp.left(colon);
        options.xmpp.port = xmpp.mid(colon + 1).toUShort();
    }
    return options;
}

} // namespace Corvane::Views
