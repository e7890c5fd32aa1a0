#pragma once

#include "api/broadcast/BroadcastRequestParts.h"
#include "api/requests/Connector.h"
#include "common/settings/ApplicationSettings.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/RecordingNavigationViewModels.h"
#include "tests/helpers/ScriptedFrameHost.h"
#include "tests/helpers/ScriptedPageHost.h"
#include "tests/support/FakeCatalogueServer.h"
#include "viewmodel/CorvaneViewModel.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace Corvane::Tests {

// A JSON answer of the fake server.
inline HttpTestRoute jsonAnswer(const QByteArray& body)
{
    HttpTestRoute route;
    route.headers << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
    route.body = body;
    return route;
}

// The session module names the fake server: its one server, session "sid-7", country DE at
// 52.52/13.40.
inline void useCatalogueSession(ViewModel::Modules::Session::SessionControllerModule& session,
                                const FakeCatalogueServer& server)
{
    auto servers = std::make_shared<Types::Session::DiscoveredServersModel>();
    servers->server = QStringList{server.host()};
    session.CopyDiscoveredServersData(servers);
    auto sessionData = std::make_shared<Types::Session::SessionDataModel>();
    sessionData->session_id = QStringLiteral("sid-7");
    session.CopySessionData(sessionData);
    auto geo = std::make_shared<Types::Session::GeoDataModel>();
    geo->country_code = QStringLiteral("de");
    geo->latitude = QStringLiteral("52.52");
    geo->longitude = QStringLiteral("13.40");
    session.CopyGeoData(geo);
}

// One browse case: app services of its own, requests flowing, a landscape view in a tile
// layout, and a server that answers "{}" where no answer was set.
inline void prepareBrowseCase(std::optional<Api::AppServices>& services, FakeCatalogueServer& server)
{
    services.emplace(catalogueServices());
    Api::Requests::Connector::SetInternetProbe([] { return true; });
    Api::Requests::Connector::SetFreezeStateForRegularRequests(false);
    Api::Broadcast::BroadcastRequestParts::SetLandscapeProbe([] { return true; });
    Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("SpacedTiles"));
    server.clearAnswers();
    server.setFallback(jsonAnswer("{}"));
}

// A central view model whose session names the fake catalogue server (session "sid-7",
// country DE at 52.52/13.40), with recording page view models and playback units, a scripted
// frame, and a 1000 by 700 page registered with the size module (six desktop columns).
class NavigationTestRig {
public:
    // setUp may put real page view models in place of recording ones before the first activation.
    explicit NavigationTestRig(const FakeCatalogueServer& server, const QString& pageName = QStringLiteral("radioPage"),
                               const std::function<void(RecordingNavigationViewModels&)>& setUp = {})
        : vm(std::make_unique<ViewModel::CorvaneViewModel>()), views(std::make_shared<RecordingNavigationViewModels>()),
          units(views->log)
    {
        if (setUp)
            setUp(*views);
        auto& session = *vm->SessionController();
        useCatalogueSession(session, server);
        vm->RequestController()->ActivateModule(session);
        vm->NavigationController()->SetViewModelFactory(views);
        vm->NavigationController()->SetPlaybackUnits(&units);
        vm->FrameNavigator()->ActivateModule(frame);
        activateNavigation();
        vm->SizeController()->ActivateModule(*vm);
        page.name = pageName;
        page.width = 1000;
        page.height = 700;
        vm->SizeController()->SetPage(&page);
    }

    ~NavigationTestRig() { vm->SizeController()->SetPage(nullptr); }

    void activateNavigation() { vm->NavigationController()->ActivateModule(*vm); }

    ViewModel::PageNavigationViewModel& pageNavigation() const { return *vm->NavigationController()->PageNavigation(); }
    RecordingListPage& dashboard() const
    {
        return static_cast<RecordingListPage&>(*vm->NavigationController()->DashboardNavigation());
    }
    RecordingListPage& radio() const
    {
        return static_cast<RecordingListPage&>(*vm->NavigationController()->RadioNavigation());
    }
    RecordingListPage& podcast() const
    {
        return static_cast<RecordingListPage&>(*vm->NavigationController()->PodcastNavigation());
    }
    RecordingEpisodePage& episode() const
    {
        return static_cast<RecordingEpisodePage&>(*vm->NavigationController()->EpisodeNavigation());
    }
    RecordingStatusUpdater& status() const
    {
        return static_cast<RecordingStatusUpdater&>(*vm->NavigationController()->StatusUpdater());
    }
    RecordingRecordPage& record() const
    {
        return static_cast<RecordingRecordPage&>(*vm->NavigationController()->RecordNavigation());
    }
    // The calls of the page view models and units, without their constructions.
    QStringList calls() const
    {
        QStringList seen;
        for (const QString& entry : *views->log) {
            if (!entry.endsWith(QLatin1String(" created")))
                seen << entry;
        }
        return seen;
    }

    const std::unique_ptr<ViewModel::CorvaneViewModel> vm;
    const std::shared_ptr<RecordingNavigationViewModels> views;
    RecordingPlaybackUnits units;
    ScriptedFrameHost frame;
    ScriptedPageHost page;
};

} // namespace Corvane::Tests
