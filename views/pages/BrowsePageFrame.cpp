#include "views/pages/BrowsePageFrame.h"

#include "common/ActionLocker.h"
#include "common/log/ImprovedLogger.h"
#include "common/settings/LocalSettings.h"
#include "platform/async/DelayAwaitable.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "views/pages/ActionLockGuard.h"

#include <chrono>

namespace Corvane::Views {

using Common::Logs::ImprovedLogger;
using Common::Logs::ImprovedLogMessage;

BrowsePageFrame::BrowsePageFrame(QQuickItem* parent) : QQuickItem(parent) {}

BrowsePageFrame::~BrowsePageFrame() = default;

void BrowsePageFrame::OnNavigatedTo(const QVariant& parameter)
{
    auto* const carried = ViewModelOf(parameter);
    if (!corvaneViewModel) {
        corvaneViewModel = carried;
        if (corvaneViewModel)
            Q_EMIT viewModelChanged();
    }
    ++arrivals;
    shown = true;
    Q_EMIT isShownChanged();
    if (corvaneViewModel)
        Arrived();
    Common::ActionLocker::Instance().UnlockActions();
    ImprovedLogger::Instance().AddToLog(
        ImprovedLogMessage(QStringLiteral("Navigated to the ") + PageClassName() + QStringLiteral(".xaml"), QString()));
}

ViewModel::CorvaneViewModel* BrowsePageFrame::ViewModelOf(const QVariant& parameter)
{
    if (parameter.canConvert<ViewModel::NavigationTuple>())
        return parameter.value<ViewModel::NavigationTuple>().viewModel;
    return qobject_cast<ViewModel::CorvaneViewModel*>(parameter.value<QObject*>());
}

QCoro::Task<> BrowsePageFrame::Loaded()
{
    QPointer<BrowsePageFrame> self(this);
    const unsigned arrival = arrivals;
    co_await Load();
    if (!self || !StillShown(arrival))
        co_return;
    if (corvaneViewModel)
        InitializeRulesDueToDeviceType();
}

void BrowsePageFrame::OnNavigatingFrom()
{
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
    if (newGeometry.size() != oldGeometry.size())
        sizeChanged.raise();
}

void BrowsePageFrame::InitializeRulesDueToDeviceType()
{
    phoneRules = Common::LocalSettings::GetDeviceFamily() == Common::DeviceFamily::MOBILE;
    timeoutForDoubleTapped = phoneRules ? 0 : DOUBLE_TAP_WAIT_MS;
    rulesWired = true;
    Q_EMIT rulesChanged();
}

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
    SetSingleTap(true);
    Platform::fireAndForget(TapAfterWait(ItemFrom(item), tag, arrivals), PageClassName() + QStringLiteral(" tap"));
}

QCoro::Task<> BrowsePageFrame::TapAfterWait(Item item, QString tag, unsigned arrival)
{
    QPointer<BrowsePageFrame> self(this);
    try {
        if (timeoutForDoubleTapped > 0)
            co_await Platform::delay(std::chrono::milliseconds(timeoutForDoubleTapped));
        if (!self || !StillShown(arrival) || !SingleTap())
            co_return;
        const ActionLockGuard lock;
        if (!lock.owns() || tag == PLAY_PAUSE_AREA_TAG || !item)
            co_return;
        co_await OpenItem(std::move(item));
    } catch (...) {
        if (self)
            LogCatch(QStringLiteral("itemsView_Tapped"), std::current_exception());
    }
}

void BrowsePageFrame::itemsView_DoubleTapped(const QVariant& item)
{
    if (!rulesWired || phoneRules)
        return;
    SetSingleTap(false);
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
    if (isPointerPressed)
        ShowContextMenu(item, windowPoint);
}

void BrowsePageFrame::ShowContextMenu(const QVariant& item, QPointF windowPoint)
{
    const ActionLockGuard lock;
    if (!lock.owns() || !ItemFrom(item))
        return;
    Q_EMIT contextMenuRequested(item, windowPoint);
}

} // namespace Corvane::Views
