/*
 * Refreshes the page's three blocks one after another and derives from them a single flag telling
 * whether there is anything to show. The refreshes are coroutines, so this object may be destroyed
 * while one waits; a QPointer taken beforehand is tested before a member is touched again.
 * deactivate() sets a flag that later refreshes and deletions test at their start. Opening a file
 * needs no refresh: its record is wrapped in an answer and handed back with the main view model.
 */
#include "viewmodel/recordingtab/RecordNavigationViewModel.h"

#include "types/Local/BroadcastLocalListItem.h"
#include "viewmodel/CorvaneViewModel.h"

#include <QPointer>

namespace Corvane::ViewModel::RecordingTab {

RecordNavigationViewModel::RecordNavigationViewModel(CorvaneViewModel& corvaneViewModel, QObject* parent)
    : RecordPageNavigation(parent), corvaneViewModel(&corvaneViewModel),
      ongoingViewer(std::make_unique<OngoingViewer>(corvaneViewModel.RequestController(),
                                                    corvaneViewModel.ControllersController(),
                                                    corvaneViewModel.SizeController())),
      recordedViewer(std::make_unique<RecordedStreamsViewer>()),
      downloadedViewer(std::make_unique<DownloadedEpisodeViewer>()),
      deleteCommand(std::make_unique<DeleteSavedItemCommand>(this))
{
}

RecordNavigationViewModel::~RecordNavigationViewModel() = default;

QCoro::Task<> RecordNavigationViewModel::RefreshAllParts()
{
    if (deactivated)
        co_return;
    // A plain this would dangle if the page went during a wait. The QPointer turns null instead,
    // which is why the test is repeated after every await.
    QPointer<RecordNavigationViewModel> self(this);
    co_await ongoingViewer->RefreshOngoingList();
    if (!self)
        co_return;
    co_await recordedViewer->RefreshRecordedList();
    if (!self)
        co_return;
    co_await downloadedViewer->RefreshDownloadedList();
    if (!self)
        co_return;
    CheckForItemsExisting();
    // Comes after the check, so whoever reacts to this one-time signal already finds
    // atLeastOneItemExist up to date. If a block throws, this is not reached and the flag keeps
    // its value for a later pass.
    if (!firstTimeRefreshed) {
        firstTimeRefreshed = true;
        Q_EMIT firstTimeRefreshedChanged();
    }
}

// An exception from the awaited refresh passes on to the caller and skips the check.
template <typename T> QCoro::Task<> RecordNavigationViewModel::CheckAfter(QCoro::Task<T> refresh)
{
    QPointer<RecordNavigationViewModel> self(this);
    co_await std::move(refresh);
    if (self)
        CheckForItemsExisting();
}

QCoro::Task<> RecordNavigationViewModel::UpdateOngoing()
{
    if (!deactivated)
        co_await CheckAfter(ongoingViewer->RefreshOngoingList());
}

QCoro::Task<> RecordNavigationViewModel::UpdateRecordedStreams()
{
    if (!deactivated)
        co_await CheckAfter(recordedViewer->RefreshRecordedList());
}

QCoro::Task<> RecordNavigationViewModel::UpdateDownloadedEpisodes()
{
    // Whether the folder was there is told by the list itself.
    if (!deactivated)
        co_await CheckAfter(downloadedViewer->RefreshDownloadedList());
}

void RecordNavigationViewModel::CheckForItemsExisting()
{
    // The ongoing block can be without a list view or without data, so both are tested before the
    // rows. With 0 recorded, 0 downloaded and no list view the result is false; one row in any
    // block makes it true.
    const auto& ongoing = ongoingViewer->BroadcastPageState()->InternalListViewData();
    SetAtLeastOneItemExist(!recordedViewer->MixedFilesList()->ItemList().isEmpty()
                           || !downloadedViewer->DownloadedFilesList()->ItemList().isEmpty()
                           || (ongoing && ongoing->Data() && !ongoing->Data()->isEmpty()));
}

QCoro::Task<> RecordNavigationViewModel::DeleteSavedFile(std::shared_ptr<Types::Local::BroadcastLocalListItem> item)
{
    if (!item || !item->file || deactivated)
        co_return;
    const QPointer<RecordNavigationViewModel> self(this);
    // Type 3 goes to the downloads block, any other number to the recordings block, which tests
    // the entry's place type itself.
    if (item->file->fileType == 3)
        co_await downloadedViewer->DeleteItem(item);
    else
        co_await recordedViewer->DeleteItem(item);
    if (self && !self->deactivated)
        CheckForItemsExisting();
}

void RecordNavigationViewModel::SetAtLeastOneItemExist(bool value)
{
    atLeastOneItemExist = value;
    Q_EMIT atLeastOneItemExistChanged();
}

std::optional<NavigationTuple>
RecordNavigationViewModel::LocalItemFastPlayNavigation(std::shared_ptr<Types::Base::BroadcastBaseItem> item)
{
    // The cast gives null for a null item as well as for an item of another type, so one test
    // covers both.
    const auto localItem = std::dynamic_pointer_cast<Types::Local::BroadcastLocalListItem>(item);
    if (!localItem || !localItem->file)
        return std::nullopt;
    auto entity = std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>();
    // The same record: a status the item gets later is seen through the page too.
    entity->file = localItem->file;
    return LocalItemFastPlayNavigation(std::move(entity));
}

std::optional<NavigationTuple> RecordNavigationViewModel::LocalItemFastPlayNavigation(
    std::shared_ptr<Types::Local::BroadcastLocalSingleFileEntity> entity)
{
    if (!entity)
        return std::nullopt;
    auto answer = std::make_shared<Types::Base::BroadcastAnswer>();
    answer->BroadcastSingleViewAnswer = std::move(entity);
    return NavigationTuple{corvaneViewModel, std::move(answer), IMMEDIATELY_START_TO_PLAY};
}

PageStateModel* RecordNavigationViewModel::OngoingPageState() const { return ongoingViewer->BroadcastPageState(); }

void RecordNavigationViewModel::deactivate()
{
    deactivated = true;
    deleteCommand->deactivate();
}

} // namespace Corvane::ViewModel::RecordingTab
