#pragma once

#include "api/stream/StreamRequests.h"
#include "controller/ItemController.h"
#include "platform/core/EventSubscription.h"
#include "types/LivingItems/ControllerStatus.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QStringList>

#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Corvane::Controller::Stream {
class StreamController;
}

namespace Corvane::Controller::Episode {
class EpisodeController;
}

namespace Corvane::Controller::Local {
class LocalController;
}

namespace Corvane::ViewModel {
class NavigationControllerModule;
}

namespace Corvane::ViewModel::Modules::Session {
class SessionControllerModule;
}

namespace Corvane::ViewModel::Modules::Request {
class RequestControllerModule;
}

namespace Corvane::ViewModel::Modules::Controller {

class StreamReportsBridge;

// The owner of the running item controllers (stations, episodes, local files), which the
// player, the recorder and the downloader share: one controller may play, record and download
// its item at once. The constructor only makes the empty list and the stream reporter; it
// subscribes to nothing and sends nothing.
//
// Threading: the look-ups and stops are called on the UI thread; the reports and the
// ready-to-remove handler may run on pool threads. Every read and change of the list takes
// controllerLockObject (re-entrant), which is never held across an await or a call into a
// controller: walks that call controllers walk a snapshot, and the look-up and flag change of
// a reuse are one locked step, so two requests never take the same use of one controller.
class ControllersOperationModule {
public:
    using Controllers = QList<std::shared_ptr<Corvane::Controller::ItemController>>;
    using Station = std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity>;
    using EpisodeData = std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>;
    using LocalFileData = std::shared_ptr<Types::Local::BroadcastLocalSingleFileEntity>;
    using Status = std::shared_ptr<Types::LivingItems::ControllerStatus>;

    ControllersOperationModule();
    ~ControllersOperationModule();
    ControllersOperationModule(const ControllersOperationModule&) = delete;
    ControllersOperationModule& operator=(const ControllersOperationModule&) = delete;

    void ActivateModule(Session::SessionControllerModule& sessionController,
                        Request::RequestControllerModule& requestController,
                        NavigationControllerModule& navigationController);

    // The live controller of the station when it is free for this use (it is then marked),
    // else a new one, started; none when the new one did not start. A reused controller that
    // is still starting is handed out once its start has ended.
    QCoro::Task<std::shared_ptr<Corvane::Controller::Stream::StreamController>>
    GetStreamControllerForUsing(Station station, bool controllerForPlaying, Status controllerStatus);
    std::shared_ptr<Corvane::Controller::Episode::EpisodeController>
    GetEpisodeControllerForUsing(EpisodeData episodeDownloadData, bool controllerForPlaying);
    // The file's controller as it is, whatever its flags; else a new one.
    std::shared_ptr<Corvane::Controller::Local::LocalController> GetLocalControllerForUsing(LocalFileData localFileData,
                                                                                            bool controllerForPlaying);

    // The oldest controller of that id (case-sensitive), or none.
    std::shared_ptr<Corvane::Controller::ItemController> GetControllerByControllerId(const QString& controllerId) const;
    // The oldest stream controller of that id that records, or none.
    std::shared_ptr<Corvane::Controller::Stream::StreamController>
    GetRecordingStreamController(const QString& controllerId) const;
    std::shared_ptr<Corvane::Controller::ItemController> GetCurrentPlayingController() const;
    // Never null: empty when nothing records.
    QStringList GetCurrentRecordingControllersId() const;
    QStringList GetCurrentDownloadingControllersId() const;
    QList<Status> GetAllControllersStates() const;

    QCoro::Task<bool> StopControllerById(QString controllerId);
    // Stops every controller of the list as it is at the call, each once.
    QCoro::Task<bool> StopAllControllers();
    // After a new session: every controller takes the new session over, then the playing
    // station and the recorded ones are reported again. Fails (for its caller only) without a
    // discovered server.
    QCoro::Task<bool> SetControllersToZeroState();
    QCoro::Task<> SynchronizePlaybackWithServer();
    // Reports the recorded stations from a pool task and returns at once; a failed report is
    // logged.
    void SynchronizeRecordingWithServer();
    // The two reports of the recorded stations (the whole set: "radio", then no resource).
    static QCoro::Task<> SendRecordingReports(QStringList recording, const Session::SessionControllerModule& session,
                                              const Request::RequestControllerModule& request);

    void WearOutEpisodeDownloaderStickers();
    void DeleteReadyEpisodeDownloaderStickers();

    // A snapshot of the running controllers, oldest first.
    Controllers ControllersList() const;

    Session::SessionControllerModule* SessionController() const { return sessionController; }
    Request::RequestControllerModule* RequestController() const { return requestController; }
    NavigationControllerModule* NavigationController() const { return navigationController; }

private:
    struct PendingStart;

    QCoro::Task<std::shared_ptr<Corvane::Controller::Stream::StreamController>>
    CreateNewController(Station station, bool controllerForPlaying, Status controllerStatus);
    std::shared_ptr<Corvane::Controller::Episode::EpisodeController>
    CreateNewController(EpisodeData episodeDownloadData, bool controllerForPlaying);
    std::shared_ptr<Corvane::Controller::Local::LocalController> CreateNewController(LocalFileData localFileData,
                                                                                     bool controllerForPlaying);
    // Subscribes the four handlers and appends the controller under the item's id, in one
    // locked step.
    void Append(const std::shared_ptr<Corvane::Controller::ItemController>& itemController, const QString& key,
                std::shared_ptr<PendingStart> pending);
    void AddEventHandlers(Corvane::Controller::ItemController& itemController);
    void RemoveEventHandlers(Corvane::Controller::ItemController& itemController);
    // Session id and first discovered server; throws without a server.
    std::pair<QString, QString> SessionAndServer() const;
    // The ids of the controllers in that use, in list order.
    QStringList IdsOf(bool (Corvane::Controller::ItemController::*use)() const) const;
    // The item id a listed controller was made for; null for one not listed.
    QString KeyOf(const Corvane::Controller::ItemController* itemController) const;

    void ItemController_OnControllerStarted(Corvane::Controller::ItemController* itemController);
    void ItemController_OnControllerStopped(Corvane::Controller::ItemController* itemController);
    void ItemController_OnControllerErrorStarting(Corvane::Controller::ItemController* itemController);
    void ItemController_OnControllerReadyToRemove(Corvane::Controller::ItemController* itemController);

    mutable std::recursive_mutex controllerLockObject;
    Session::SessionControllerModule* sessionController = nullptr;
    Request::RequestControllerModule* requestController = nullptr;
    NavigationControllerModule* navigationController = nullptr;
    const std::shared_ptr<StreamReportsBridge> streamRequests;
    Controllers controllers;
    // What the module keeps of each listed controller: the item id it was made for (a stream
    // controller learns it only during its start), its four handlers, and while it starts the
    // slot a reuse waits on.
    struct Entry {
        QString key;
        std::array<Platform::EventSubscription, 4> handlers;
        std::shared_ptr<PendingStart> pending;
    };
    std::unordered_map<const Corvane::Controller::ItemController*, Entry> entries;
    // The listed controllers of each item id, oldest first: the look-ups by id.
    QHash<QString, Controllers> byId;
};

} // namespace Corvane::ViewModel::Modules::Controller
