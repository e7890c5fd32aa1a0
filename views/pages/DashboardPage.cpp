/*
 * Fills the dashboard when it is shown, passes the session's dialog information to a banner, and
 * turns taps on tiles into navigation or playback. Load registers the page with the size
 * controller and awaits the tiles, while Leaving takes the registration back. Dialog information
 * travels from the session controller into dashboardDialogInfo, and that property's change signal
 * makes the page refresh its banner. Load and OpenItem note the arrival number and a guarded
 * pointer before they suspend and test both afterwards, because the page can be left or destroyed
 * while an answer is pending.
 */
#include "views/pages/DashboardPage.h"

#include "api/requests/Core.h"
#include "api/requests/ICorvaneClient.h"
#include "common/HouseKeeper.h"
#include "common/settings/LocalSettings.h"
#include "platform/async/FireAndForget.h"
#include "types/ClientInfo/DialogInfo.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/DashboardNavigationViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/commands/CommandControllerModule.h"
#include "viewmodel/commands/PlaybackPodcastItemCommand.h"
#include "viewmodel/commands/PlaybackRadioItemCommand.h"
#include "viewmodel/menus/ItemsContextShower.h"
#include "viewmodel/ports/FrameHost.h"
#include "views/banner/DashboardDialogControl.h"
#include "views/pages/ActionLockGuard.h"
#include "views/shell/MainPage.h"

#include <QPointer>

