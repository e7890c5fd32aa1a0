#pragma once

#include "api/requests/Connector.h"
#include "common/files/FolderWorker.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/IcecastServer.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/NavigationControllerModule.h"
#include "viewmodel/modules/controller/ControllersOperationModule.h"
#include "viewmodel/modules/request/RequestControllerModule.h"
#include "viewmodel/modules/session/SessionControllerModule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace Corvane::Tests {

// The peers of the recording and playback switches: the catalogue server (session, mirror lists,
// reports) and an icecast station whose mirror list it hands out, with the session, request
// and navigation modules set up on them as a session start leaves them.
class SwitchPeers {
public:
    struct RecordingReport {
        QStringList recording;
        // Null when the body had none.
        QString resource;
    };

    static constexpr const char* SessionId = "sid-switch";

    // Starts the catalogue server and, with a mount, the icecast station (an MP3 tone at 128 kbps).
    bool start(QString* error, bool withStation = true)
    {
        if (!catalogue.start()) {
            *error = QStringLiteral("the catalogue server did not start");
            return false;
        }
        useCatalogue({&catalogue});
        Api::Requests::Connector::SetInternetProbe([] { return true; });
        Api::Requests::Connector::SetFreezeStateForRegularRequests(false);
        HttpTestRoute fine;
        fine.body = "{}";
        catalogue.setFallback(fine);
        Common::FolderWorker::CheckForFolderExisting();

        auto geo = std::make_shared<Types::Session::GeoDataModel>();
        geo->country_code = QStringLiteral("de");
        auto servers = std::make_shared<Types::Session::DiscoveredServersModel>();
        servers->server = QStringList{catalogue.host()};
        auto sessionData = std::make_shared<Types::Session::SessionDataModel>();
        sessionData->session_id = QString::fromLatin1(SessionId);
        session.CopyGeoData(geo);
        session.CopyDiscoveredServersData(servers);
        session.CopySessionData(sessionData);
        request.ActivateModule(session);

        if (!withStation)
            return true;
        if (!IcecastServer::toolsPresent()) {
            *error = QStringLiteral("icecast2, ezstream, sox or lame is not installed");
            return false;
        }
        const QString intake = work.filePath(QStringLiteral("intake.mp3"));
        if (!AudioFixtures::makeMp3At(intake, 6,
                                      {QStringLiteral("--cbr"), QStringLiteral("-b"), QStringLiteral("128")})) {
            *error = QStringLiteral("no MP3 intake");
            return false;
        }
        IcecastServer::Options options;
        options.intakeFile = intake;
        options.burstSizeBytes = icecastBurstBytes;
        icecast = std::make_unique<IcecastServer>(options);
        return icecast->start(error);
    }

    // The station of that stream uid; the catalogue lists the icecast mount as its one mirror
    // (or a dead address).
    std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> station(const QString& uid, bool reachable = true)
    {
        return stationAt(uid, reachable && icecast ? icecast->streamUrl().toString()
                                                   : QStringLiteral("http://127.0.0.1:9/none"));
    }

    // The station of that stream uid, whose one mirror is the given address.
    std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> stationAt(const QString& uid,
                                                                               const QString& mirror)
    {
        QJsonObject mirrors =
            QJsonDocument::fromJson(FakeCatalogueServer::fixture(QStringLiteral("mirrors.json"))).object();
        mirrors[QStringLiteral("streamUID")] = uid;
        mirrors[QStringLiteral("mirrors")] = QJsonArray{mirror};
        HttpTestRoute route;
        route.body = QJsonDocument(mirrors).toJson(QJsonDocument::Compact);
        catalogue.answer(QStringLiteral("/3.0/") + QLatin1String(SessionId) + QStringLiteral("/broadcaststream/") + uid
                             + QStringLiteral("/mirrors"),
                         route);

        auto entity = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntity>();
        entity->data = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntityData>();
        entity->data->stream = std::make_shared<Types::Radio::BroadcastRadioStream>();
        entity->data->stream->streamUID = uid;
        entity->data->stream->name = QStringLiteral("Station ") + uid;
        entity->data->stream->streamDisplayType = QStringLiteral("MP3");
        return entity;
    }

    int listeners() const
    {
        QString error;
        return icecast ? icecast->listenerCount(&error) : -1;
    }

    // The recording reports the catalogue server received, in order of arrival.
    QList<RecordingReport> recordingReports() const
    {
        QList<RecordingReport> reports;
        for (const auto& seen : catalogue.requests()) {
            if (!seen.path.endsWith("/broadcast/radio/update_recording"))
                continue;
            const QJsonObject body = QJsonDocument::fromJson(seen.request.body).object();
            RecordingReport report;
            for (const auto& id : body.value(QStringLiteral("recording")).toArray())
                report.recording.append(id.toString());
            if (body.contains(QStringLiteral("resource")))
                report.resource = body.value(QStringLiteral("resource")).toString();
            reports.append(report);
        }
        return reports;
    }

    // A controllers module on the session, request and navigation modules, the requests of
    // earlier cases forgotten.
    std::unique_ptr<ViewModel::Modules::Controller::ControllersOperationModule> controllers()
    {
        catalogue.clearRequests();
        auto module = std::make_unique<ViewModel::Modules::Controller::ControllersOperationModule>();
        module->ActivateModule(session, request, navigation);
        return module;
    }

    // Stops every controller of the module; true once the station has no listener left.
    bool stopControllers(ViewModel::Modules::Controller::ControllersOperationModule& module)
    {
        awaitTask(module.StopAllControllers());
        return QTest::qWaitFor([this] { return listeners() == 0; }, 20000);
    }

    // Requests whose path holds the text.
    int requestsTo(const QByteArray& pathPart) const
    {
        int count = 0;
        for (const auto& seen : catalogue.requests())
            count += seen.path.contains(pathPart) ? 1 : 0;
        return count;
    }

    // Read by start(): what the station's server sends a new listener at once.
    int icecastBurstBytes = 0;
    FakeCatalogueServer catalogue;
    std::unique_ptr<IcecastServer> icecast;
    ViewModel::Modules::Session::SessionControllerModule session;
    ViewModel::Modules::Request::RequestControllerModule request;
    ViewModel::NavigationControllerModule navigation;

private:
    QTemporaryDir work;
};

} // namespace Corvane::Tests
