// corvane: the app. A second start hands its launch to the running app over the session bus.

#include "api/services/AppServices.h"
#include "platform/app/ProcessLifetime.h"
#include "views/app/AppProcess.h"
#include "views/app/TestPeerSwitches.h"

#include <QGuiApplication>

int main(int argc, char* argv[])
{
    using namespace Corvane;
    if (!Views::AppProcess::prepare(QStringLiteral("corvane"), QStringLiteral("corvane"),
                                    QStringLiteral(CORVANE_VERSION)))
        return 1;
    QGuiApplication application(argc, argv);
    const Platform::ProcessLifetime lifetime;
    // Unless a test switch names loopback peers, the services' own defaults.
    const Api::AppServices services(Views::TestPeerSwitches::servicesOptions());

    Views::AppProcess::Options options;
    // Test switches of the app's own tests.
    options.firstFramePicture = qEnvironmentVariable("CORVANE_TEST_FIRST_FRAME");
    options.crashAfterStart = qEnvironmentVariable("CORVANE_TEST_CRASH");
    return Views::AppProcess::run(QGuiApplication::arguments(), options);
}
