/*
 * Shows ongoing recordings and downloads together with the finished files, and opens or plays what
 * the user picks. Load refreshes all parts under a blocking progress message, which a scope object
 * takes down again. A station is opened through the radio navigation after a wait, while a local
 * file gets its navigation tuple at once. The folder buttons hand a recording or download folder
 * to the file manager.
 */
#include "views/pages/RecordPage.h"

#include "platform/app/FolderOpener.h"

#include "common/device/Localization.h"
#include "types/Base/BroadcastAnswer.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/ports/FrameHost.h"
#include "viewmodel/recordingtab/RecordNavigationViewModel.h"
#include "viewmodel/recordingtab/RecordViewerHelper.h"
#include "views/pages/ActionLockGuard.h"

#include <QPointer>

namespace Corvane::Views {

using Common::ActivePageName;
using ViewModel::RecordingTab::RecordNavigationViewModel;
using ViewModel::RecordingTab::RecordViewerHelper;

namespace {

// Takes the blocking progress message down however the load ends, so a failed refresh never
// leaves the UI blocked.
class ProgressShown {
public:
    explicit ProgressShown(ViewModel::MessageShowingViewModel* messages) : messages(messages)
    {
        messages->ShowMessageProgress(Common::Localization::GetString(QStringLiteral("uiBlock_loadingPage")), true);
    }
    ~ProgressShown()
    {
        // The pointer is guarded because the message view model may be destroyed while the load is
        // still waiting.
        if (messages)
            messages->HideMessageProgress();
    }
    // A copy would hide the message a second time, possibly while another load is showing its own.
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

private:
    QPointer<ViewModel::MessageShowingViewModel> messages;
};

} // namespace

RecordPage::RecordPage(QQuickItem* parent) : BrowsePageFrame(parent) {}

RecordPage::~RecordPage() = default;

RecordNavigationViewModel* RecordPage::RecordNavigation() const
{
    auto* vm = viewModel();
    if (!vm || !vm->NavigationController())
        return nullptr;
    // Gives null for a navigation object of another type as well, and the markup can see that null
    // through the recordNavigation property.
    return dynamic_cast<RecordNavigationViewModel*>(vm->NavigationController()->RecordNavigation());
}

void RecordPage::Arrived()
{
    auto* vm = viewModel();
    // Done on every arrival, since this page has no broadcast answer to keep and Load always
    // refreshes.
    if (auto* record = RecordNavigation())
        record->OngoingRecordingViewer()->NullableSource();
    if (!vm->PaneShell()->RecordItem()->IsItemActive()) {
        // Has to precede the marking, or the record entry would be cleared with the rest.
        vm->PaneShell()->DeactivateAll();
        vm->PaneShell()->RecordItem()->SetIsItemActive(true);
    }
}

QCoro::Task<> RecordPage::Load()
{
    QPointer<RecordPage> self(this);
    const unsigned arrival = Arrival();
    auto* vm = viewModel();
    if (!vm)
        co_return;
    try {
        // Lives to the end of the try block, across the wait. It is destroyed on an early
        // co_return too, and on an exception before the catch block runs, so the message is gone
        // by the time the error is logged.
        const ProgressShown progress(vm->MessageShowing());
        vm->ActivePage()->SetActivePage(ActivePageName::RECORD);
        if (auto* playback = vm->PlaybackController())
            playback->ShowHideFooter();
        vm->SizeController()->SetPage(this);
        if (auto* record = RecordNavigation())
            co_await record->RefreshAllParts();
        // A page that was left still takes its progress message down, but no longer updates the
        // status.
        if (!self || !StillShown(arrival))
            co_return;
        if (auto* status = vm->NavigationController()->StatusUpdater())
            status->UpdatePageContentFromHistoryList(vm->ActivePage()->ActivePage());
    } catch (...) {
        if (self)
            LogCatch(QStringLiteral("recordPage_Loaded"), std::current_exception());
    }
}

void RecordPage::Leaving()
{
    if (auto* vm = viewModel())
        vm->SizeController()->SetPage(nullptr);
}

void RecordPage::NavigateFrame(const QString& pageName, const QVariant& parameter)
{
    // Without a frame the request is dropped silently.
    if (auto* frame = viewModel()->FrameNavigator()->Frame())
        frame->Navigate(pageName, parameter);
}

QCoro::Task<> RecordPage::OpenItem(Item item)
{
    QPointer<RecordPage> self(this);
    const unsigned arrival = Arrival();
    auto* radio = viewModel()->NavigationController()->RadioNavigation();
    // An episode being downloaded opens nothing.
    if (!radio || !std::dynamic_pointer_cast<Types::Radio::BroadcastRadioListItem>(item))
        co_return;
    const auto tuple = co_await radio->ItemNavigation(std::move(item), QStringLiteral("radio"));
    // The tests run from left to right: the page must exist before its member is called, and the
    // tuple must hold a value before its answer is read. An answer without a single station opens
    // nothing.
    if (!self || !StillShown(arrival) || !tuple || !tuple->answer
        || !tuple->answer->IsSingleViewPresent<Types::Radio::BroadcastRadioSingleStationEntity>())
        co_return;
    NavigateFrame(QStringLiteral("SingleRadioPage"), QVariant::fromValue(*tuple));
}

void RecordPage::PlayItem(const Item& item)
{
    // Downloads share the page with stations but are not radio items, so a double tap on one does
    // nothing here.
    if (!std::dynamic_pointer_cast<Types::Radio::BroadcastRadioListItem>(item))
        return;
    auto* command = viewModel()->CommandsController()->PlaybackRadioItemCommand();
    const QVariant parameter = QVariant::fromValue(item);
    if (command && command->CanExecute(parameter))
        command->Execute(parameter);
}

void RecordPage::localFilesItemsView_SelectionChanged(const QVariant& value)
{
    // Until the load has set the rules a selection does nothing.
    if (TimeoutForDoubleTapped() == 0)
        return;
    auto* record = RecordNavigation();
    // A value that holds no item, such as a cleared selection, ends at the test below.
    const Item item = ItemFrom(value);
    if (!record || !item)
        return;
    // An empty result means there is nothing to open, and the page stays as it is.
    if (const auto tuple = record->LocalItemFastPlayNavigation(item))
        NavigateFrame(QStringLiteral("SingleLocalPage"), QVariant::fromValue(*tuple));
}

void RecordPage::showMoreCutFiles_Click()
{
    // The "individual" folder holds the cut files; the "continual" one, used by the next method,
    // holds the stream files.
    Platform::FolderOpener::showFolder(RecordViewerHelper::GetRecordingFolders(QStringLiteral("individual")));
}

void RecordPage::showMoreStreamFiles_Click()
{
    Platform::FolderOpener::showFolder(RecordViewerHelper::GetRecordingFolders(QStringLiteral("continual")));
}

void RecordPage::showMoreDownloadedFiles_Click()
{
    // The key is the same as for the cut files, but it is looked up among the download folders
    // instead of the recording folders.
    Platform::FolderOpener::showFolder(RecordViewerHelper::GetDownloadingFolders(QStringLiteral("individual")));
}

} // namespace Corvane::Views
