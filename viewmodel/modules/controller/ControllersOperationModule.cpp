/*
 * Keeps the list of live stream, episode and local file controllers, hands them out for use and
 * reports them to the server. A request reuses a live controller or goes through
 * CreateNewController, where Append registers it before its start; it then stays listed until its
 * ready-to-remove event. The list, the index by id and the entries by address change under
 * controllerLockObject, which methods take again while holding it, so it has to be recursive.
 * ActivateModule must run before a stream controller can be made.
 */
#include "viewmodel/modules/controller/ControllersOperationModule.h"

#include "api/events/XmppManager.h"
#include "common/log/ImprovedLogger.h"
#include "controller/StateModule.h"
#include "controller/episode/EpisodeController.h"
#include "controller/local/LocalController.h"
#include "controller/stream/StreamController.h"
#include "platform/async/AsyncGate.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/PoolResume.h"
#include "platform/async/RunOnUi.h"
#include "viewmodel/LocalFileUid.h"
#include "viewmodel/NavigationControllerModule.h"
#include "viewmodel/RadioNavigationViewModel.h"
#include "viewmodel/modules/controller/StreamReportsBridge.h"
#include "viewmodel/modules/request/RequestControllerModule.h"
#include "viewmodel/modules/session/SessionControllerModule.h"

#include <stdexcept>

