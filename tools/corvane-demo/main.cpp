// corvane-demo: the app against local peers (a catalogue server and an icecast mount on
// loopback) for `make run`, with the demo's servers in a copy of the user's settings.
//
// corvane-demo [--no-demo] [--out DIR] [--quit-after-first-frame] [--quit-when-dashboard-filled]
//              [app arguments...]

#include "DashboardWatch.h"
#include "DemoPeers.h"
#include "DemoRecordings.h"
#include "DemoSettings.h"

#include "api/services/AppServices.h"
#include "common/files/FolderWorker.h"
#include "platform/app/ProcessLifetime.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/SettingsContainer.h"
#include "views/app/AppProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <memory>

using namespace Corvane;

namespace {

// Flushed line by line, so that a reader on a pipe sees each message when it is printed and not
// when the buffer fills.
void say(const QString& line)
{
    std::fprintf(stdout, "corvane-demo: %s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

// Locals are destroyed in reverse order, and the demo relies on it: the services go first, then
// the settings, which flush into their folder before removing it, and the peers last. Keep the
// declarations in this order.
int main(int argc, char* argv[])
{
    if (!Views::AppProcess::prepare(QStringLiteral("corvane-demo"), QStringLiteral("make run"),
                                    QStringLiteral(CORVANE_VERSION)))
        return 1;
    QGuiApplication application(argc, argv);
    const Platform::ProcessLifetime lifetime;

    QStringList appArguments{QGuiApplication::arguments().value(0)};
    bool noDemo = false;
    bool quitWhenFilled = false;
    QString out;
    Views::AppProcess::Options options;
    // Read after the application is constructed, when Qt has already taken out the options it
    // handles itself, such as -platform.
    const QStringList arguments = QGuiApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == u"--no-demo")
            noDemo = true;
        else if (arguments[i] == u"--quit-after-first-frame")
            options.quitAfterFirstFrame = true;
        else if (arguments[i] == u"--quit-when-dashboard-filled")
            quitWhenFilled = true;
        else if (arguments[i] == u"--out" && i + 1 < arguments.size())
            out = arguments[++i];
        else
            appArguments << arguments[i];
    }

    // With a server of the user's own, neither peers nor a settings copy are made and the app runs
    // on its normal configuration.
    if (noDemo || DemoSettings::userConfiguredServer()) {
        say(noDemo ? QStringLiteral("the app with the configured servers")
                   : QStringLiteral("a server is configured: the app without the demo peers"));
        const Api::AppServices services;
        return Views::AppProcess::run(appArguments, options);
    }

    QElapsedTimer demoSetUp;
    demoSetUp.start();
    DemoPeers peers;
    QString error;
    if (!peers.start(QStringLiteral(CORVANE_DEMO_FIXTURES), &error)) {
        std::fprintf(stderr, "corvane-demo: %s\n", qPrintable(error));
        return 1;
    }
    DemoSettings settings;
    if (!settings.prepare()) {
        std::fprintf(stderr, "corvane-demo: no temporary folder for the demo's settings\n");
        return 1;
    }
    Api::AppServices::Options servicesOptions;
    servicesOptions.http = Platform::HttpClient::defaultSettings();
    // Both values come from the running peers: the certificate file lets the client accept the
    // catalogue server's TLS, and the overrides lead the demo's host names to loopback.
    servicesOptions.http.caFile = peers.caFile();
    servicesOptions.http.resolveOverrides = peers.resolveOverrides();
    servicesOptions.storage.config = settings.configFolder();
    const Api::AppServices services(servicesOptions);

    // Written only after the services were built with the copy as their configuration folder;
    // earlier, these values could land in the user's own settings.
    auto& container = Platform::SettingsContainer::local();
    container.setText(QStringLiteral("GeoIpServer"), peers.geoServer());
    container.setText(QStringLiteral("OverrideDiscoveryServer"), peers.discoveryServer());
    container.setText(QStringLiteral("OverrideCorvaneServer"), peers.catalogueServer());
    try {
        if (out.isEmpty())
            out = Platform::AppFolders::musicLibrary() + QStringLiteral("/Corvane Demo");
        // A relative --out is taken from the working directory: "rec" started in /tmp becomes
        // /tmp/rec.
        out = QDir(out).absolutePath();
        // mkpath also succeeds when the folder is already there. The throw joins this failure with
        // those of the two setters in the one handler below.
        if (!QDir().mkpath(out))
            throw std::runtime_error("cannot make the folder");
        Common::FolderWorker::SetTrackFolder(out);
        Common::FolderWorker::SetContinuousFolder(out);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "corvane-demo: recordings folder %s: %s\n", qPrintable(out), failure.what());
        return 1;
    }
    say(QStringLiteral("catalogue server https://%1, stream %2")
            .arg(peers.catalogueServer(), peers.streamUrl().toString()));
    say(QStringLiteral("recordings go to %1").arg(out));
    // Songs and continuous recordings share the folder out, so one check for emptiness inside
    // seed() covers both.
    const QString seeded = DemoRecordings::seed(
        out, Common::FolderWorker().GetFolderForPodcastDownloading(QStringLiteral("podcast"), QStringLiteral("individual")));
    if (!seeded.isEmpty())
        say(seeded);
    // The start benchmark counts the app's start without the demo's own: its peers, its copy of
    // the settings and the recordings it seeds, none of which an installed app does.
    say(QStringLiteral("demo set up in %1 ms").arg(double(demoSetUp.nsecsElapsed()) / 1e6, 0, 'f', 1));
    std::unique_ptr<DashboardWatch> watch;
    // Created before run() so that the filter is in place when the window is first exposed.
    if (quitWhenFilled)
        watch = std::make_unique<DashboardWatch>();

    const int code = Views::AppProcess::run(appArguments, options);
    say(QStringLiteral("the app ended; the peers end with it"));
    return code;
}
