#pragma once

#include "platform/core/Event.h"
#include "types/Base/BroadcastAnswer.h"
#include "types/Base/BroadcastBaseItem.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/ports/PageHost.h"

#include <QCoroTask>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Corvane::ViewModel {
class ListPageNavigation;
struct NavigationTuple;
} // namespace Corvane::ViewModel

namespace Corvane::Views {

// What the browse pages share: arrival, load and leaving as the frame drives them, the tap
// that waits for a possible double tap, the double tap, the phone's selection and the
// context-menu gestures, each item action under the app-wide action lock.
//
// The markup hands its gestures in through the invokable functions; a page says what an item
// action does by overriding OpenItem, PlayItem and Load. The first arrival's view model is
// kept for the page's life. A page that has been left, or destroyed, is never touched by the
// late end of an action that began while it was shown: the action ends without navigating.
//
// UI thread only; the actions resume there.
class BrowsePageFrame : public QQuickItem, public ViewModel::Ports::PageHost {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base of the browse pages")
    Q_PROPERTY(Corvane::ViewModel::CorvaneViewModel* viewModel READ viewModel NOTIFY viewModelChanged)
    Q_PROPERTY(int timeoutForDoubleTapped READ TimeoutForDoubleTapped NOTIFY rulesChanged)
    Q_PROPERTY(bool phoneRules READ PhoneRules NOTIFY rulesChanged)
    Q_PROPERTY(bool isShown READ IsShown NOTIFY isShownChanged)
    // Whether the header shows the search box instead of the title.
    Q_PROPERTY(bool searchExpanded READ SearchExpanded NOTIFY searchExpandedChanged)

public:
    using Item = std::shared_ptr<Types::Base::BroadcastBaseItem>;

    static constexpr int DOUBLE_TAP_WAIT_MS = 300;
    static inline const QString PLAY_PAUSE_AREA_TAG = QStringLiteral("PlayPauseButtonArea");
    static constexpr int SEARCH_WAIT_MS = 750;
    static constexpr int SEARCH_MIN_LENGTH = 3;
    static inline const QString TOOLBAR_STATES_GROUP = QStringLiteral("ToolBarStates");
    static inline const QString TOOLBAR_SIZES_GROUP = QStringLiteral("ToolBarSizes");
    static inline const QString DEFAULT_LAYOUT_STYLE = QStringLiteral("SpacedTiles");

    enum class PageToolBarStates {
        ToolBar_State_0,
        ToolBar_State_548,
        ToolBar_State_720,
        ToolBar_State_900,
        ToolBar_State_Phone
    };
    enum class PageToolBarSizes { ToolBar_Desktop_Size_Small, ToolBar_Desktop_Size_Big, ToolBar_Phone_Size_Small };
    struct ToolBarClasses {
        PageToolBarStates state;
        PageToolBarSizes size;
    };
    // The width and size classes of a window of that size (phones have their own).
    static ToolBarClasses GetToolBarStates(double windowWidth, double windowHeight, bool phone);
    static QString StateName(PageToolBarStates state);
    static QString SizeName(PageToolBarSizes size);
    // A breadcrumb's link as a path below the base path; none when it does not resolve.
    static std::optional<QString> ResolveBreadcrumbPath(const QString& basePath, const QString& navigationUrl);

    explicit BrowsePageFrame(QQuickItem* parent = nullptr);
    ~BrowsePageFrame() override;

    ViewModel::CorvaneViewModel* viewModel() const { return corvaneViewModel; }
    int TimeoutForDoubleTapped() const { return timeoutForDoubleTapped; }
    bool PhoneRules() const { return phoneRules; }
    bool IsShown() const { return shown; }
    bool SearchExpanded() const { return searchExpanded; }
    // Whether a search waits for the typing to pause.
    bool SearchPending() const { return dispatcherTimer && dispatcherTimer->isActive(); }

    // The frame: the page is shown with the parameter (a navigation tuple or a bare view
    // model), then loaded; later it is left.
    void OnNavigatedTo(const QVariant& parameter);
    QCoro::Task<> Loaded();
    void OnNavigatingFrom();

