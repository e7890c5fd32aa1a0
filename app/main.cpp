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
    // Test switches of the end-to-end tests and the app's benchmarks, which start the peers on
    // loopback; unset, the services' own defaults.
    const Api::AppServices services(Views::TestPeerSwitches::servicesOptions());

    Views::AppProcess::Options options;
    // Test switches of the app's own tests.
    options.firstFramePicture = qEnvironmentVariable("CORVANE_TEST_FIRST_FRAME");
    options.crashAfterStart = qEnvironmentVariable("CORVANE_TEST_CRASH");
    options.sceneRectsFile = qEnvironmentVariable("CORVANE_TEST_SCENE_RECTS");
    options.audioSink = qgetenv("CORVANE_TEST_AUDIO_SINK");
    return Views::AppProcess::run(QGuiApplication::arguments(), options);
}
