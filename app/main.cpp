// corvane: the app. A second start hands its launch to the running app over the session bus.

#include "api/services/AppServices.h"
#include "platform/app/DisplayCheck.h"
#include "platform/app/ProcessLifetime.h"
#include "views/app/AppProcess.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    using namespace Corvane;
    if (!Platform::DisplayCheck::hasDisplay()) {
        std::fprintf(stderr, "%s\n", qPrintable(Platform::DisplayCheck::missingDisplayMessage(
                                         QStringLiteral("corvane"), QStringLiteral("corvane"))));
        return 1;
    }
    QGuiApplication::setApplicationName(QStringLiteral("Corvane"));
    QGuiApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.corvane.Corvane"));
    QGuiApplication application(argc, argv);
    const Platform::ProcessLifetime lifetime;
    const Api::AppServices services;

    Views::AppProcess::Options options;
    // Test switches of the app's own tests.
    options.firstFramePicture = qEnvironmentVariable("CORVANE_TEST_FIRST_FRAME");
    options.crashAfterStart = qEnvironmentVariable("CORVANE_TEST_CRASH");
    return Views::AppProcess::run(QGuiApplication::arguments(), options);
}