    // PageHost
    QString Name() const override { return objectName(); }
    double Width() const override { return width(); }
    double Height() const override { return height(); }
    [[nodiscard]] Platform::EventSubscription SubscribeSizeChanged(std::function<void()> handler) override;

    // Gestures from the markup. item is what the list's "record" role holds.
    Q_INVOKABLE void itemsView_PointerPressed();
    // tag: the tag of the element the tap hit ("PlayPauseButtonArea" on a tile's play area).
    Q_INVOKABLE void itemsView_Tapped(const QVariant& item, const QString& tag);
    Q_INVOKABLE void itemsView_DoubleTapped(const QVariant& item);
    // Phones: a selection opens the item at once.
    Q_INVOKABLE void itemsView_SelectionChanged(const QVariant& item);
    // windowPoint: where the pointer is, relative to the app window.
    Q_INVOKABLE void itemsView_RightTapped(const QVariant& item, QPointF windowPoint);
    // A touch or stylus hold raises this when it starts and again when it ends.
    Q_INVOKABLE void itemsView_Holding(const QVariant& item, QPointF windowPoint);

    // The header and the toolbar.
    Q_INVOKABLE void searchTextBox_TextChanged(const QString& text);
    Q_INVOKABLE void searchButton_Click() { ExpandSearchField(); }
    Q_INVOKABLE void closeButton_Click() { ExpandTileField(); }
    // A layout toggle of the overflow menu: an object with "checked" and its style in "tag".
    Q_INVOKABLE void addLayoutToggle(QObject* toggle);
    Q_INVOKABLE void AppBarToggleButton_Click(QObject* toggle);
    Q_INVOKABLE void homeButton_Click();
    Q_INVOKABLE void backButton_Click();
    Q_INVOKABLE void pinButton_Click();
    Q_INVOKABLE void breadcrumbListBox_SelectionChanged(const QString& navigationUrl);
    // headerItem: the group's header item.
    Q_INVOKABLE void HeaderGridButton_Click(const QVariant& headerItem);
    // Sets the state of the named StateGroup below the page.
    void GoToState(const QString& group, const QString& name);

Q_SIGNALS:
    void viewModelChanged();
    void rulesChanged();
    void isShownChanged();
    // The item's context menu is asked for at the point (window coordinates).
    void contextMenuRequested(const QVariant& item, QPointF windowPoint);
    void searchExpandedChanged();

protected:
    // The page's file name for the log ("DashboardPage").
    virtual QString PageClassName() const = 0;
    // The view model an arrival's parameter carries; asked on every arrival, also when the page
    // keeps the view model of its first one (a page whose parameter brings more takes it here).
    virtual ViewModel::CorvaneViewModel* ViewModelOf(const QVariant& parameter);
    // The arrival's own steps (menu tab, emptied lists), after the view model is taken.
    virtual void Arrived() {}
    // Whether the markup gets the view model only after the arrival's steps: for a page whose
    // arrival empties a large list an earlier visit left in the shared page state, which the
    // markup would otherwise build just to throw away.
    virtual bool BindsAfterArrival() const { return false; }
    // The load's own steps; the device rules are set after it.
    virtual QCoro::Task<> Load() { co_return; }
    virtual void Leaving() {}
    // Whether the page keeps the desktop's gestures (the tap that waits for a double tap) on
    // phones too.
    virtual bool DesktopGesturesOnEveryFamily() const { return false; }
    // Opens the item (navigation, request). Runs under the action lock.
    virtual QCoro::Task<> OpenItem(Item item) = 0;
    // Plays or stops the item in place. Runs under the action lock.
    virtual void PlayItem(const Item& item) = 0;

    // Whether the page is still shown by the arrival it had when an action began; an action
    // checks this after each wait before it touches the page or navigates.
    bool StillShown(unsigned arrival) const { return shown && arrival == arrivals; }
    unsigned Arrival() const { return arrivals; }
    // The answer the first arrival's tuple carried; none when the page loads its own.
    const std::shared_ptr<Types::Base::BroadcastAnswer>& BroadcastAnswer() const { return broadcastAnswer; }
    // "CATCH ERROR : <page> : <handler>" with the failure's text in the log.
    void LogCatch(const QString& handler, std::exception_ptr failure) const;
    static Item ItemFrom(const QVariant& value);

