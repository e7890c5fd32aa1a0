/*
 * Turns gestures, toolbar clicks and typing from the markup into navigation, playback and searches
 * for the pages derived from it. The frame drives a visit through OnNavigatedTo, Loaded and
 * OnNavigatingFrom, in that order; tap, selection and search handling waits for what Loaded sets
 * up. Handlers check their preconditions at once and hand slow work to a coroutine that carries
 * the arrival number of its visit. After a wait the coroutine compares that number with the page's
 * state, so work left over from an earlier visit ends quietly. Item actions also compete for one
 * shared action lock, and failures end in the log.
 */
#include "views/pages/BrowsePageFrame.h"

#include "common/ActionLocker.h"
#include "common/log/ImprovedLogger.h"
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
#include "platform/async/DelayAwaitable.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "types/Base/BroadcastLabelItem.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/DashboardNavigationViewModel.h"
#include "viewmodel/ListPageNavigation.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/SearchQueryEncoder.h"
#include "viewmodel/modules/size/SizeControllerModule.h"
#include "viewmodel/ports/FrameHost.h"
#include "views/pages/ActionLockGuard.h"

#include <QQuickWindow>
#include <QUrl>

#include <chrono>

namespace Corvane::Views {

using Common::Logs::ImprovedLogger;
using Common::Logs::ImprovedLogMessage;

BrowsePageFrame::BrowsePageFrame(QQuickItem* parent) : QQuickItem(parent) {}

BrowsePageFrame::~BrowsePageFrame() = default;

void BrowsePageFrame::OnNavigatedTo(const QVariant& parameter)
{
    auto* const carried = ViewModelOf(parameter);
    // Has to be worked out before the assignment below, which makes the two cases look alike.
    // Later arrivals keep the view model and the answer of the first, so viewModelChanged is
    // raised at most once per arrival, either before or after Arrived.
    const bool firstViewModel = !corvaneViewModel && carried;
    if (!corvaneViewModel) {
        corvaneViewModel = carried;
        if (corvaneViewModel && parameter.canConvert<ViewModel::NavigationTuple>())
            broadcastAnswer = parameter.value<ViewModel::NavigationTuple>().answer;
    }
    if (firstViewModel && !BindsAfterArrival())
        Q_EMIT viewModelChanged();
    // A new number cuts off actions of the previous visit even though shown becomes true again. A
    // tap begun in visit 1 whose wait ends in visit 2 compares 1 with 2 and opens nothing.
    ++arrivals;
    shown = true;
    Q_EMIT isShownChanged();
    if (corvaneViewModel)
        Arrived();
    if (firstViewModel && BindsAfterArrival())
        Q_EMIT viewModelChanged();
    Common::ActionLocker::Instance().UnlockActions();
    FollowWindow(true);
    ImprovedLogger::Instance().AddToLog(
        ImprovedLogMessage(QStringLiteral("Navigated to the ") + PageClassName() + QStringLiteral(".xaml"), QString()));
}

// A navigation tuple is tried first, then a bare object pointer. An empty variant or an object of
// another class gives null, and OnNavigatedTo then skips Arrived unless an earlier visit already
// supplied a view model.
ViewModel::CorvaneViewModel* BrowsePageFrame::ViewModelOf(const QVariant& parameter)
{
    if (parameter.canConvert<ViewModel::NavigationTuple>())
        return parameter.value<ViewModel::NavigationTuple>().viewModel;
    return qobject_cast<ViewModel::CorvaneViewModel*>(parameter.value<QObject*>());
}

// Finishes a visit's setup once the page's own Load is done. The arrival number is taken before
// the wait: if the page is left, shown anew or destroyed meanwhile, the rest is skipped and the
// newer visit's own Loaded does it. On a first visit this means that taps stay without effect and
// typing starts no search until Load has ended.
QCoro::Task<> BrowsePageFrame::Loaded()
{
    QPointer<BrowsePageFrame> self(this);
    const unsigned arrival = arrivals;
    // Runs ahead of the load so that the toolbar already fits the window while the load is still
    // waiting.
    ActivateToolbarTriggers();
    co_await Load();
    if (!self || !StillShown(arrival) || !corvaneViewModel)
        co_return;
    if (corvaneViewModel->SearchQuery()->IsMoovingFromSingle()
        && corvaneViewModel->SizeController()->Ranges() == Common::SizeRanges::EQUAL_OR_MORE_THEN_0)
        ExpandSearchField();
    // Each completed load makes a fresh timer. Assigning it destroys the one from an earlier visit
    // along with its connection, so a pause in typing gives one tick and not one per visit.
    CreateDispatcherTimer();
    LoadLayoutStyleForToolCommandBar();
    InitializeRulesDueToDeviceType();
}

void BrowsePageFrame::OnNavigatingFrom()
{
    // A tick after the page has gone would search and pull the user back to the list.
    StopDispatcherTimer();
    FollowWindow(false);
    // The hook runs while shown is still true and the view model is in place, so an override can
    // still work with the page as a visible one. From the next line on, StillShown fails for every
    // pending action.
    Leaving();
    shown = false;
    Q_EMIT isShownChanged();
    Common::ActionLocker::Instance().UnlockActions();
}

Platform::EventSubscription BrowsePageFrame::SubscribeSizeChanged(std::function<void()> handler)
{
    return sizeChanged.subscribe(std::move(handler));
}

void BrowsePageFrame::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A pure move of the item raises nothing; subscribers hear of changes in width or height
    // alone. The base call above comes first because QQuickItem does its own geometry handling and
    // change signals there.
    if (newGeometry.size() != oldGeometry.size())
        sizeChanged.raise();
}