namespace Corvane::Views {

using Common::ActivePageName;
using Common::AppWorkingMode;

DashboardPage::DashboardPage(QQuickItem* parent) : BrowsePageFrame(parent)
{
    // Both connections are made once per object, so they outlast single visits and need no undoing
    // in Leaving.
    connect(this, &BrowsePageFrame::contextMenuRequested, this, &DashboardPage::ShowItemMenu);
    connect(this, &DashboardPage::dashboardDialogInfoChanged, this, &DashboardPage::ShowDashboardBanner);
}

DashboardPage::~DashboardPage() = default;

ViewModel::DashboardNavigationViewModel* DashboardPage::Dashboard() const
{
    auto* vm = viewModel();
    if (!vm || !vm->NavigationController())
        return nullptr;
    // The cast gives null for a controller of another type, so callers test one pointer for a
    // missing view model, a missing controller and a wrong type alike.
    return dynamic_cast<ViewModel::DashboardNavigationViewModel*>(vm->NavigationController()->DashboardNavigation());
}

void DashboardPage::Arrived()
{
    auto* vm = viewModel();
    // A dashboard that is not null implies a view model, which is why vm is used below without its
    // own test.
    if (auto* dashboard = Dashboard()) {
        dashboard->NullableSource();
        if (!vm->PaneShell()->DashboardItem()->IsItemActive()) {
            // Deactivation comes first so that it cannot undo the activation on the next step.
            vm->PaneShell()->DeactivateAll();
            vm->PaneShell()->DashboardItem()->SetIsItemActive(true);
        }
    }
}

// Runs up to the first suspension in the caller's turn, then resumes when the tiles are answered.
// The unique connection keeps a repeated Load from calling SessionDialogInfoChanged twice for one
// signal.
QCoro::Task<> DashboardPage::Load()
{
    QPointer<DashboardPage> self(this);
    // The pointer alone is not enough: the same object can be left and shown again, and the number
    // tells this visit from a later one.
    const unsigned arrival = Arrival();
    try {
        auto* vm = viewModel();
        if (!vm)
            co_return;
        vm->ActivePage()->SetActivePage(ActivePageName::DASHBOARD);
        // The client information may be answered after the dashboard has loaded.
        connect(vm->SessionController(), &ViewModel::Modules::Session::SessionControllerModule::dialogInfoChanged,
                this, &DashboardPage::SessionDialogInfoChanged, Qt::UniqueConnection);
        vm->SizeController()->SetPage(this);
        if (auto* dashboard = Dashboard())
            co_await dashboard->LoadDashboardPage();
        // The pointer is tested first, since StillShown is itself a call on this object.
        if (!self || !StillShown(arrival))
            co_return;
        if (auto* status = vm->NavigationController()->StatusUpdater())
            status->UpdatePageContentFromHistoryList(ActivePageName::DASHBOARD);
        if (Common::HouseKeeper::ApplicationWorkingMode == AppWorkingMode::ONLINE)
            SetDahsboardDialog();
    } catch (...) {
        // LogCatch is a member, so a failure that arrives after the page is destroyed is dropped.
        if (self)
            LogCatch(QStringLiteral("dashboardPage_Loaded"), std::current_exception());
    }
}

void DashboardPage::Leaving()
{
    if (auto* vm = viewModel())
        vm->SizeController()->SetPage(nullptr);
}

// Covers dialog information that arrives after Load has passed its own online check. The view
// model is tested here because SetDahsboardDialog uses it directly.
void DashboardPage::SessionDialogInfoChanged()
{
    if (viewModel() && Common::HouseKeeper::ApplicationWorkingMode == AppWorkingMode::ONLINE)
        SetDahsboardDialog();
}

void DashboardPage::SetDahsboardDialog()
{
    const auto& info = viewModel()->SessionController()->DialogInfo();
    // Without information the property holds an invalid QVariant, which QML reads as undefined,
    // instead of a wrapped null pointer.
    dashboardDialogInfo = info ? QVariant::fromValue(info) : QVariant();
    Q_EMIT dashboardDialogInfoChanged();
}

// Asks the view model where the tile leads and navigates there. An exception is not caught here
// and passes to whoever awaits the task.
QCoro::Task<> DashboardPage::OpenItem(Item item)
{
    QPointer<DashboardPage> self(this);
    const unsigned arrival = Arrival();
    auto* dashboard = Dashboard();
    if (!dashboard)
        co_return;
    const auto tuple = co_await dashboard->DashboardServerItemNavigation(std::move(item));
    // A page left (or gone) while the server answered is not touched.
    if (!self || !StillShown(arrival) || !tuple)
        co_return;
    // Built once, on the first call that gets this far. A kind that is missing from the table
    // yields an empty name and no navigation; "Play", for example, opens SingleRadioPage while
    // "Radio" opens RadioPage.
    static const QHash<QString, QString> pages{{QStringLiteral("Play"), QStringLiteral("SingleRadioPage")},
                                               {QStringLiteral("Radio"), QStringLiteral("RadioPage")},
                                               {QStringLiteral("Episode"), QStringLiteral("EpisodePage")},
                                               {QStringLiteral("Podcast"), QStringLiteral("PodcastPage")}};
    const QString page = pages.value(tuple->pageKind);
    if (!page.isEmpty())
        NavigateFrame(page, QVariant::fromValue(*tuple));
}

void DashboardPage::PlayItem(const Item& item)
{
    auto* commands = viewModel() ? viewModel()->CommandsController() : nullptr;
    ViewModel::ListItemCommand* play = nullptr;
    // The item's dynamic type picks the command. Other tiles, and a null item, return before the
    // signal is sent.
    if (std::dynamic_pointer_cast<Types::Radio::BroadcastRadioListItem>(item))
        play = commands ? commands->PlaybackRadioItemCommand() : nullptr;
    else if (std::dynamic_pointer_cast<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>(item))
        play = commands ? commands->PlaybackPodcastItemCommand() : nullptr;
    else
        return;
    const QVariant parameter = QVariant::fromValue(item);
    // Sent before the command runs, and also when there is no command or it refuses the item.
    Q_EMIT playRequested(parameter);
    if (play && play->CanExecute(parameter))
        play->Execute(parameter);
}

MainPage* DashboardPage::HostPage() const
{
    // Starts at the parent and climbs until a MainPage is found. Without one in the chain the
    // result is null, which callers have to test.
    for (QQuickItem* item = parentItem(); item; item = item->parentItem()) {
        if (auto* page = qobject_cast<MainPage*>(item))
            return page;
    }
    return nullptr;
}

void DashboardPage::ShowItemMenu(const QVariant& item, QPointF windowPoint)
{
    auto* host = HostPage();
    if (!host || !viewModel())
        return;
    ViewModel::ItemsContextShower::ItemsRightClick(QVariant::fromValue(ItemFrom(item)), windowPoint, true, *viewModel(),
                                                   QStringLiteral("dashboardPage"),
                                                   *host->ContextMenu(), nullptr);
}

void DashboardPage::ShowDashboardBanner()
{
    // Looked up by type and object name at each change, so a banner that does not exist yet is
    // simply skipped.
    auto* banner = findChild<DashboardDialogControl*>(QStringLiteral("dashboardInfoDialog"));
    if (!banner)
        return;
    // The window state is handed over before the information, so the banner already has it when
    // SetBannerInfo runs.
    if (auto* host = HostPage(); host && host->WindowStateOf())
        banner->SetWindowState(host->WindowStateOf());
    // An empty property converts to a null pointer here, so the banner is also told when there is
    // no information.
    banner->SetBannerInfo(Common::DialogType::DASHBOARD_INFO,
                          dashboardDialogInfo.value<std::shared_ptr<Types::ClientInfo::DialogInfo>>(),
                          Common::LocalSettings::GetDeviceFamily());
}

void DashboardPage::localItemsGrigView_SelectionChanged(const QVariant& value)
{
    // Stays in scope until the method returns. If the lock is not obtained, the selection is
    // dropped, not queued.
    const ActionLockGuard lock;
    if (!lock.owns() || !viewModel())
        return;
    const Item item = ItemFrom(value);
    if (!item)
        return;
    // The local pages get the view model but no server answer and an empty page kind.
    const auto tuple = QVariant::fromValue(ViewModel::NavigationTuple{viewModel(), nullptr, QStringLiteral("")});
    if (item->navigationURL == u"local_recordings")
        NavigateFrame(QStringLiteral("RecordPage"), tuple);
    else if (item->navigationURL == u"local_sign_in")
        NavigateFrame(
            Common::LocalSettings::IsSignedin() ? QStringLiteral("ProfilePage") : QStringLiteral("SigninPage"), tuple);
}

void DashboardPage::offlineModeButton_Click()
{
    auto* client = Api::Core::CorvaneClient();
    if (!client)
        return;
    // Needed for logging alone: the start itself works on the client and carries on if the page is
    // gone.
    QPointer<DashboardPage> self(this);
    Platform::fireAndForget(
        [client, self]() -> QCoro::Task<> {
            try {
                co_await client->StartCorvane(Common::AppStartTrigger::INTERNET, true, QString(), QString(),
                                              std::nullopt);
            } catch (...) {
                if (self)
                    self->LogCatch(QStringLiteral("offlineModeButton_Click"), std::current_exception());
            }
        },
        QStringLiteral("DashboardPage : offlineModeButton_Click"));
}

} // namespace Corvane::Views
