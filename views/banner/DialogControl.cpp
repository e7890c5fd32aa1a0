/*
 * Turns the server's dialog information into a banner's address, height and visibility.
 * SetBannerInfo stores the information, then configures or clears the banner; a window resize only
 * works out the height again from the stored m_settingHeight. Both go through RunInTurn, because
 * the setters emit signals whose handlers may call back in. Each setter stores its value before it
 * emits, and the height and visibility setters also update the item's layout in between.
 */
#include "views/banner/DialogControl.h"

#include "common/settings/LocalSettings.h"
#include "types/ClientInfo/DialogInfo.h"
#include "viewmodel/ports/WindowState.h"
#include "views/app/QuickWindowState.h"
#include "views/module/ViewsModule.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedValueRollback>

namespace Corvane::Views {

Q_LOGGING_CATEGORY(lcDialogControl, "corvane.views.banner")

using Types::ClientInfo::DialogDescriptionObject::DialogDescription;

// A QQuickItem starts visible while the banner starts collapsed, so the item is brought in line at
// once.
DialogControl::DialogControl(QQuickItem* parent) : QQuickItem(parent) { UpdateLayout(); }

DialogControl::~DialogControl() = default;

void DialogControl::SetBannerInfo(Common::DialogType, const DialogInfoPtr& dialogInfo, Common::DeviceFamily)
{
    // The shared pointer is captured by value because a queued operation runs after this call has
    // returned.
    RunInTurn([this, dialogInfo] {
        SetCurrentDialogInfo(dialogInfo);
        if (!dialogInfo)
            ClearDialogControlParameters();
        else
            ConfigureDialog();
    });
}

void DialogControl::SetWindowState(ViewModel::Ports::WindowState* windowState)
{
    // While this is set, itemChange leaves the given state in place when the item moves to another
    // window. Passing null goes back to following the item's own window.
    m_windowStateGiven = windowState != nullptr;
    m_ownWindowState.reset();
    auto* window = this->window();
    if (!windowState && window) {
        m_ownWindowState = std::make_unique<QuickWindowState>(window);
        windowState = m_ownWindowState.get();
    }
    FollowWindow(windowState);
}

double DialogControl::SettingHeightOf(const DialogDescription& description)
{
    if (description.Custom && description.Custom->size)
        return description.Custom->size->dimension_y;
    if (description.InAppPage && description.InAppPage->height >= 1)
        return description.InAppPage->height;
    return 0;
}

void DialogControl::componentComplete()
{
    QQuickItem::componentComplete();
    InitializeComponent();
}

void DialogControl::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange || m_windowStateGiven)
        return;
    m_ownWindowState.reset();
    // The window is null when the item leaves its scene; the banner then follows none.
    if (value.window)
        m_ownWindowState = std::make_unique<QuickWindowState>(value.window);
    FollowWindow(m_ownWindowState.get());
}

// Loads the markup once: a card for the content, filling the control.
void DialogControl::InitializeComponent()
{
    if (m_contentLoaded)
        return;
    // Set before the attempt, so a load that fails is not repeated.
    m_contentLoaded = true;
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return;
    QQmlComponent component(engine, ViewsModule::qmlUrl(QStringLiteral("controls/DialogControlContent.qml")));
    QObject* content = component.createWithInitialProperties({{QStringLiteral("control"), QVariant::fromValue(this)}},
                                                             qmlContext(this));
    auto* item = qobject_cast<QQuickItem*>(content);
    if (!item) {
        qCWarning(lcDialogControl) << "banner markup did not load:" << component.errorString();
        // The root may be an object that is not an item and has no owner yet; if nothing was
        // created this deletes null, which does nothing.
        delete content;
        return;
    }
    // The first parent owns the content's lifetime, the second puts it in the scene; it needs both
    // to be drawn and cleaned up.
    item->setParent(this);
    item->setParentItem(this);
}