// Chooses between two sets of gestures. With phone rules the wait is 0, taps and double taps are
// ignored and a selection opens the item; otherwise the wait is 300 ms and selections are ignored.
// A page that overrides DesktopGesturesOnEveryFamily to true gets the second set on a mobile
// device too. Setting rulesWired is what lets the handlers react at all.
void BrowsePageFrame::InitializeRulesDueToDeviceType()
{
    phoneRules = !DesktopGesturesOnEveryFamily()
        && Common::LocalSettings::GetDeviceFamily() == Common::DeviceFamily::MOBILE;
    timeoutForDoubleTapped = phoneRules ? 0 : DOUBLE_TAP_WAIT_MS;
    rulesWired = true;
    Q_EMIT rulesChanged();
}

// A variant that holds something else yields a null pointer rather than an error, so callers test
// the result before using it.
BrowsePageFrame::Item BrowsePageFrame::ItemFrom(const QVariant& value) { return value.value<Item>(); }

void BrowsePageFrame::LogCatch(const QString& handler, std::exception_ptr failure) const
{
    ImprovedLogger::Instance().AddToLog(
        ImprovedLogMessage(QStringLiteral("CATCH ERROR : ") + PageClassName() + QStringLiteral(" : ") + handler,
                           Platform::exceptionText(failure)));
}

// Gestures

void BrowsePageFrame::itemsView_PointerPressed() { isPointerPressed = true; }

void BrowsePageFrame::itemsView_Tapped(const QVariant& item, const QString& tag)
{
    // Until the load has set the rules a tap does nothing.
    if (!rulesWired || phoneRules)
        return;
    // The tap gets its number here, before any waiting, so that a double tap arriving during the
    // wait can tell which taps came before it.
    Platform::fireAndForget(TapAfterWait(ItemFrom(item), tag, arrivals, ++taps),
                            PageClassName() + QStringLiteral(" tap"));
}

// Opens the tapped item once no double tap has claimed the tap. If taps 7 and 8 belong to a double
// tap, doubleTappedThrough becomes 8 and both fail the test 7 > 8 and 8 > 8, while a later tap 9
// passes. The arguments are taken by value because the coroutine outlives the caller's variables.
QCoro::Task<> BrowsePageFrame::TapAfterWait(Item item, QString tag, unsigned arrival, unsigned tap)
{
    QPointer<BrowsePageFrame> self(this);
    try {
        if (timeoutForDoubleTapped > 0)
            co_await Platform::delay(std::chrono::milliseconds(timeoutForDoubleTapped));
        if (!self || !StillShown(arrival) || !SingleTap(tap))
            co_return;
        // Taken after the wait on purpose: a lock held through the 300 ms would make the double
        // tap fail to get it. From here the guard lives in the coroutine, so the lock stays held
        // until OpenItem has finished.
        const ActionLockGuard lock;
        if (!lock.owns() || tag == PLAY_PAUSE_AREA_TAG || !item)
            co_return;
        co_await OpenItem(std::move(item));
    } catch (...) {
        // The page may have been destroyed while OpenItem was waiting, and LogCatch reads the
        // page's class name, so the pointer is tested first.
        if (self)
            LogCatch(QStringLiteral("itemsView_Tapped"), std::current_exception());
    }
}

