// corvane: the app. A second start hands its launch to the running app over the session bus.

#include "api/services/AppServices.h"
#include "platform/app/ProcessLifetime.h"
#include "views/app/AppProcess.h"

#include <QGuiApplication>

namespace {

// Test switches of the runs against loopback peers: the peers' CA file (added to the system's
// for HTTPS and XMPP), the names that lead to them ("name:port:address", comma-separated), and
// where the XMPP login goes ("address:port"). Unset, the services are the app's own.
Corvane::Api::AppServices::Options testPeerOptions()
{
    Corvane::Api::AppServices::Options options;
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

} // namespace

int main(int argc, char* argv[])
{
    using namespace Corvane;
    if (!Views::AppProcess::prepare(QStringLiteral("corvane"), QStringLiteral("corvane"),
                                    QStringLiteral(CORVANE_VERSION)))
        return 1;
    QGuiApplication application(argc, argv);
    const Platform::ProcessLifetime lifetime;
    const Api::AppServices services(testPeerOptions());

    Views::AppProcess::Options options;
    // Test switches of the app's own tests.
    options.firstFramePicture = qEnvironmentVariable("CORVANE_TEST_FIRST_FRAME");
    options.crashAfterStart = qEnvironmentVariable("CORVANE_TEST_CRASH");
    return Views::AppProcess::run(QGuiApplication::arguments(), options);
}
