/*
 * Builds the list of what is running now: recordings reported by the answer to a request, followed
 * by episode downloads taken from the local controllers. A refresh first empties the page state,
 * awaits the recordings, then collects the downloads, glues both lists and publishes the result
 * together with the block's count. The downloads are gathered after the await, so they are current
 * when the list is shown.
 */
#include "viewmodel/recordingtab/OngoingViewer.h"

#include "api/broadcast/BroadcastHelper.h"
#include "controller/downloader/DownloadSticker.h"
#include "controller/episode/EpisodeController.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "viewmodel/modules/controller/ControllersOperationModule.h"
#include "viewmodel/modules/request/RequestControllerModule.h"
#include "viewmodel/modules/size/SizeControllerModule.h"

#include <QPointer>

namespace Corvane::ViewModel::RecordingTab {

OngoingViewer::OngoingViewer(Modules::Request::RequestControllerModule* requestController,
                             Modules::Controller::ControllersOperationModule* controllersModule,
                             Modules::Size::SizeControllerModule* sizeController, QObject* parent)
    : QObject(parent), requestController(requestController), controllersModule(controllersModule),
      sizeController(sizeController), blockParameters(std::make_unique<BlockParametersModel>()),
      broadcastPageState(std::make_unique<PageStateModel>())
{
}

QCoro::Task<> OngoingViewer::RefreshOngoingList()
{
    QPointer<OngoingViewer> self(this);
    // Clears the old entries before the wait; if the request throws, the page stays empty, as
    // nothing here catches it.
    NullableSource();
    const auto recordings = co_await RefreshRecordingList(sizeController->GetActualColumnNumber());
    // The viewer may be gone after the wait. RefreshRecordingList itself touches no member after
    // its own await, so this is the first place that has to check.
    if (!self)
        co_return;
    const Items downloads = RefreshDownloadingList();
    ListView glued = GlueLists(recordings, downloads);
    // Nothing is running: the page state is still empty from NullableSource, so only the count
    // needs setting.
    if (!glued) {
        blockParameters->SetItemsInBlock(0);
        co_return;
    }
    auto data = *glued->Data();
    // Numbered after gluing, so positions run across recordings and downloads as one list.
    Api::Broadcast::BroadcastHelper::NumerateTheItems(data);
    blockParameters->SetItemsInBlock(static_cast<int>(data.size()));
    ConstructPageDueLayout(std::move(glued));
}

QCoro::Task<std::optional<OngoingViewer::Items>> OngoingViewer::RefreshRecordingList(qint32 tileCountDivider)
{
    const auto answer = co_await requestController->SendItemRequest(
        PageStateModel::RECORD_CORE_PATH, QStringLiteral("recording_radio"), QStringLiteral("radio"),
        QStringLiteral("record"), tileCountDivider);
    // A missing answer, another kind of list and a list without data all end as nullopt, so the
    // downloads can still be shown without the recordings.
    if (!answer || !answer->IsListViewPresent<Types::Radio::BroadcastRadioListView>()
        || !answer->BroadcastListViewAnswer->Data())
        co_return std::nullopt;
    co_return *answer->BroadcastListViewAnswer->Data();
}

OngoingViewer::Items OngoingViewer::RefreshDownloadingList()
{
    // In this order an ended download is listed once more before its controller goes.
    controllersModule->DeleteReadyEpisodeDownloaderStickers();
    controllersModule->WearOutEpisodeDownloaderStickers();
    Items stickers;
    // The module hands out a snapshot taken under its lock.
    for (const auto& controller : controllersModule->ControllersList()) {
        if (!controller || controller->Type() != Common::ControllerType::EPISODE)
            continue;
        const auto* episode = dynamic_cast<const Corvane::Controller::Episode::EpisodeController*>(controller.get());
        // A controller that is no EpisodeController despite its type, or that has no sticker yet,
        // is left out.
        if (episode && episode->Sticker())
            stickers << episode->Sticker();
    }
    return stickers;
}

OngoingViewer::ListView OngoingViewer::GlueLists(const std::optional<Items>& recordingStreams,
                                                 const Items& downloadingEpisodes)
{
    // No answer and an empty answer count the same. With no recordings and two downloads the view
    // holds the two; with neither, null tells the caller that there is nothing to show.
    const bool noRecordings = !recordingStreams || recordingStreams->isEmpty();
    if (noRecordings && downloadingEpisodes.isEmpty())
        return nullptr;
    auto view = std::make_shared<Types::Base::BroadcastListView>();
    view->setData((recordingStreams ? *recordingStreams : Items()) + downloadingEpisodes);
    return view;
}

// Gives the page fresh empty views rather than null ones, so readers find a list object during the
// wait.
void OngoingViewer::NullableSource()
{
    broadcastPageState->SetInternalListViewData(std::make_shared<Types::Base::BroadcastListView>());
    broadcastPageState->SetListViewAnswer(std::make_shared<Types::Base::BroadcastListView>());
    broadcastPageState->ServerItemsCollectionViewSource()->SetSource(std::nullopt);
}

void OngoingViewer::ConstructPageDueLayout(ListView broadcastListView)
{
    // Both properties are given the same view; the pointer is moved only in the second call
    // because the first still needs it.
    broadcastPageState->SetInternalListViewData(broadcastListView);
    broadcastPageState->SetListViewAnswer(std::move(broadcastListView));
    if (broadcastPageState->ServerItemsCollectionViewSource()->HasSource())
        broadcastPageState->ServerItemsCollectionViewSource()->SetSource(std::nullopt);
}

} // namespace Corvane::ViewModel::RecordingTab
