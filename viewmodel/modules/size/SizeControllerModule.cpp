/*
 * Turns the width of the current page into column count, tile size and title and search widths,
 * and hands panel and tile sizes to the server and local grid models. Activation loads the metrics
 * these sums need, so it comes before a page is set. Setting a page that already has a size
 * computes everything at once. Later size changes only note their time and start a timer; once the
 * size has settled, the tick recalculates and refreshes the page shown.
 */
#include "viewmodel/modules/size/SizeControllerModule.h"

#include "common/HouseKeeper.h"
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
#include "platform/async/FireAndForget.h"
#include "platform/core/Clock.h"
#include "viewmodel/BrowsePageNavigation.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/modules/size/SizeMetrics.h"
#include "viewmodel/ports/PageHost.h"
#include "viewmodel/ports/WindowState.h"

namespace Corvane::ViewModel::Modules::Size {

namespace {

bool isListLayout() { return Common::ApplicationSettings::LayoutStyle() == QLatin1String("List"); }

} // namespace

SizeControllerModule::SizeControllerModule(QObject* parent)
    : QObject(parent), dispatcherTimer(this), serverGridViewSizes(std::make_unique<GridViewSizesModel>()),
      localGridViewSizes(std::make_unique<GridViewSizesModel>())
{
    dispatcherTimer.setObjectName(QStringLiteral("dispatcherTimer"));
    dispatcherTimer.setInterval(TIMER_INTERVAL_MS);
    // A coarse timer may fire a little early; the tick checks the clock anyway.
    dispatcherTimer.setTimerType(Qt::PreciseTimer);
    connect(&dispatcherTimer, &QTimer::timeout, this, &SizeControllerModule::dispatcherTimer_Tick);
}

SizeControllerModule::~SizeControllerModule() = default;

void SizeControllerModule::ActivateModule(ViewModel::CorvaneViewModel& viewModel)
{
    // Loads the device's tile metrics and gives both grids the default tile size until a page is
    // measured. A resize still waiting for its tick is dropped.
    const SizeMetrics metrics = SizeMetrics::packaged();
    corvaneViewModel = &viewModel;
    pagePadding = metrics.pagePadding;
    toolbarMargin = metrics.toolbarMargin;
    isPhone = Common::LocalSettings::GetDeviceFamily() == Common::DeviceFamily::MOBILE;
    const SizeMetrics::Tile& tile = isPhone ? metrics.phone : metrics.desktop;
    tileMargin = tile.margin;
    tileSize = static_cast<int>(tile.widthPlusMargin);
    defaultTileWidth = tile.widthPlusMargin;
    defaultTileHeight = tile.heightPlusMargin;
    serverGridViewSizes->SetGridViewItemMaxWidth(tile.widthPlusMargin);
    serverGridViewSizes->SetGridViewItemMaxHeight(tile.heightPlusMargin);
    localGridViewSizes->SetGridViewItemMaxWidth(tile.widthPlusMargin);
    localGridViewSizes->SetGridViewItemMaxHeight(tile.heightPlusMargin);
    dispatcherTimer.stop();
    lastResizeMs.reset();
}

void SizeControllerModule::SetPage(Ports::PageHost* newPage)
{
    // Ends the old page's subscription before the pointer changes, so its size events no longer
    // reach this module. A null page just leaves it detached.
    pageSizeSubscription.reset();
    currentPage = newPage;
    if (currentPage)
        pageSizeSubscription = currentPage->SubscribeSizeChanged([this] { Page_SizeChanged(); });
    // A page not yet laid out has no size; its values then come from the first size change and the
    // tick after it.
    if (PageHasSize()) {
        GetCurrentRange();
        CalculateParameters();
        SetParameters();
        CalculateContextMenuHeight();
    }
}

bool SizeControllerModule::PageHasSize() const
{
    return currentPage && currentPage->Width() > 0 && currentPage->Height() > 0;
}

void SizeControllerModule::GetCurrentRange()
{
    if (!currentPage)
        return;
    // Lower bounds are inclusive: 547.5 is still in the first range, 548 starts the second, and
    // 900 falls through to the last.
    const double width = currentPage->Width();
    if (width >= 0 && width < 548)
        ranges = Common::SizeRanges::EQUAL_OR_MORE_THEN_0;
    else if (width >= 548 && width < 720)
        ranges = Common::SizeRanges::EQUAL_OR_MORE_THEN_548;
    else if (width >= 720 && width < 900)
        ranges = Common::SizeRanges::EQUAL_OR_MORE_THEN_720;
    else
        ranges = Common::SizeRanges::EQUAL_OR_MORE_THEN_900;
}

void SizeControllerModule::Page_SizeChanged()
{
    if (Common::HouseKeeper::ApplicationWorkingMode.load() != Common::AppWorkingMode::ONLINE)
        return;
    // The menu height follows the window at once; the grid values wait for the timer.
    CalculateContextMenuHeight();
    // A running timer is not restarted on every change of a burst: its tick measures the time
    // since the last change on the clock and waits for the rest.
    lastResizeMs = Platform::Clock::current().monotonicMs();
    if (!dispatcherTimer.isActive())
        dispatcherTimer.start(TIMER_INTERVAL_MS);
}

void SizeControllerModule::dispatcherTimer_Tick()
{
    // With an interval of 500 ms, a tick 200 ms after the last change starts the timer again for
    // the remaining 300 ms. That start also replaces the timer's interval, which is why the other
    // starts pass TIMER_INTERVAL_MS explicitly.
    if (lastResizeMs) {
        const qint64 settled = Platform::Clock::current().monotonicMs() - *lastResizeMs;
        if (settled < TIMER_INTERVAL_MS) {
            dispatcherTimer.start(static_cast<int>(TIMER_INTERVAL_MS - settled));
            return;
        }
    }
    if (!PageHasSize()) {
        // Tries again every interval until the page is measured.
        dispatcherTimer.start(TIMER_INTERVAL_MS);
        return;
    }
    // A QTimer repeats unless it is single shot, so it is stopped here; the next size change
    // starts it again.
    dispatcherTimer.stop();
    lastResizeMs.reset();
    CalculateParameters();
    SetParameters();
    Platform::fireAndForget(ApplyNewParameters(), QStringLiteral("Page reload after a resize"));
}

void SizeControllerModule::CalculateParameters()
{
    if (!PageHasSize())
        return;
    // The order matters: the panel width gives the column count, and both give the tile size.
    currentPanelWidth = CalculatePanelParameters();
    currentColumnsNumber = CalculateColumnsNumber(currentPanelWidth);
    currentTileWidth = CalculateTileWidth(currentPanelWidth, currentColumnsNumber);
    currentTileHeight = CalculateTileHeight(currentPanelWidth, currentColumnsNumber);
}

double SizeControllerModule::CalculatePanelParameters()
{
    const double width = currentPage->Width();
    // On a phone or a narrow page the title gets what is left of the toolbar: at width 400 with
    // side margins of 10 each, 400 - 20 - 192 - 48 = 140. The search width is only capped here, so
    // a smaller value stays. The caller has already checked that there is a page.
    if (isPhone || width < 548) {
        double title = width - toolbarMargin.left() - toolbarMargin.right();
        title -= 192;
        title -= 48;
        SetTitleMaxWidth(static_cast<int>(title));
        if (searchMaxWidth > 200)
            SetSearchMaxWidth(200);
    } else {
        SetTitleMaxWidth(200);
        SetSearchMaxWidth(200);
    }
    return width - pagePadding.left() - pagePadding.right();
}

int SizeControllerModule::CalculateColumnsNumber(double panelWidth) const
{
    if (isPhone)
        return 3;
    // Before activation there is no tile size to divide by.
    if (tileSize <= 0)
        return 0;
    // Rounds down, so a partly fitting column is not counted: a panel of 1000 with tiles of 190
    // gives 5.
    return static_cast<int>(panelWidth / tileSize);
}

double SizeControllerModule::CalculateTileWidth(double panelWidth, int columnsNumber) const
{
    if (!isPhone)
        return defaultTileWidth;
    // Shares the panel among the columns after taking off one margin for each, then drops the
    // fraction so the row cannot outgrow the panel. With a panel of 361, a margin of 4 and 3
    // columns: (361 - 12) / 3 = 116.3, so 116. The phone's fixed column count keeps the divisor
    // from being zero.
    return static_cast<double>(static_cast<int>((panelWidth - defaultMargin * columnsNumber) / columnsNumber));
}

double SizeControllerModule::CalculateTileHeight(double panelWidth, int columnsNumber) const
{
    if (!isPhone)
        return defaultTileHeight;
    // The same sum as for the width, taken from the panel's width and not its height, so phone
    // tiles are square.
    return static_cast<double>(static_cast<int>((panelWidth - defaultMargin * columnsNumber) / columnsNumber));
}

void SizeControllerModule::SetParameters()
{
    if (!PageHasSize())
        return;
    SetPanelParameters(currentPanelWidth);
    SetTileParameters(currentTileWidth, currentTileHeight);
}

void SizeControllerModule::SetPanelParameters(double panelWidth)
{
    serverGridViewSizes->SetGridViewMaxWidth(panelWidth);
    localGridViewSizes->SetGridViewMaxWidth(panelWidth);
}

void SizeControllerModule::SetTileParameters(double tileWidth, double tileHeight)
{
    serverGridViewSizes->SetGridViewItemMaxWidth(tileWidth);
    serverGridViewSizes->SetGridViewItemMaxHeight(tileHeight);
    localGridViewSizes->SetGridViewItemMaxWidth(tileWidth);
    localGridViewSizes->SetGridViewItemMaxHeight(tileHeight);
}

QCoro::Task<> SizeControllerModule::ApplyNewParameters()
{
    if (!currentPage || !corvaneViewModel)
        co_return;
    // The page's name picks the navigation to refresh. The dashboard reloads in either layout,
    // radio and podcast pages only outside the list layout; another page keeps its content and
    // just gets the new sizes.
    const QString name = currentPage->Name();
    const NavigationControllerModule* navigation = corvaneViewModel->NavigationController();
    BrowsePageNavigation* target = nullptr;
    if (name == QLatin1String("dashboardPage"))
        target = navigation->DashboardNavigation();
    else if (!isListLayout() && name == QLatin1String("radioPage"))
        target = navigation->RadioNavigation();
    else if (!isListLayout() && name == QLatin1String("podcastPage"))
        target = navigation->PodcastNavigation();
    if (target)
        co_await target->RefreshPage();
}

int SizeControllerModule::GetActualColumnNumber() const
{
    // -1 means that no column count applies: there is no page, or a page other than the dashboard
    // is in list layout.
    if (!currentPage)
        return -1;
    if (currentPage->Name() == QLatin1String("dashboardPage") || !isListLayout())
        return currentColumnsNumber;
    return -1;
}

void SizeControllerModule::CalculateContextMenuHeight()
{
    // A window 1000 high allows a menu of 800. Without a window state the last height stays.
    if (windowState)
        SetContextMenuMaxHeight(windowState->Height() * 0.80);
}

void SizeControllerModule::SetSearchMaxWidth(int value)
{
    // Signals even when the value is unchanged, as the two setters below do, so bindings are read
    // again after each calculation.
    searchMaxWidth = value;
    Q_EMIT searchMaxWidthChanged();
}

void SizeControllerModule::SetTitleMaxWidth(int value)
{
    titleMaxWidth = value;
    Q_EMIT titleMaxWidthChanged();
}

void SizeControllerModule::SetContextMenuMaxHeight(double value)
{
    contextMenuMaxHeight = value;
    Q_EMIT contextMenuMaxHeightChanged();
}

} // namespace Corvane::ViewModel::Modules::Size
