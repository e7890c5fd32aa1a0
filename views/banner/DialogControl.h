#pragma once

#include "common/AppStates.h"
#include "common/RequestKinds.h"
#include "platform/core/EventSubscription.h"
#include "views/converters/Visibility.h"

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>

#include <functional>
#include <memory>

namespace Corvane::ViewModel::Ports {
class WindowState;
}
namespace Corvane::Types::ClientInfo {
class DialogInfo;
}
namespace Corvane::Types::ClientInfo::DialogDescriptionObject {
class DialogDescription;
}

namespace Corvane::Views {

class QuickWindowState;

// A strip that shows a banner the server describes in its answer to the client information:
// the content's address goes to the control's markup (a WebContent card named
// "webViewContainer"), the height follows the server's wish, the window size and the device
// family. The footer and the dashboard banner differ only in their part of the dialog
// information, in their sizing rule and in whether phones show them.
//
// Layout: the item is visible only while `dialogControlVisibility` is Visible and its implicit
// height is `dialogControlHeight` then, 0 otherwise, so a hidden banner takes no room.
//
// Window: sizes come from the WindowState given with SetWindowState (not owned; it must outlive
// the control or be replaced first), else from a state over the window the item is shown in.
// The size subscription belongs to the control and ends with it.
//
// Ordering: configuring, clearing and sizing run one at a time. A call that arrives while one
// runs (a change handler that sets new information, a resize caused by a change) is queued and
// runs, in arrival order, right after it; queued resizes fold into one. UI thread only.
class DialogControl : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A banner control is a footer or a dashboard control")
    Q_PROPERTY(bool isDialogActive READ IsDialogActive NOTIFY isDialogActiveChanged FINAL)
    Q_PROPERTY(Corvane::Views::Visibility::Value dialogControlVisibility READ DialogControlVisibility NOTIFY
                   dialogControlVisibilityChanged FINAL)
    Q_PROPERTY(QString dialogControlSource READ DialogControlSource NOTIFY dialogControlSourceChanged FINAL)
    Q_PROPERTY(double dialogControlHeight READ DialogControlHeight NOTIFY dialogControlHeightChanged FINAL)

public:
    // The standard banner height.
    static constexpr double kStandardHeight = 86.0;

    using DialogInfoPtr = std::shared_ptr<Types::ClientInfo::DialogInfo>;
    using DescriptionPtr = std::shared_ptr<Types::ClientInfo::DialogDescriptionObject::DialogDescription>;

    explicit DialogControl(QQuickItem* parent = nullptr);
    ~DialogControl() override;

    // Stores the information and shows, resizes or clears the banner by it (none clears it).
    // The dialog type and device family are not read: the family comes from the settings.
    void SetBannerInfo(Common::DialogType dialogType, const DialogInfoPtr& dialogInfo,
                       Common::DeviceFamily deviceFamily);

    void SetWindowState(ViewModel::Ports::WindowState* windowState);

    const DialogInfoPtr& CurrentDialogInfo() const { return m_currentDialogInfo; }
    bool IsDialogActive() const { return m_isDialogActive; }
    Visibility::Value DialogControlVisibility() const { return m_dialogControlVisibility; }
    QString DialogControlSource() const { return m_dialogControlSource; }
    double DialogControlHeight() const { return m_dialogControlHeight; }
    // Whether the markup has been loaded into the control.
    bool IsContentLoaded() const { return m_contentLoaded; }

    // The height the server asks for: the custom size's when there is one (also 0), else the
    // in-app page's when it is at least 1, else 0.
    static double SettingHeightOf(const Types::ClientInfo::DialogDescriptionObject::DialogDescription& description);

Q_SIGNALS:
    void currentDialogInfoChanged();
    void isDialogActiveChanged();
    void dialogControlVisibilityChanged();
    void dialogControlSourceChanged();
    void dialogControlHeightChanged();

protected:
    // The control's part of the information; none when it has none.
    virtual DescriptionPtr DescriptionOf(const Types::ClientInfo::DialogInfo& dialogInfo) const = 0;
    // Whether a phone shows the banner at all.
    virtual bool ShowsOnMobile() const = 0;
    // The banner height for the family, the server's height (0: none) and the window's bounds.
    virtual double HeightFor(Common::DeviceFamily family, double settingHeight, const QRectF& windowBounds) const = 0;

    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void InitializeComponent();
    void ConfigureDialog();
    void SetDialogSize();
    void ClearDialogControlParameters();
    void Current_SizeChanged();
    void RunInTurn(std::function<void()> operation);
    void FollowWindow(ViewModel::Ports::WindowState* windowState);
    void UpdateLayout();

    void SetCurrentDialogInfo(const DialogInfoPtr& value);
    void SetIsDialogActive(bool value);
    void SetDialogControlVisibility(Visibility::Value value);
    void SetDialogControlSource(const QString& value);
    void SetDialogControlHeight(double value);

    DialogInfoPtr m_currentDialogInfo;
    bool m_isDialogActive = false;
    Visibility::Value m_dialogControlVisibility = Visibility::Collapsed;
    QString m_dialogControlSource;
    double m_dialogControlHeight = 0;
    double m_settingHeight = 0;
    bool m_contentLoaded = false;

    ViewModel::Ports::WindowState* m_windowState = nullptr;
    bool m_windowStateGiven = false;
    std::unique_ptr<QuickWindowState> m_ownWindowState;
    Platform::EventSubscription m_sizeSubscription;

    bool m_running = false;
    bool m_resizeQueued = false;
    QList<std::function<void()>> m_queued;
};

} // namespace Corvane::Views