    // The page's browse list (its page state, item navigation and refresh); none on pages
    // without one.
    virtual ViewModel::ListPageNavigation* BrowseNavigation() const { return nullptr; }
    // The base path the page's breadcrumbs resolve against.
    virtual QString BreadcrumbBasePath() const { return {}; }
    // The resource the page's item navigation names ("radio").
    virtual QString NavigationResource() const { return {}; }
    // The search with the encoded query; the page stays.
    virtual QCoro::Task<> Search(QString) { co_return; }
    // The home and back views; none when nothing is to be opened.
    virtual QCoro::Task<std::optional<ViewModel::NavigationTuple>> HomeView();
    virtual QCoro::Task<std::optional<ViewModel::NavigationTuple>> BackView();
    // The single page an answer opens ("SingleRadioPage"), or empty when it opens none.
    virtual QString SinglePageFor(const ViewModel::NavigationTuple& tuple) const;
    virtual void ClearSearchQuery() {}
    // What a tap, a selection and a group header end with: the single page when the answer
    // holds one, else the list stays with the search cleared and the title back on narrow pages.
    void OpenNavigation(const std::optional<ViewModel::NavigationTuple>& tuple);
    // The single page of a home or back answer.
    void OpenSingle(const std::optional<ViewModel::NavigationTuple>& tuple);
    void NavigateFrame(const QString& pageName, const QVariant& parameter);
    void ExpandSearchField();
    void ExpandTileField();
    void ActivateToolbarTriggers();
    // Checks the toggle whose tag (one of tags) is the stored value and unchecks the others of
    // tags; without one, the first tagged fallback is checked.
    static void CheckStoredToggle(const std::vector<QPointer<QObject>>& toggles, const QStringList& tags,
                                  const QString& stored, const QString& fallback);

    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // Whether the tap of that number still counts as a single tap: no double tap came since.
    bool SingleTap(unsigned tap) const { return tap > doubleTappedThrough; }
    QCoro::Task<> TapAfterWait(Item item, QString tag, unsigned arrival, unsigned tap);
    QCoro::Task<> SelectionOpens(Item item, unsigned arrival);
    void InitializeRulesDueToDeviceType();
    void ShowContextMenu(const QVariant& item, QPointF windowPoint);
    void CreateDispatcherTimer();
    void StartDispatcherTimer();
    void StopDispatcherTimer();
    void dispatcherTimer_Tick();
    void LoadLayoutStyleForToolCommandBar();
    void FollowWindow(bool follow);
    QCoro::Task<> RunSearch(QString query, unsigned arrival);
    QCoro::Task<> HomeBackAfter(bool home, unsigned arrival);
    QCoro::Task<> PinAfter(unsigned arrival);
    QCoro::Task<> ItemNavigationAfter(Item item, unsigned arrival, bool open);

    QPointer<ViewModel::CorvaneViewModel> corvaneViewModel;
    std::shared_ptr<Types::Base::BroadcastAnswer> broadcastAnswer;
    bool isPointerPressed = false;
    // Taps are numbered; a double tap cancels the waits of the taps up to its own, and a tap
    // after it waits again.
    unsigned taps = 0;
    unsigned doubleTappedThrough = 0;
    int timeoutForDoubleTapped = 0;
    bool phoneRules = false;
    bool rulesWired = false;
    bool shown = false;
    unsigned arrivals = 0;
    Platform::Event<> sizeChanged;
    std::unique_ptr<QTimer> dispatcherTimer;
    QString searchText;
    bool searchExpanded = false;
    std::vector<QPointer<QObject>> layoutToggles;
    QMetaObject::Connection windowWidthFollow;
    QMetaObject::Connection windowHeightFollow;
};

} // namespace Corvane::Views
