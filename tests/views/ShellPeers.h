#pragma once

#include "api/requests/Connector.h"
#include "api/services/AppServices.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/support/FakeCatalogueServer.h"
#include "viewmodel/CorvaneViewModel.h"

#include <QCoroTask>

#include <QFile>
#include <QString>
#include <QTest>

#include <optional>

namespace Corvane::Tests {

// The servers a session start of the main page talks to, answering from the demo's fixtures:
// geo lookup, discovery, the session, the client information and the dashboard. Each case gets
// app services of its own; the internet probe says "connected" until a case says otherwise.
class ShellPeers {
public:
    static constexpr const char* kSessionPrefix = "/3.0/DemoSession0001/";

    bool start()
    {
        if (!catalogue.start({QStringLiteral("api.test.com"), QStringLiteral("de.discovery.test.com"),
                              QStringLiteral("dialog.api.test.com")})
            || !geo.start({QStringLiteral("geo.test.com")}, false))
            return false;
        useCatalogue({&catalogue, &geo});
        return true;
    }

    // Fresh answers, requests and services for a case.
    void prepare()
    {
        catalogue.clearAnswers();
        catalogue.clearRequests();
        geo.clearRequests();
        HttpTestRoute route;
        route.body = fixture("geoip.json");
        geo.setFallback(route);
        route.body = fixture("discovery.json").replace("@SERVER@", catalogue.host().toUtf8());
        catalogue.answer(QStringLiteral("/3.0/discovery"), route);
        answerSession(200);
        route.body = fixture("clientinfo.json");
        catalogue.answer(QString::fromLatin1(kSessionPrefix) + QStringLiteral("dialog/clientinfo"), route);
        route.body = fixture("dashboard.json");
        catalogue.answer(QString::fromLatin1(kSessionPrefix) + QStringLiteral("dashboard/start"), route);
        auto& container = Platform::SettingsContainer::local();
        container.setText(QStringLiteral("GeoIpServer"), geo.host(QStringLiteral("geo.test.com")));
        container.setText(QStringLiteral("OverrideDiscoveryServer"),
                          QStringLiteral("discovery.test.com:") + QString::number(catalogue.port()));
        container.setText(QStringLiteral("OverrideCorvaneServer"), catalogue.host());
        setOnline(true);
        services.reset();
        services.emplace(catalogueServices());
    }

    // As quitting does: what the pages started (a station's start, a recording) stops before
    // the view model goes, so no start resumes into a module that is gone.
    static void stopActivity(ViewModel::CorvaneViewModel* root)
    {
        if (root)
            QCoro::waitFor(root->StopActivity());
    }

    void end()
    {
        services.reset();
        Api::Requests::Connector::SetInternetProbe({});
    }

    // The session server answers "session/new" with the demo's session (200), or refuses it
    // with a server error.
    void answerSession(int status)
    {
        HttpTestRoute route;
        route.body = status == 200
            ? fixture("session.json")
            : QByteArray(R"({"description":"busy","erroraction":"","errorno":3,"type":"error"})");
        catalogue.answer(QStringLiteral("/3.0/session/new"), route);
    }

    void setOnline(bool connected)
    {
        Api::Requests::Connector::SetInternetProbe([connected] { return connected; });
    }

    int requestsTo(const QString& pathPart) const
    {
        int count = 0;
        for (const auto& request : catalogue.requests())
            count += request.path.contains(pathPart.toUtf8()) ? 1 : 0;
        return count;
    }

    // What the app had on its way (a page's reload, the player's reports) has arrived.
    void waitForQuiet(int quietMs = 500, int deadlineMs = 10000) const { catalogue.waitForQuiet(quietMs, deadlineMs); }

    static QByteArray fixture(const char* name)
    {
        QFile file(QStringLiteral(CORVANE_SOURCE_DIR "/tools/corvane-demo/fixtures/") + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    FakeCatalogueServer catalogue;
    FakeCatalogueServer geo;
    std::optional<Api::AppServices> services;
};

} // namespace Corvane::Tests
