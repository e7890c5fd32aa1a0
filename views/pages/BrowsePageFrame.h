#pragma once

#include "platform/core/Event.h"
#include "types/Base/BroadcastBaseItem.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/ports/PageHost.h"

#include <QCoroTask>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <memory>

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

public:
    using Item = std::shared_ptr<Types::Base::BroadcastBaseItem>;

    static constexpr int DOUBLE_TAP_WAIT_MS = 300;
    static inline const QString PLAY_PAUSE_AREA_TAG = QStringLiteral("PlayPauseButtonArea");

    explicit BrowsePageFrame(QQuickItem* parent = nullptr);
    ~BrowsePageFrame() override;

    ViewModel::CorvaneViewModel* viewModel() const { return corvaneViewModel; }
    int TimeoutForDoubleTapped() const { return timeoutForDoubleTapped; }
    bool PhoneRules() const { return phoneRules; }
    bool IsShown() const { return shown; }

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

Q_SIGNALS:
    void viewModelChanged();
    void rulesChanged();
    void isShownChanged();
    // The item's context menu is asked for at the point (window coordinates).
    void contextMenuRequested(const QVariant& item, QPointF windowPoint);

protected:
    // The page's file name for the log ("DashboardPage").
    virtual QString PageClassName() const = 0;
    // The view model an arrival's parameter carries; asked on every arrival, also when the page
    // keeps the view model of its first one (a page whose parameter brings more takes it here).
    virtual ViewModel::CorvaneViewModel* ViewModelOf(const QVariant& parameter);
    // The arrival's own steps (menu tab, emptied lists), after the view model is taken.
    virtual void Arrived() {}
    // The load's own steps; the device rules are set after it.
    virtual QCoro::Task<> Load() { co_return; }
    virtual void Leaving() {}
    // Opens the item (navigation, request). Runs under the action lock.
    virtual QCoro::Task<> OpenItem(Item item) = 0;
    // Plays or stops the item in place. Runs under the action lock.
    virtual void PlayItem(const Item& item) = 0;

    // Whether the page is still shown by the arrival it had when an action began; an action
    // checks this after each wait before it touches the page or navigates.
    bool StillShown(unsigned arrival) const { return shown && arrival == arrivals; }
    unsigned Arrival() const { return arrivals; }
    // "CATCH ERROR : <page> : <handler>" with the failure's text in the log.
    void LogCatch(const QString& handler, std::exception_ptr failure) const;
    static Item ItemFrom(const QVariant& value);

    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    bool SingleTap() const { return singleTap; }
    void SetSingleTap(bool value) { singleTap = value; }
    QCoro::Task<> TapAfterWait(Item item, QString tag, unsigned arrival);
    QCoro::Task<> SelectionOpens(Item item, unsigned arrival);
    void InitializeRulesDueToDeviceType();
    void ShowContextMenu(const QVariant& item, QPointF windowPoint);

    QPointer<ViewModel::CorvaneViewModel> corvaneViewModel;
    bool isPointerPressed = false;
    bool singleTap = false;
    int timeoutForDoubleTapped = 0;
    bool phoneRules = false;
    bool rulesWired = false;
    bool shown = false;
    unsigned arrivals = 0;
    Platform::Event<> sizeChanged;
};

} // namespace Corvane::Views
