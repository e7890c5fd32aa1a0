#pragma once

#include "api/requests/ICorvaneClient.h"
#include "common/AppStates.h"
#include "platform/app/ExecutionState.h"
#include "platform/async/AsyncGate.h"
#include "platform/async/WorkCounter.h"
#include "viewmodel/ConnectorSubscription.h"
#include "viewmodel/CorvaneViewModel.h"
#include "views/app/LaunchParameters.h"
#include "views/shell/DialogHost.h"
#include "views/shell/Frame.h"
#include "views/shell/QuickBackSource.h"
#include "views/shell/QuickMenuPresenter.h"
#include "views/shell/QuickVideoSurfaceHost.h"

#include <QCoroTask>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace Corvane::Views {

class QuickWindowState;

// The window's content for the life of the process: the menu, the frame every page is shown
// in, the dialogs, the context menu and the back requests. When its markup has loaded it makes
// the central view model, starts the session and, online, sends the client information; it is
// the UI callback of the API layer and answers the connector's reports.
//
// Session starts run one at a time in the order they were asked for; each looks at the working
// mode when its turn comes, so a burst of "connection back" reports restarts once. A start
// that fails still leaves a page on screen and the message pane hidden; handler failures are
// logged as "CATCH ERROR : MainPage : " + the handler.
//
// UI thread only; every coroutine resumes there. Connector reports from other threads are
// moved there first.
class MainPage : public QQuickItem, public Api::ICorvaneClient {
    Q_OBJECT
    QML_NAMED_ELEMENT(MainPageBase)
    Q_PROPERTY(Corvane::ViewModel::CorvaneViewModel* viewModel READ ViewModelRoot NOTIFY viewModelChanged)
    Q_PROPERTY(Corvane::Views::Frame* frame READ FrameView CONSTANT)
    Q_PROPERTY(Corvane::Views::DialogHost* dialogs READ Dialogs CONSTANT)
    Q_PROPERTY(Corvane::Views::QuickMenuPresenter* contextMenu READ ContextMenu CONSTANT)
    Q_PROPERTY(Corvane::Views::QuickBackSource* backSource READ BackSource CONSTANT)
    // The radio, podcast, platforms and account entries.
    Q_PROPERTY(bool networkEntriesEnabled READ NetworkEntriesEnabled NOTIFY networkEntriesEnabledChanged)
    Q_PROPERTY(bool platformsVisible READ PlatformsVisible NOTIFY platformsVisibleChanged)
    // Whether the split view's pane lies over the content; the markup sets it with its state.
    Q_PROPERTY(bool paneOverlay READ PaneOverlay WRITE SetPaneOverlay NOTIFY paneOverlayChanged)
    Q_PROPERTY(bool started READ Started NOTIFY startedChanged)
    // The stored device family is MOBILE: the phone's menu and thresholds.
    Q_PROPERTY(bool phone READ Phone CONSTANT)
    // The server's dialog information for the footer banner (a shared DialogInfo), on the
    // device families that show it; empty until the client information was answered.
    Q_PROPERTY(QVariant footerDialogInfo READ FooterDialogInfo NOTIFY footerDialogInfoChanged)
    // The playback module's backdrop state (backgroundSkinVisibility, opacityOption,
    // backgroundLogo); null before the view models are made.
    Q_PROPERTY(QObject* vellumbarState READ VellumbarState NOTIFY vellumbarStateChanged)
    // The drawer, the context menu and the dialogs are to be made: from the window's first
    // frame on, or from the first dialog or menu asked for before it. Once set it stays set.
    Q_PROPERTY(bool overlaysWanted READ OverlaysWanted NOTIFY overlaysWantedChanged)

public:
    static inline const QString DASHBOARD_PAGE = QStringLiteral("DashboardPage");

    explicit MainPage(QQuickItem* parent = nullptr);
    ~MainPage() override;

    ViewModel::CorvaneViewModel* ViewModelRoot() const { return corvaneViewModel.get(); }
    Frame* FrameView() const { return frame.get(); }
    DialogHost* Dialogs() const { return dialogs.get(); }
    QuickMenuPresenter* ContextMenu() const { return contextMenu.get(); }
    QuickBackSource* BackSource() const { return backSource.get(); }
    bool NetworkEntriesEnabled() const { return networkEntriesEnabled; }
    bool PlatformsVisible() const { return platformsVisible; }
    bool PaneOverlay() const;
    void SetPaneOverlay(bool overlay);
    bool Started() const { return loadDone; }
    bool Phone() const { return phone; }
    const std::optional<LaunchParameters>& LaunchParametersWaiting() const { return launchParameters; }
    // Starts and restarts asked for and not ended; the page must not die before they have.
    int PendingStarts() const { return startsAsked; }
    // Ends once no start or restart is asked for or running (the app's stop path awaits it).
    QCoro::Task<> WaitForStarts() { return starts.drained(); }
    QVariant FooterDialogInfo() const { return footerDialogInfo; }
    QObject* VellumbarState() const;
    bool OverlaysWanted() const { return overlaysWanted; }
    // The markup needs an overlay before the first frame has come.
    Q_INVOKABLE void RequestOverlays();
    // The main window's state (not owned; it outlives the page): the banners size by it and the
    // playback module gets it for its video box. Set before the page loads.
    void SetWindowState(ViewModel::Ports::WindowState* window) { windowState = window; }
    ViewModel::Ports::WindowState* WindowStateOf() const { return windowState; }
    // The player's video output (not owned; it outlives the page), for the bar's video area.
    // Set before the page loads; without one the bar shows covers only.
    void SetVideoSurface(Platform::VideoSurface* surface) { videoSurface = surface; }
    QuickVideoSurfaceHost* FooterVideoHost() const { return footerVideoHost.get(); }