void DialogControl::ConfigureDialog()
{
    if (!m_currentDialogInfo)
        return;
    const DescriptionPtr description = DescriptionOf(*m_currentDialogInfo);
    // Information without this control's part leaves the banner as it was; a description with no
    // content clears it.
    if (!description)
        return;
    if (!description->General || description->General->content.isEmpty()) {
        ClearDialogControlParameters();
        return;
    }
    SetDialogControlSource(description->General->content);
    m_settingHeight = SettingHeightOf(*description);
    // Here the address and the server's height are already stored, but size, visibility and the
    // active flag keep their earlier values.
    if (!ShowsOnMobile() && Common::LocalSettings::GetDeviceFamily() == Common::DeviceFamily::MOBILE)
        return;
    // Sizing comes before showing, so a hidden banner appears at its new height.
    SetDialogSize();
    SetDialogControlVisibility(Visibility::Visible);
    SetIsDialogActive(true);
}

void DialogControl::SetDialogSize()
{
    // Without a window state the bounds are 0 by 0, too small for either control's rule to grant
    // the server's height.
    const QRectF bounds = m_windowState ? m_windowState->Bounds() : QRectF();
    SetDialogControlHeight(HeightFor(Common::LocalSettings::GetDeviceFamily(), m_settingHeight, bounds));
}

// Active from here on: a later resize sizes the hidden banner, which still takes no room.
void DialogControl::ClearDialogControlParameters()
{
    SetIsDialogActive(true);
    SetDialogControlVisibility(Visibility::Collapsed);
    SetDialogControlSource(QString(""));
    SetDialogControlHeight(0);
}

void DialogControl::Current_SizeChanged()
{
    if (m_resizeQueued)
        return;
    // True only if this resize is about to wait in the queue; when nothing is running it is
    // carried out at once and needs no mark.
    m_resizeQueued = m_running;
    RunInTurn([this] {
        // Cleared before sizing, so a resize that the sizing itself causes is queued again and not
        // lost.
        m_resizeQueued = false;
        if (m_isDialogActive)
            SetDialogSize();
    });
}

// A nested call only appends its operation; the outermost call drains the list, including what is
// added meanwhile. If a handler of the address change sets new information, the first banner still
// gets its height and visibility before the second is configured.
void DialogControl::RunInTurn(std::function<void()> operation)
{
    if (m_running) {
        m_queued.append(std::move(operation));
        return;
    }
    const QScopedValueRollback<bool> running(m_running, true);
    operation();
    // Each operation is taken off the list before it runs, so it can append others freely.
    while (!m_queued.isEmpty())
        m_queued.takeFirst()();
}

void DialogControl::FollowWindow(ViewModel::Ports::WindowState* windowState)
{
    // The old subscription ends first, so resizes of the previous window no longer reach this
    // control.
    m_sizeSubscription.reset();
    m_windowState = windowState;
    if (m_windowState)
        m_sizeSubscription = m_windowState->SubscribeSizeChanged([this] { Current_SizeChanged(); });
}

// Called after a change to either field; the stored height is kept apart from the implicit height,
// which is 0 while hidden.
void DialogControl::UpdateLayout()
{
    const bool shown = m_dialogControlVisibility == Visibility::Visible;
    setVisible(shown);
    setImplicitHeight(shown ? m_dialogControlHeight : 0);
}

void DialogControl::SetCurrentDialogInfo(const DialogInfoPtr& value)
{
    m_currentDialogInfo = value;
    Q_EMIT currentDialogInfoChanged();
}

void DialogControl::SetIsDialogActive(bool value)
{
    m_isDialogActive = value;
    Q_EMIT isDialogActiveChanged();
}

void DialogControl::SetDialogControlVisibility(Visibility::Value value)
{
    m_dialogControlVisibility = value;
    UpdateLayout();
    Q_EMIT dialogControlVisibilityChanged();
}

void DialogControl::SetDialogControlSource(const QString& value)
{
    m_dialogControlSource = value;
    Q_EMIT dialogControlSourceChanged();
}

void DialogControl::SetDialogControlHeight(double value)
{
    m_dialogControlHeight = value;
    UpdateLayout();
    Q_EMIT dialogControlHeightChanged();
}

} // namespace Corvane::Views