namespace Corvane::ViewModel::Modules::Controller {

using Common::ControllerState;
using Common::ControllerType;
using Corvane::Controller::ItemController;
using Corvane::Controller::Episode::EpisodeController;
using Corvane::Controller::Local::LocalController;
using Corvane::Controller::Stream::StreamController;

// Held by the creator while a stream controller starts; a request that reuses the controller
// meanwhile waits for the slot and so for the start's end.
struct ControllersOperationModule::PendingStart {
    // The gate stands before its guard because members are destroyed in reverse order: the guard
    // goes first, while the gate it belongs to still exists.
    Platform::AsyncGate gate;
    Platform::AsyncGate::Guard held;
};

namespace {

// Each pointer on the way is checked, so an incomplete station gives an empty string. Lookup and
// registration both use this function and therefore agree on the key.
QString streamUidOf(const ControllersOperationModule::Station& station)
{
    return station && station->data && station->data->stream ? station->data->stream->streamUID : QString();
}

void moduleLog(const QString& line, const QString& full)
{
    Common::Logs::ImprovedLogger::Instance().AddToLog(Common::Logs::ImprovedLogMessage(line, full));
}

} // namespace

// The one bridge made here is shared by the stream controllers that CreateNewController builds.
ControllersOperationModule::ControllersOperationModule() : streamRequests(std::make_shared<StreamReportsBridge>()) {}

// Clearing the entries drops the event subscriptions, whose callbacks hold this module's address,
// before the other members are destroyed. Controllers that someone else still holds may outlive
// the module.
ControllersOperationModule::~ControllersOperationModule()
{
    std::lock_guard lock(controllerLockObject);
    entries.clear();
}

// Keeps bare addresses, so the three modules must outlive their use here. Until this has run
// SessionAndServer throws, and with it the creation of a stream controller.
void ControllersOperationModule::ActivateModule(Session::SessionControllerModule& session,
                                                Request::RequestControllerModule& request,
                                                NavigationControllerModule& navigation)
{
    sessionController = &session;
    requestController = &request;
    navigationController = &navigation;
}

// The first server of the list is used: with servers A and B the result holds A. A missing or
// empty server list ends in an exception, whereas missing session data only yields an empty
// session id.
std::pair<QString, QString> ControllersOperationModule::SessionAndServer() const
{
    const auto& servers = sessionController ? sessionController->DiscoveredServers() : nullptr;
    if (!servers || !servers->server || servers->server->isEmpty())
        throw std::runtime_error("no discovered server to take the controllers to");
    const auto& session = sessionController->SessionData();
    return {session ? session->session_id : QString(), servers->server->first()};
}

// Claims a use of a live stream controller or makes a new one. A controller serves one playback
// and one recording at a time: if the station's controller is playing, a recording request takes
// the same one, while a second playback request finds the flag set and gets another controller
// under the same id. The result is null when the start of a new controller returned false.
QCoro::Task<std::shared_ptr<StreamController>>
ControllersOperationModule::GetStreamControllerForUsing(Station station, bool controllerForPlaying,
                                                        Status controllerStatus)
{
    std::shared_ptr<StreamController> reused;
    std::shared_ptr<PendingStart> pending;
    {
        // Finding the controller, testing its flag and setting it happen under one lock, so two
        // requests cannot both claim the same free use. The block ends before the first co_await,
        // since a mutex must not stay locked while the coroutine is suspended and may resume on
        // another thread.
        std::lock_guard lock(controllerLockObject);
        auto live = std::dynamic_pointer_cast<StreamController>(GetControllerByControllerId(streamUidOf(station)));
        if (live && controllerForPlaying && !live->IsPlayingController()) {
            live->setIsPlayingController(true);
            reused = live;
        } else if (live && !controllerForPlaying && !live->IsRecordingController()) {
            live->setIsRecordingController(true);
            reused = live;
        }
        if (reused) {
            // Copying the shared slot keeps its gate alive even after the creator has cleared it
            // from the entry.
            const auto entry = entries.find(reused.get());
            if (entry != entries.end())
                pending = entry->second.pending;
        }
    }
    if (reused) {
        if (pending) {
            // Waits until the creator lets go of the gate. The guard ends with this block, so the
            // next waiter gets through in turn.
            const auto started = co_await pending->gate.lock();
        }
        if (reused->Status() == ControllerState::STARTED)
            co_return reused;
        // Its start failed or its stream was lost meanwhile: the use goes back, a new one is made.
        if (controllerForPlaying)
            reused->setIsPlayingController(false);
        else
            reused->setIsRecordingController(false);
    }
    co_return co_await CreateNewController(std::move(station), controllerForPlaying, std::move(controllerStatus));
}

// Makes, registers and starts a stream controller. It ends in one of three ways: the started
// controller, null when the start returned false, or the exception the start threw; in the last
// two cases the controller is stopped first. The session and server are fetched before anything is
// registered, so a missing server leaves nothing in the list.
QCoro::Task<std::shared_ptr<StreamController>>
ControllersOperationModule::CreateNewController(Station station, bool controllerForPlaying, Status controllerStatus)
{
    const auto [sessionId, server] = SessionAndServer();
    StreamController::Options options;
    options.trackEvents = &Api::Events::XmppManager::Instance();
    auto controller = std::make_shared<StreamController>(streamRequests, options);
    controller->setIsPlayingController(controllerForPlaying);
    auto pending = std::make_shared<PendingStart>();
    // The gate is taken before Append makes the controller visible. In the other order a second
    // request could find the controller and pass the gate before the start has finished.
    pending->held = co_await pending->gate.lock();
    Append(controller, streamUidOf(station), pending);

    bool started = false;
    std::exception_ptr failure;
    try {
        started = co_await controller->StartController(sessionId, server, station, controllerForPlaying,
                                                       std::move(controllerStatus));
    } catch (...) {
        // C++ allows no co_await inside a catch handler, so the exception is kept here and the
        // stop is awaited further down.
        failure = std::current_exception();
    }
    {
        std::lock_guard lock(controllerLockObject);
        const auto entry = entries.find(controller.get());
        // Requests that come from now on find no slot and go straight to the status check; those
        // that copied it earlier are let through by the release below. The entry may be gone
        // already if the controller was removed during its start.
        if (entry != entries.end())
            entry->second.pending.reset();
    }
    pending->held.release();
    if (failure || !started) {
        // It leaves the list through its ready-to-remove event.
        co_await controller->StopControllerAsync();
        if (failure)
            std::rethrow_exception(failure);
        co_return std::shared_ptr<StreamController>();
    }
    co_return controller;
}

// Claims a use by its flag as for streams, with downloading in place of recording: an episode
// being downloaded can be claimed for playing and keeps its one controller. The start is a plain
// call here, so there is no pending slot to wait for.
std::shared_ptr<EpisodeController>
ControllersOperationModule::GetEpisodeControllerForUsing(EpisodeData episodeDownloadData, bool controllerForPlaying)
{
    {
        std::lock_guard lock(controllerLockObject);
        auto live = std::dynamic_pointer_cast<EpisodeController>(
            GetControllerByControllerId(episodeDownloadData ? episodeDownloadData->episodeUID : QString()));
        if (live && controllerForPlaying && !live->IsPlayingController()) {
            live->setIsPlayingController(true);
            return live;
        }
        if (live && !controllerForPlaying && !live->IsDownloadingController()) {
            live->setIsDownloadingController(true);
            return live;
        }
    }
    return CreateNewController(std::move(episodeDownloadData), controllerForPlaying);
}

std::shared_ptr<EpisodeController> ControllersOperationModule::CreateNewController(EpisodeData episodeDownloadData,
                                                                                   bool controllerForPlaying)
{
    if (!episodeDownloadData)
        throw std::invalid_argument("an episode controller needs its episode");
    auto controller = std::make_shared<EpisodeController>();
    controller->setIsPlayingController(controllerForPlaying);
    // Registered before the start, so that events raised while starting already reach this module.
    // The uid is also read here because the next line moves the data away.
    Append(controller, episodeDownloadData->episodeUID, nullptr);
    controller->StartController(std::move(episodeDownloadData));
    return controller;
}

// A live controller for the file is returned as it is, with no flag tested or set;
// controllerForPlaying counts only when a new one is made. The computed uid is written into the
// file data passed in.
std::shared_ptr<LocalController> ControllersOperationModule::GetLocalControllerForUsing(LocalFileData localFileData,
                                                                                        bool controllerForPlaying)
{
    if (!localFileData || !localFileData->file)
        throw std::invalid_argument("a local controller needs its file");
    // The controller takes its id from the file; the uid keeps same-named files apart.
    localFileData->file->fileUID = LocalFileUid::UidOf(*localFileData);
    if (auto live = std::dynamic_pointer_cast<LocalController>(
            GetControllerByControllerId(localFileData->file->fileUID)))
        return live;
    return CreateNewController(std::move(localFileData), controllerForPlaying);
}

// Relies on GetLocalControllerForUsing having checked the data and set fileUID, as nothing is
// checked again here.
std::shared_ptr<LocalController> ControllersOperationModule::CreateNewController(LocalFileData localFileData,
                                                                                 bool controllerForPlaying)
{
    auto controller = std::make_shared<LocalController>();
    controller->setIsPlayingController(controllerForPlaying);
    Append(controller, localFileData->file->fileUID, nullptr);
    controller->StartController(std::move(localFileData));
    return controller;
}

// Enters the controller in three collections in one locked step. The list holds a reference that
// keeps it alive, entries finds its key, pending start and handlers by address, and byId groups
// controllers with the same key in order of arrival. Two controllers for station "x" give
// byId["x"] two elements. A null pending means there is no start to wait for.
void ControllersOperationModule::Append(const std::shared_ptr<ItemController>& itemController, const QString& key,
                                        std::shared_ptr<PendingStart> pending)
{
    std::lock_guard lock(controllerLockObject);
    Entry& entry = entries[itemController.get()];
    entry.key = key;
    entry.pending = std::move(pending);
    AddEventHandlers(*itemController);
    controllers.append(itemController);
    byId[key].append(itemController);
}

// The callbacks hold this module's address, so the subscriptions must not outlast it; they are
// stored in the controller's entry and go when the entry is erased or its handlers are reset.
void ControllersOperationModule::AddEventHandlers(ItemController& itemController)
{
    std::lock_guard lock(controllerLockObject);
    auto& handlers = entries[&itemController].handlers;
    handlers[0] = itemController.OnControllerStarted.subscribe(
        [this](ItemController* controller) { ItemController_OnControllerStarted(controller); });
    handlers[1] = itemController.OnControllerStopped.subscribe(
        [this](ItemController* controller) { ItemController_OnControllerStopped(controller); });
    handlers[2] = itemController.OnControllerErrorStarting.subscribe(
        [this](ItemController* controller) { ItemController_OnControllerErrorStarting(controller); });
    handlers[3] = itemController.OnControllerReadyToRemove.subscribe(
        [this](ItemController* controller) { ItemController_OnControllerReadyToRemove(controller); });
}

// Resets the subscriptions but leaves the entry in place, because the ready-to-remove handler
// still reads the key from it afterwards.
void ControllersOperationModule::RemoveEventHandlers(ItemController& itemController)
{
    std::lock_guard lock(controllerLockObject);
    const auto entry = entries.find(&itemController);
    if (entry == entries.end())
        return;
    for (auto& handler : entry->second.handlers)
        handler.reset();
}

void ControllersOperationModule::ItemController_OnControllerStarted(ItemController*)
{
    std::lock_guard lock(controllerLockObject);
}

void ControllersOperationModule::ItemController_OnControllerStopped(ItemController*)
{
    std::lock_guard lock(controllerLockObject);
}

void ControllersOperationModule::ItemController_OnControllerErrorStarting(ItemController*)
{
    std::lock_guard lock(controllerLockObject);
}

// This is where a controller leaves the list; the started, stopped and failed-start events leave
// it in. If no entry is found, nothing else is touched.
void ControllersOperationModule::ItemController_OnControllerReadyToRemove(ItemController* itemController)
{
    // Declared outside the locked block so that the list's reference is not dropped, and a
    // destructor possibly run, while the lock is held.
    std::shared_ptr<ItemController> removed;
    {
        std::lock_guard lock(controllerLockObject);
        RemoveEventHandlers(*itemController);
        const auto entry = entries.find(itemController);
        if (entry == entries.end())
            return;
        // Copied, because erasing the entry destroys its key and byId is searched with it below.
        const QString key = entry->second.key;
        entries.erase(entry);
        for (qsizetype i = 0; i < controllers.size(); ++i) {
            if (controllers.at(i).get() == itemController) {
                removed = controllers.takeAt(i);
                break;
            }
        }
        const auto same = byId.find(key);
        if (same != byId.end()) {
            same->removeIf([itemController](const auto& controller) { return controller.get() == itemController; });
            // An empty group must not stay behind: GetControllerByControllerId takes the first
            // element of whatever group it finds.
            if (same->isEmpty())
                byId.erase(same);
        }
    }
    // The controller is still inside its own stop: whoever holds it last lets it go later.
    if (removed)
        Platform::runOnUi([removed] {});
}

// Gives the key that was passed to Append, or an empty string for a controller that is not listed.
// The address is only compared and not followed.
QString ControllersOperationModule::KeyOf(const ItemController* itemController) const
{
    std::lock_guard lock(controllerLockObject);
    const auto entry = entries.find(itemController);
    return entry == entries.end() ? QString() : entry->second.key;
}

// When several controllers share an id, the one added first among those still listed is returned;
// an unknown id gives null.
std::shared_ptr<ItemController>
ControllersOperationModule::GetControllerByControllerId(const QString& controllerId) const
{
    std::lock_guard lock(controllerLockObject);
    const auto same = byId.constFind(controllerId);
    return same == byId.cend() ? nullptr : same->constFirst();
}

// Searches the whole group and not just its first element, since the station's first controller
// may only be playing while a later one records.
std::shared_ptr<StreamController>
ControllersOperationModule::GetRecordingStreamController(const QString& controllerId) const
{
    std::lock_guard lock(controllerLockObject);
    const auto same = byId.constFind(controllerId);
    if (same == byId.cend())
        return nullptr;
    for (const auto& controller : *same) {
        if (controller->IsRecordingController()) {
            if (auto stream = std::dynamic_pointer_cast<StreamController>(controller))
                return stream;
        }
    }
    return nullptr;
}

// The controller added earliest wins if more than one has its playing flag set; null means none
// has.
std::shared_ptr<ItemController> ControllersOperationModule::GetCurrentPlayingController() const
{
    std::lock_guard lock(controllerLockObject);
    for (const auto& controller : controllers) {
        if (controller->IsPlayingController())
            return controller;
    }
    return nullptr;
}

// The member pointer names the flag to test, so one loop serves both recording and downloading.
// The ids returned are the keys from Append, in list order.
QStringList ControllersOperationModule::IdsOf(bool (ItemController::*use)() const) const
{
    std::lock_guard lock(controllerLockObject);
    QStringList ids;
    for (const auto& controller : controllers) {
        if ((controller.get()->*use)())
            ids.append(KeyOf(controller.get()));
    }
    return ids;
}

QStringList ControllersOperationModule::GetCurrentRecordingControllersId() const
{
    return IdsOf(&ItemController::IsRecordingController);
}

QStringList ControllersOperationModule::GetCurrentDownloadingControllersId() const
{
    return IdsOf(&ItemController::IsDownloadingController);
}

// Gives one status for each listed controller, in list order. A single lock covers the loop, so no
// controller is added or removed halfway through.
QList<ControllersOperationModule::Status> ControllersOperationModule::GetAllControllersStates() const
{
    std::lock_guard lock(controllerLockObject);
    QList<Status> states;
    for (const auto& controller : controllers)
        states.append(controller->StateOperator().Status());
    return states;
}

// Returns a copy. Callers stop or await controllers while looping, and a ready-to-remove event may
// shorten the list meanwhile; the copy keeps the loop and its controllers valid without holding
// the lock.
ControllersOperationModule::Controllers ControllersOperationModule::ControllersList() const
{
    std::lock_guard lock(controllerLockObject);
    return controllers;
}

// Acts on the first listed controller with this id and answers true once its stop call has
// returned; false means nothing was stopped. A stream's stop is awaited, while episodes and local
// files stop through a plain call. A match of another type is passed over and the search goes on.
QCoro::Task<bool> ControllersOperationModule::StopControllerById(QString controllerId)
{
    for (const auto& controller : ControllersList()) {
        if (controller->ControllerId() != controllerId)
            continue;
        switch (controller->Type()) {
        case ControllerType::RADIO: co_await controller->StopControllerAsync(); co_return true;
        case ControllerType::EPISODE:
        case ControllerType::LOCAL: controller->StopController(); co_return true;
        default: break;
        }
    }
    co_return false;
}

// Works through the list one by one, each stream's stop finishing before the next controller is
// touched. The answer is true for an empty list as well.
QCoro::Task<bool> ControllersOperationModule::StopAllControllers()
{
    for (const auto& controller : ControllersList()) {
        if (controller->Type() == ControllerType::RADIO)
            co_await controller->StopControllerAsync();
        else
            controller->StopController();
    }
    co_return true;
}

// Takes the controllers over to the current session and server, read once so that each gets the
// same pair. The playback report follows only after the controllers are done. A failure is logged
// and passed on, in which case the recording report is not started.
QCoro::Task<bool> ControllersOperationModule::SetControllersToZeroState()
{
    try {
        const auto [sessionId, server] = SessionAndServer();
        for (const auto& controller : ControllersList())
            co_await controller->SetControllerToZeroState(sessionId, server);
        co_await SynchronizePlaybackWithServer();
    } catch (...) {
        const QString text = Platform::exceptionText(std::current_exception());
        moduleLog(QStringLiteral("SetControllersToZeroState : EXCEPTION : ") + text, QStringLiteral(""));
        throw;
    }
    SynchronizeRecordingWithServer();
    co_return true;
}

// Reports the playing station to the server with the state "play"; if nothing plays, or what plays
// is not a stream, no request is sent. The session and request modules must be set by then.
// SetControllersToZeroState ensures it, since SessionAndServer throws before ActivateModule has
// run.
QCoro::Task<> ControllersOperationModule::SynchronizePlaybackWithServer()
{
    const auto playing = GetCurrentPlayingController();
    if (!playing || playing->Type() != ControllerType::RADIO)
        co_return;
    auto parameters = std::make_shared<Types::Requests::CommonParameters>();
    parameters->RequestType = Common::RequestType::UPDATE_STATE;
    parameters->BroadcastType = Common::BroadcastType::RADIO;
    parameters->RequestSpace = Common::HttpRequestSpace::REGULAR;
    parameters->ItemId = playing->ControllerId();
    parameters->NewState = QStringLiteral("play");
    co_await requestController->SendCommonRequest(sessionController->DiscoveredServers(),
                                                  sessionController->SessionData(), sessionController->GeoData(),
                                                  parameters);
    // The footer's view of the playing station, asked again on the new session; its answer is
    // not read here.
    if (navigationController) {
        if (auto* radio = dynamic_cast<RadioNavigationViewModel*>(navigationController->RadioNavigation()))
            co_await radio->GetRadioItemFromUid(playing->ControllerId(), QStringLiteral("footer"));
    }
}

// Starts the report and returns without waiting, so its outcome does not reach the caller. The ids
// are collected inside the task and show the list as it is then, not at the call. The task uses
// this module and must not outlive it.
void ControllersOperationModule::SynchronizeRecordingWithServer()
{
    Platform::fireAndForget(
        [this]() -> QCoro::Task<> {
            co_await Platform::PoolResume::ensure();
            co_await SendRecordingReports(GetCurrentRecordingControllersId(), *sessionController, *requestController);
        },
        QStringLiteral("SynchronizeRecordingWithServer"));
}

// Sends the same ids in two requests, one after the other, that differ in their resource: ids a
// and b go out as [a, b] both times. An empty list is sent too, and if the first request throws,
// the second is not sent. The session and request modules are held by reference and must live
// until the coroutine ends.
QCoro::Task<> ControllersOperationModule::SendRecordingReports(QStringList recording,
                                                               const Session::SessionControllerModule& session,
                                                               const Request::RequestControllerModule& request)
{
    const QStringList resources{QStringLiteral("radio"), QStringLiteral("")};
    for (const QString& resource : resources) {
        auto parameters = std::make_shared<Types::Requests::CommonParameters>();
        parameters->RequestType = Common::RequestType::UPDATE_RECORDING;
        parameters->RequestSpace = Common::HttpRequestSpace::REGULAR;
        parameters->StringItems = recording;
        parameters->Resource = resource;
        co_await request.SendCommonRequest(session.DiscoveredServers(), session.SessionData(), session.GeoData(),
                                           parameters);
    }
}

// Passes the call on to the episode controllers and skips the others by type. The loop works on a
// copy of the list, so the lock is not held during the calls.
void ControllersOperationModule::WearOutEpisodeDownloaderStickers()
{
    for (const auto& controller : ControllersList()) {
        if (controller->Type() != ControllerType::EPISODE)
            continue;
        if (auto episode = std::dynamic_pointer_cast<EpisodeController>(controller))
            episode->WearOutSticker();
    }
}

// The copy matters here: a controller stopped in this loop may raise ready-to-remove and leave the
// list while the loop is still running.
void ControllersOperationModule::DeleteReadyEpisodeDownloaderStickers()
{
    for (const auto& controller : ControllersList()) {
        if (controller->Type() != ControllerType::EPISODE)
            continue;
        if (auto episode = std::dynamic_pointer_cast<EpisodeController>(controller))
            episode->StopReadyDownloadingControllers();
    }
}

} // namespace Corvane::ViewModel::Modules::Controller