void BrowsePageFrame::itemsView_DoubleTapped(const QVariant& item)
{
    if (!rulesWired || phoneRules)
        return;
    // The double tap's own taps come before it: their waits end without opening.
    doubleTappedThrough = taps;
    // Comes after the taps are cancelled, so a double tap that finds the lock taken plays nothing,
    // yet its single taps do not open the item either.
    const ActionLockGuard lock;
    if (!lock.owns())
        return;
    if (const Item picked = ItemFrom(item)) {
        try {
            PlayItem(picked);
        } catch (...) {
            LogCatch(QStringLiteral("itemsView_DoubleTapped"), std::current_exception());
        }
    }
}

// The phone counterpart of itemsView_Tapped. It has no double tap to wait for, so the coroutine
// goes straight to the lock. A cleared selection arrives as a null item and ends there.
void BrowsePageFrame::itemsView_SelectionChanged(const QVariant& item)
{
    if (!rulesWired || !phoneRules)
        return;
    Platform::fireAndForget(SelectionOpens(ItemFrom(item), arrivals), PageClassName() + QStringLiteral(" selection"));
}

QCoro::Task<> BrowsePageFrame::SelectionOpens(Item item, unsigned arrival)
{
    QPointer<BrowsePageFrame> self(this);
    try {
        const ActionLockGuard lock;
        if (!lock.owns() || !item || !StillShown(arrival))
            co_return;
        co_await OpenItem(std::move(item));
    } catch (...) {
        if (self)
            LogCatch(QStringLiteral("itemsView_SelectionChanged"), std::current_exception());
    }
}

// Needs a press recorded beforehand and uses it up, so a second right tap without a new press
// shows no menu.
void BrowsePageFrame::itemsView_RightTapped(const QVariant& item, QPointF windowPoint)
{
    if (!isPointerPressed)
        return;
    ShowContextMenu(item, windowPoint);
    isPointerPressed = false;
}

void BrowsePageFrame::itemsView_Holding(const QVariant& item, QPointF windowPoint)
{
    // A hold reports its start and its end: the flag flips each time, so one of the two shows
    // the menu.
    isPointerPressed = !isPointerPressed;
    // Which report shows the menu depends on the flag beforehand. From false, the start flips it
    // to true and shows the menu, and the end flips it back. If a press had already set it to
    // true, the start clears it and the end shows the menu.
    if (isPointerPressed)
        ShowContextMenu(item, windowPoint);
}

void BrowsePageFrame::ShowContextMenu(const QVariant& item, QPointF windowPoint)
{
    // Held just while the signal is delivered. An open menu does not keep the lock, so the action
    // picked from it can take the lock itself.
    const ActionLockGuard lock;
    if (!lock.owns() || !ItemFrom(item))
        return;
    Q_EMIT contextMenuRequested(item, windowPoint);
}

} // namespace Corvane::Views

