// corvane: the app. A second start hands its launch to the running app over the session bus.

#include "api/services/AppServices.h"
#include "platform/app/ProcessLifetime.h"
#include "views/app/AppProcess.h"

#include <QGuiApplication>

int main(int argc, char* argv[])
{
    using namespace Corvane;
    if (!Views::AppProcess::prepare(QStringLiteral("corvane"), QStringLiteral("corvane"),
                                    QStringLiteral(CORVANE_VERSION)))
        return 1;
    QGuiApplication application(argc, argv);
    const Platform::ProcessLifetime lifetime;
    // Test switches of the end-to-end tests, which start the catalogue server on loopback: the
    // CA file that replaces the system store, and "host:port:address" entries the names resolve
    // by (comma-separated).
    Api::AppServices::Options servicesOptions;
    servicesOptions.http.caFile = qEnvironmentVariable("CORVANE_TEST_CA_FILE");
    servicesOptions.http.resolveOverrides =
        qEnvironmentVariable("CORVANE_TEST_RESOLVE").split(u',', Qt::SkipEmptyParts);
    const Api::AppServices services(servicesOptions);

    Views::AppProcess::Options options;
    // Test switches of the app's own tests.
    options.firstFramePicture = qEnvironmentVariable("CORVANE_TEST_FIRST_FRAME");
    options.crashAfterStart = qEnvironmentVariable("CORVANE_TEST_CRASH");
    options.sceneRectsFile = qEnvironmentVariable("CORVANE_TEST_SCENE_RECTS");
    options.audioSink = qgetenv("CORVANE_TEST_AUDIO_SINK");
    return Views::AppProcess::run(QGuiApplication::arguments(), options);
}
