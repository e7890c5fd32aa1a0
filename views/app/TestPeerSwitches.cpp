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
    // The port follows the last colon; without a port that reads the switch is off.
    const qsizetype colon = xmpp.lastIndexOf(u':');
    bool isPort = false;
    const quint16 port = colon > 0 ? xmpp.mid(colon + 1).toUShort(&isPort) : 0;
    if (isPort && port > 0) {
        options.xmpp.serverAddress = xmpp.left(colon);
        options.xmpp.port = port;
    }
    return options;
}

} // namespace Corvane::Views