    void SetLaunchParameters(std::optional<LaunchParameters> newLaunchParameters,
                             Platform::ExecutionState newExecutionState);
    // Opens the tile's station or podcast when the app is online with a real session; the
    // parameters are used up then, whether the item was found or not. False when it did nothing.
    QCoro::Task<bool> ActivateLaunchParameters();

    // The markup's handlers.
    Q_INVOKABLE void mainPage_Loaded();
    Q_INVOKABLE void homeButton_Click();
    Q_INVOKABLE void radioButton_Click();
    Q_INVOKABLE void podcastButton_Click();
    Q_INVOKABLE void recordingButton_Click();
    Q_INVOKABLE void adButton_Click();
    Q_INVOKABLE void settingsButton_Click();
    Q_INVOKABLE void signinButton_Click();
    // The now-playing bar's tap: opens the playing item.
    Q_INVOKABLE void spawnFooterButton_Click();

    QCoro::Task<> LoadPage();
    void SetSystemLanguage();

    // The connector's reports, already on the UI thread.
    QCoro::Task<> Connector_OnInternetStatusWasChanged(bool isInternetConnectionActive);
    QCoro::Task<> Connector_OnConnectorFoundTheRediscoveryCommand();
    void Connector_OnServerUnavailable();

    // ICorvaneClient
    void UpdateSessionUI(const QString& username, const QString& password,
                         const std::shared_ptr<Types::Session::SessionDataModel>& sessionData) override;
    void BlockUI(const QString& message) override;
    void UnblockUI() override;
    QCoro::Task<> ShowWindowsLibraryError() override;
    QCoro::Task<QString> PromptPasswordInput(const QString& title, const QString& message) override;
    QCoro::Task<QString> PromptInput(const QString& title, const QString& message) override;
    QCoro::Task<QString> PromptMessage(const QString& title, const QString& message) override;
    QCoro::Task<bool> StartCorvane(Common::AppStartTrigger appStartTrigger, bool loggingIn, const QString& username,
                                   const QString& password, std::optional<Common::ActivePageName> desiredPage) override;

Q_SIGNALS:
    void viewModelChanged();
    void networkEntriesEnabledChanged();
    void platformsVisibleChanged();
    void paneOverlayChanged();
    void startedChanged();
    void footerDialogInfoChanged();
    void vellumbarStateChanged();
    void overlaysWantedChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QCoro::Task<bool> StartCorvaneInTurn(Common::AppStartTrigger appStartTrigger, bool loggingIn, QString username,
                                         QString password, std::optional<Common::ActivePageName> desiredPage);
    QCoro::Task<bool> OfflineTail();
    QCoro::Task<> SendClientInfo();
    void MoveAppToOnlineMode();
    void MoveAppToOfflineMode();
    void SetWorkingMode(Common::AppWorkingMode mode);
    bool NavigateWithTuple(const QString& pageName);
    void NavigateEntry(const QString& handler, const QString& pageName);
    void CommandInvokedHandler(int id);
    // What a start's activation made anew gets the dialog service.
    void InstallDialogService();
    void ShowFooterBanner();
    // Each activation's video box gets the bar's video area.
    void InstallFooterVideoHost();
    // Runs the handler's coroutine on; a failure is logged with the handler's name.
    void RunHandler(const QString& handler, std::function<QCoro::Task<>()> body);

    // The window the playback's video box follows when the app gave none; outlives the view
    // model that reads it.
    std::unique_ptr<QuickWindowState> ownWindowState;
    // Outlives the view models, whose video box points at it.
    std::unique_ptr<QuickVideoSurfaceHost> footerVideoHost;
    std::unique_ptr<ViewModel::CorvaneViewModel> corvaneViewModel;
    const std::unique_ptr<Frame> frame;
    const std::unique_ptr<DialogHost> dialogs;
    const std::unique_ptr<QuickMenuPresenter> contextMenu;
    const std::unique_ptr<QuickBackSource> backSource;
    std::optional<LaunchParameters> launchParameters;
    Platform::ExecutionState executionState = Platform::ExecutionState::NotRunning;
    Platform::AsyncGate startGate;
    Platform::WorkCounter starts;
    // Starts asked for and not ended, the one running included.
    int startsAsked = 0;
    // The server-unavailable report put the app offline; a "connection back" report restarts.
    bool offlineByServerReport = false;
    bool networkEntriesEnabled = true;
    bool platformsVisible = false;
    QVariant footerDialogInfo;
    ViewModel::Ports::WindowState* windowState = nullptr;
    Platform::VideoSurface* videoSurface = nullptr;
    const bool phone;
    bool loadStarted = false;
    bool overlaysWanted = false;
    QMetaObject::Connection firstFrame;
    bool loadDone = false;
    ViewModel::ConnectorSubscription internetSubscription;
    ViewModel::ConnectorSubscription rediscoverySubscription;
    ViewModel::ConnectorSubscription serverSubscription;
};

} // namespace Corvane::Views