namespace Corvane::Views {

// Search field

void BrowsePageFrame::CreateDispatcherTimer()
{
    dispatcherTimer = std::make_unique<QTimer>();
    dispatcherTimer->setSingleShot(true);
    dispatcherTimer->setInterval(SEARCH_WAIT_MS);
    connect(dispatcherTimer.get(), &QTimer::timeout, this, &BrowsePageFrame::dispatcherTimer_Tick);
}

// Restarting moves the deadline with each change of the text: with changes at 0, 300 and 600 ms
// the tick comes at about 1350 ms, once. Before the first completed load there is no timer and the
// call does nothing.
void BrowsePageFrame::StartDispatcherTimer()
{
    if (!dispatcherTimer)
        return;
    dispatcherTimer->stop();
    dispatcherTimer->start();
}

void BrowsePageFrame::StopDispatcherTimer()
{
    if (dispatcherTimer)
        dispatcherTimer->stop();
}

void BrowsePageFrame::searchTextBox_TextChanged(const QString& text)
{
    searchText = text;
    if (!corvaneViewModel)
        return;
    try {
        auto* search = corvaneViewModel->SearchQuery();
        // The first text change after a return from a single page is swallowed: it clears the flag
        // and starts no search, so the list is not searched again for text the user did not just
        // type. The next change counts as typing.
        if (search->IsMoovingFromSingle()) {
            search->SetIsMoovingFromSingle(false);
            return;
        }
        StartDispatcherTimer();
    } catch (...) {
        LogCatch(QStringLiteral("searchTextBox_TextChanged"), std::current_exception());
    }
}

void BrowsePageFrame::dispatcherTimer_Tick()
{
    StopDispatcherTimer();
    // The length counts the raw text before encoding: "ab" starts no search, "abc" does.
    // Shortening or clearing the text therefore leaves the list as it is.
    if (!shown || searchText.size() < SEARCH_MIN_LENGTH)
        return;
    Platform::fireAndForget(RunSearch(ViewModel::SearchQueryEncoder::Encode(searchText), arrivals),
                            PageClassName() + QStringLiteral(" search"));
}

QCoro::Task<> BrowsePageFrame::RunSearch(QString query, unsigned arrival)
{
    QPointer<BrowsePageFrame> self(this);
    try {
        if (StillShown(arrival))
            co_await Search(std::move(query));
    } catch (...) {
        if (self)
            LogCatch(QStringLiteral("dispatcherTimer_Tick"), std::current_exception());
    }
}

void BrowsePageFrame::ExpandSearchField()
{
    try {
        searchExpanded = true;
        Q_EMIT searchExpandedChanged();
        if (corvaneViewModel) {
            auto* size = corvaneViewModel->SizeController();
            // The limit follows the current title width, so a title limit of 200 gives the search
            // box 344. ExpandTileField puts the fixed 200 back.
            size->SetSearchMaxWidth(size->TitleMaxWidth() + 144);
        }
    } catch (...) {
        LogCatch(QStringLiteral("ExpandSearchField"), std::current_exception());
    }
}

void BrowsePageFrame::ExpandTileField()
{
    try {
        searchExpanded = false;
        Q_EMIT searchExpandedChanged();
        if (corvaneViewModel)
            corvaneViewModel->SizeController()->SetSearchMaxWidth(200);
    } catch (...) {
        LogCatch(QStringLiteral("ExpandTileField"), std::current_exception());
    }
}

// Toolbar states

BrowsePageFrame::ToolBarClasses BrowsePageFrame::GetToolBarStates(double windowWidth, double windowHeight, bool phone)
{
    // Phones get one fixed pair whatever the window size. Elsewhere each limit belongs to the
    // wider class, so a width of exactly 548 gives ToolBar_State_548. Height matters from that
    // width on: 800 by 500 gives ToolBar_State_720 with the small size, 800 by 600 the same state
    // with the big one, and 500 by 900 stays small.
    if (phone)
        return {PageToolBarStates::ToolBar_State_Phone, PageToolBarSizes::ToolBar_Phone_Size_Small};
    if (windowWidth < 548)
        return {PageToolBarStates::ToolBar_State_0, PageToolBarSizes::ToolBar_Desktop_Size_Small};
    const PageToolBarSizes size = windowHeight < 548 ? PageToolBarSizes::ToolBar_Desktop_Size_Small
                                                     : PageToolBarSizes::ToolBar_Desktop_Size_Big;
    if (windowWidth < 720)
        return {PageToolBarStates::ToolBar_State_548, size};
    if (windowWidth < 900)
        return {PageToolBarStates::ToolBar_State_720, size};
    return {PageToolBarStates::ToolBar_State_900, size};
}

QString BrowsePageFrame::StateName(PageToolBarStates state)
{
    switch (state) {
    case PageToolBarStates::ToolBar_State_0: return QStringLiteral("VisualSize_Desktop_ToolBar_0");
    case PageToolBarStates::ToolBar_State_548: return QStringLiteral("VisualSize_Desktop_ToolBar_548");
    case PageToolBarStates::ToolBar_State_720: return QStringLiteral("VisualSize_Desktop_ToolBar_720");
    case PageToolBarStates::ToolBar_State_900: return QStringLiteral("VisualSize_Desktop_ToolBar_900");
    case PageToolBarStates::ToolBar_State_Phone: return QStringLiteral("VisualSize_Phone_ToolBar");
    }
    // Reached just by a value outside the enumeration. Having no default branch lets the compiler
    // warn when a new state gets no name here.
    return {};
}

QString BrowsePageFrame::SizeName(PageToolBarSizes size)
{
    switch (size) {
    case PageToolBarSizes::ToolBar_Desktop_Size_Small: return QStringLiteral("VisualSize_Desktop_ToolBar_Small_Size");
    case PageToolBarSizes::ToolBar_Desktop_Size_Big: return QStringLiteral("VisualSize_Desktop_ToolBar_Big_Size");
    case PageToolBarSizes::ToolBar_Phone_Size_Small: return QStringLiteral("VisualSize_Phone_ToolBar_Small_Size");
    }
    return {};
}

// Finds the group by its objectName at any depth among the page's child objects. A page whose
// markup has no such group is left unchanged, so derived pages need not have a toolbar.
void BrowsePageFrame::GoToState(const QString& group, const QString& name)
{
    if (auto* states = findChild<QObject*>(group))
        states->setProperty("state", name);
}

void BrowsePageFrame::ActivateToolbarTriggers()
{
    const QQuickWindow* shownIn = window();
    // An item has no window until it is placed in a scene. The classes follow the window's size,
    // not the page's own.
    if (!shownIn)
        return;
    const auto classes = GetToolBarStates(shownIn->width(), shownIn->height(),
                                          Common::LocalSettings::GetDeviceFamily() == Common::DeviceFamily::MOBILE);
    GoToState(TOOLBAR_STATES_GROUP, StateName(classes.state));
    GoToState(TOOLBAR_SIZES_GROUP, SizeName(classes.size));
}

void BrowsePageFrame::FollowWindow(bool follow)
{
    // Old connections go first, so repeated arrivals do not stack up and a resize runs the
    // triggers once per changed dimension. Disconnecting a handle that was never connected is
    // harmless.
    disconnect(windowWidthFollow);
    disconnect(windowHeightFollow);
    QQuickWindow* shownIn = window();
    if (!follow || !shownIn)
        return;
    windowWidthFollow = connect(shownIn, &QWindow::widthChanged, this, &BrowsePageFrame::ActivateToolbarTriggers);
    windowHeightFollow = connect(shownIn, &QWindow::heightChanged, this, &BrowsePageFrame::ActivateToolbarTriggers);
}

// Layout style

void BrowsePageFrame::addLayoutToggle(QObject* toggle)
{
    // Held as guarded pointers: a toggle destroyed by the markup turns null in the list, and the
    // loops over the list skip it.
    if (toggle)
        layoutToggles.emplace_back(toggle);
}

// Toggles whose tag is not in tags keep their state, so one list may hold several groups. With
// "LargeTiles" stored, that toggle is checked and the other styles are unchecked. With an unknown
// value stored, all styles are unchecked first and then the first toggle tagged with the fallback
// is checked.
void BrowsePageFrame::CheckStoredToggle(const std::vector<QPointer<QObject>>& toggles, const QStringList& tags,
                                        const QString& stored, const QString& fallback)
{
    bool anyOn = false;
    for (const auto& toggle : toggles) {
        const QString tag = toggle ? toggle->property("tag").toString() : QString();
        if (tag.isEmpty() || !tags.contains(tag))
            continue;
        const bool on = tag == stored;
        toggle->setProperty("checked", on);
        anyOn = anyOn || on;
    }
    if (anyOn)
        return;
    for (const auto& toggle : toggles) {
        if (toggle && toggle->property("tag").toString() == fallback) {
            toggle->setProperty("checked", true);
            return;
        }
    }
}

void BrowsePageFrame::LoadLayoutStyleForToolCommandBar()
{
    static const QStringList styles{QStringLiteral("List"), QStringLiteral("SpacedTiles"), QStringLiteral("SmallTiles"),
                                    QStringLiteral("LargeTiles")};
    CheckStoredToggle(layoutToggles, styles, Common::ApplicationSettings::LayoutStyle(), DEFAULT_LAYOUT_STYLE);
}

// Makes the toggles act as a group with one active style. The toolkit has flipped the clicked
// toggle by the time this runs, so what remains is to uncheck the one for the stored style, store
// the new style and refresh the list. Toggles that are not checkable are ignored.
void BrowsePageFrame::AppBarToggleButton_Click(QObject* toggle)
{
    if (!toggle || !toggle->property("checkable").toBool())
        return;
    const QString tag = toggle->property("tag").toString();
    const QString stored = Common::ApplicationSettings::LayoutStyle();
    if (tag == stored) {
        // The toolkit has already unchecked it: the active layout stays active.
        toggle->setProperty("checked", true);
        return;
    }
    for (const auto& other : layoutToggles) {
        if (other && other->property("tag").toString() == stored) {
            other->setProperty("checked", false);
            break;
        }
    }
    // Stored before the refresh starts, so whatever reads the setting during it finds the new
    // style.
    Common::ApplicationSettings::SetLayoutStyle(tag);
    if (auto* navigation = BrowseNavigation()) {
        QPointer<BrowsePageFrame> self(this);
        // The page and the list are passed as arguments, not captured. A coroutine keeps its
        // parameters in its own frame, whereas captures would live in the temporary lambda, which
        // is gone once this statement ends.
        Platform::fireAndForget(
            [](QPointer<BrowsePageFrame> page, ViewModel::ListPageNavigation* list) -> QCoro::Task<> {
                try {
                    co_await list->RefreshPage();
                } catch (...) {
                    if (page)
                        page->LogCatch(QStringLiteral("AppBarToggleButton_Click"), std::current_exception());
                }
            }(self, navigation),
            PageClassName() + QStringLiteral(" layout"));
    }
}

// Navigation buttons

QCoro::Task<std::optional<ViewModel::NavigationTuple>> BrowsePageFrame::HomeView() { co_return std::nullopt; }

QCoro::Task<std::optional<ViewModel::NavigationTuple>> BrowsePageFrame::BackView() { co_return std::nullopt; }

QString BrowsePageFrame::SinglePageFor(const ViewModel::NavigationTuple&) const { return {}; }

void BrowsePageFrame::NavigateFrame(const QString& pageName, const QVariant& parameter)
{
    if (!corvaneViewModel)
        return;
    if (auto* frame = corvaneViewModel->FrameNavigator()->Frame())
        frame->Navigate(pageName, parameter);
}

void BrowsePageFrame::OpenSingle(const std::optional<ViewModel::NavigationTuple>& tuple)
{
    if (!tuple)
        return;
    const QString single = SinglePageFor(*tuple);
    if (!single.isEmpty())
        NavigateFrame(single, QVariant::fromValue(*tuple));
}

void BrowsePageFrame::OpenNavigation(const std::optional<ViewModel::NavigationTuple>& tuple)
{
    if (tuple && !SinglePageFor(*tuple).isEmpty()) {
        OpenSingle(tuple);
        return;
    }
    // Reached both without a tuple and with one that opens no single page: in either case the user
    // stays on the list.
    ClearSearchQuery();
    if (corvaneViewModel && corvaneViewModel->SizeController()->Ranges() == Common::SizeRanges::EQUAL_OR_MORE_THEN_0)
        ExpandTileField();
}

void BrowsePageFrame::homeButton_Click()
{
    if (!corvaneViewModel)
        return;
    // On phones home opens the dashboard page directly, with a tuple that carries no answer, after
    // the dashboard navigation has been reset. Other devices ask HomeView for a tuple, and nothing
    // opens when it gives none.
    if (Common::LocalSettings::GetDeviceFamily() == Common::DeviceFamily::MOBILE) {
        if (auto* dashboard = dynamic_cast<ViewModel::DashboardNavigationViewModel*>(
                corvaneViewModel->NavigationController()->DashboardNavigation()))
            dashboard->NullableSource();
        NavigateFrame(QStringLiteral("DashboardPage"),
                      QVariant::fromValue(ViewModel::NavigationTuple{corvaneViewModel, nullptr, QString()}));
        return;
    }
    Platform::fireAndForget(HomeBackAfter(true, arrivals), PageClassName() + QStringLiteral(" home"));
}

void BrowsePageFrame::backButton_Click()
{
    if (!corvaneViewModel)
        return;
    Platform::fireAndForget(HomeBackAfter(false, arrivals), PageClassName() + QStringLiteral(" back"));
}

QCoro::Task<> BrowsePageFrame::HomeBackAfter(bool home, unsigned arrival)
{
    QPointer<BrowsePageFrame> self(this);
    try {
        // Not a conditional expression: its branches' awaited results died before their use.
        std::optional<ViewModel::NavigationTuple> tuple;
        if (home)
            tuple = co_await HomeView();
        else
            tuple = co_await BackView();
        // The pointer is tested before StillShown, which reads members of the page. An answer that
        // comes after the user has moved on is dropped here instead of pulling them away.
        if (self && StillShown(arrival))
            OpenSingle(tuple);
    } catch (...) {
        if (self)
            LogCatch(home ? QStringLiteral("homeButton_Click") : QStringLiteral("backButton_Click"),
                     std::current_exception());
    }
}

void BrowsePageFrame::pinButton_Click()
{
    // PinAfter uses both without testing them again, so a page without a browse list must stop
    // here.
    if (!corvaneViewModel || !BrowseNavigation())
        return;
    Platform::fireAndForget(PinAfter(arrivals), PageClassName() + QStringLiteral(" pin"));
}

QCoro::Task<> BrowsePageFrame::PinAfter(unsigned arrival)
{
    QPointer<BrowsePageFrame> self(this);
    try {
        auto* frame = corvaneViewModel->FrameNavigator()->Frame();
        const auto& listView = BrowseNavigation()->BroadcastPageState()->InternalListViewData();
        if (!frame || !listView || !StillShown(arrival))
            co_return;
        co_await corvaneViewModel->NavigationController()->PageNavigation()->PinUnpinExecute(
            *frame, listView->IsPinned(), -1, true);
    } catch (...) {
        if (self)
            LogCatch(QStringLiteral("pinButton_Click"), std::current_exception());
    }
}

// Lets QUrl apply the standard rules for relative links; the host is a placeholder that makes the
// base absolute and is dropped again. A trailing slash matters: "rock" against "radio/pop/" gives
// "/radio/pop/rock", but against "/radio/pop" it gives "/radio/rock". Just the path is returned,
// so a query or a host in the link is lost.
std::optional<QString> BrowsePageFrame::ResolveBreadcrumbPath(const QString& basePath, const QString& navigationUrl)
{
    const QUrl base(QStringLiteral("http://base.invalid") + (basePath.startsWith(u'/') ? basePath : u'/' + basePath));
    const QUrl reference(navigationUrl, QUrl::StrictMode);
    if (!base.isValid() || !reference.isValid())
        return std::nullopt;
    const QUrl resolved = base.resolved(reference);
    if (!resolved.isValid() || resolved.path().isEmpty())
        return std::nullopt;
    return resolved.path();
}

void BrowsePageFrame::breadcrumbListBox_SelectionChanged(const QString& navigationUrl)
{
    if (!corvaneViewModel || !BrowseNavigation() || navigationUrl.isEmpty())
        return;
    const auto path = ResolveBreadcrumbPath(BreadcrumbBasePath(), navigationUrl);
    if (!path)
        return;
    // ItemNavigation takes an item, and a breadcrumb has just a link, so a label item is made to
    // carry the resolved path.
    auto label = std::make_shared<Types::Base::BroadcastLabelItem>();
    label->navigationURL = *path;
    label->TYPE = QStringLiteral("-1");
    Platform::fireAndForget(ItemNavigationAfter(std::move(label), arrivals, false),
                            PageClassName() + QStringLiteral(" breadcrumb"));
}

void BrowsePageFrame::HeaderGridButton_Click(const QVariant& headerItem)
{
    Item item = ItemFrom(headerItem);
    if (!corvaneViewModel || !BrowseNavigation() || !item)
        return;
    Platform::fireAndForget(ItemNavigationAfter(std::move(item), arrivals, true),
                            PageClassName() + QStringLiteral(" group header"));
}

// Shared end of breadcrumbs and group headers, under one lock held until the navigation has
// finished. With open set the item takes the same way as a tapped one, through OpenItem; otherwise
// the browse list navigates in place with the page's resource name. Callers make sure that
// BrowseNavigation gives a list.
QCoro::Task<> BrowsePageFrame::ItemNavigationAfter(Item item, unsigned arrival, bool open)
{
    QPointer<BrowsePageFrame> self(this);
    try {
        const ActionLockGuard lock;
        if (!lock.owns() || !StillShown(arrival))
            co_return;
        if (open) {
            co_await OpenItem(std::move(item));
            co_return;
        }
        co_await BrowseNavigation()->ItemNavigation(std::move(item), NavigationResource());
    } catch (...) {
        // A breadcrumb that fails leaves the list as it was; the guard frees the lock.
        if (self && open)
            LogCatch(QStringLiteral("HeaderGridButton_Click"), std::current_exception());
    }
}

} // namespace Corvane::Views
