#pragma once

#include "common/ItemKinds.h"
#include "types/Base/BroadcastAnswer.h"
#include "types/Base/BroadcastBreadcrumb.h"
#include "types/Requests/CommonParameters.h"
#include "types/Xmpp/XmppRefreshEvent.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/ReplaceableViewModel.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

namespace Corvane::ViewModel {

class ActivePageModel;
class CorvaneViewModel;
class NavigationControllerModule;

namespace Ports {
class FrameHost;
}
namespace Modules::Request {
class RequestControllerModule;
}
namespace Modules::Session {
class SessionControllerModule;
}
namespace Modules::Size {
class SizeControllerModule;
}

// The back and home buttons of the radio, podcast and episode pages, and the server requests
// that belong to no one page: home views, back, refresh, spawn, favour and pin, and the reload
// after the server's XMPP channel announced a changed list. Each request carries the session
// module's current servers, session and geo data.
//
// Operations catch nothing: a request failure faults the task and leaves the buttons as they
// were. A deactivated instance sends nothing more: its XMPP reload does nothing, and an
// operation that was waiting for the server when its instance went stops there.
// UI thread only; the operations resume there.
class PageNavigationViewModel : public ReplaceableViewModel {
    Q_OBJECT
    Q_PROPERTY(bool isBackButtonEnabled READ IsBackButtonEnabled WRITE SetIsBackButtonEnabled NOTIFY
                   isBackButtonEnabledChanged)
    Q_PROPERTY(bool isHomeButtonEnabled READ IsHomeButtonEnabled WRITE SetIsHomeButtonEnabled NOTIFY
                   isHomeButtonEnabledChanged)

public:
    using Answer = std::shared_ptr<Types::Base::BroadcastAnswer>;
    using Navigation = std::optional<NavigationTuple>;
    using RefreshEvents = QList<std::shared_ptr<Types::Xmpp::XmppRefreshEvent>>;

    // Takes the central view model's active page, session, request, size and navigation
    // modules once.
    explicit PageNavigationViewModel(CorvaneViewModel& corvaneViewModel);

    void deactivate() override;
    bool IsDeactivated() const { return deactivated; }

    // Both notify on every set, also without a change.
    bool IsBackButtonEnabled() const { return isBackButtonEnabled; }
    void SetIsBackButtonEnabled(bool value);
    bool IsHomeButtonEnabled() const { return isHomeButtonEnabled; }
    void SetIsHomeButtonEnabled(bool value);
    // Whether a favour or pin armed the next XMPP reload.
    bool IsRefreshNeeded() const { return isRefreshNeeded; }

    // The radio or podcast home view, built into the page state; the home button goes off
    // whatever the answer. The argument is not used.
    QCoro::Task<Navigation> RadioHomeButtonExecute(QString broadcastType);
    QCoro::Task<Navigation> PodcastHomeButtonExecute(QString broadcastType);
    // The server's previous view of the radio or podcast tree: a single view to open, or a
    // list rebuilt in place. The argument is not used.
    QCoro::Task<Navigation> RadioBackButtonExecute(QString broadcastType);
    QCoro::Task<Navigation> PodcastBackButtonExecute(QString broadcastType);

    // isFavorite 0 favours, 1 unfavours; any other value sends nothing. Anything but a
    // station arms the XMPP reload. makeRefresh is not used.
    QCoro::Task<> FavorUnfavorExecute(Common::BroadcastType broadcastType, QString resource, int isFavorite, int itemId,
                                      bool makeRefresh);
    // The same for the page the frame shows, by its name.
    QCoro::Task<> FavorUnfavorExecute(const Ports::FrameHost& frame, int isFavorite, int itemId, bool makeRefresh);
    // isPinned 0 pins, 1 unpins, item -1 meaning the whole page; any other value sends
    // nothing. Every call arms the XMPP reload. makeRefresh is not used.
    QCoro::Task<> PinUnpinExecute(Common::BroadcastType broadcastType, QString resource, int isPinned, int itemId,
                                  bool makeRefresh);
    QCoro::Task<> PinUnpinExecute(const Ports::FrameHost& frame, int isPinned, int itemId, bool makeRefresh);
    // Only while armed: reloads the page on screen once per event that names it, then disarms
    // (also when there was nothing to reload).
    QCoro::Task<> RefreshFromXmppEvent(RefreshEvents eventsForRefresh);

    // The page shown again, with the column count of the size module; the buttons follow an
    // answer. Yields the answer, also a missing one.
    QCoro::Task<Answer> RefreshExecute(Common::BroadcastType broadcastType, QString resource);
    // The view of one resource shown in another ("radio" in "footer", "footer" in "radio").
    QCoro::Task<Navigation> SpawnViewExecute(QString spawnFromResource, QString spawnToResource);
    // The podcast a playing episode belongs to.
    QCoro::Task<Navigation> SpawnViewEpisodeExecute(QString podcastUid);
    // Back from the answer's single or list view; home on, except for a list on a desktop,
    // where it follows back. A missing answer: back off, home on.
    void SetNavigationButtonsState(const Answer& answer);
    void SetNavigationButtonsState(bool isBackEnabled, bool isHomeEnabled);

    // The last breadcrumb, or a new one with the fallback text for a missing or empty list.
    static std::shared_ptr<Types::Base::BroadcastBreadcrumb>
    GetLatestBreadcrumb(const std::optional<QList<std::shared_ptr<Types::Base::BroadcastBreadcrumb>>>& breadcrumbs,
                        const QString& fallbackText);

Q_SIGNALS:
    void isBackButtonEnabledChanged();
    void isHomeButtonEnabledChanged();

private:
    QCoro::Task<Answer> SendCommon(std::shared_ptr<Types::Requests::CommonParameters> parameters) const;
    // Builds the radio page from a radio list answer: only the items with a target, the base
    // path and latest breadcrumb (fallback "Radio"), the buttons when asked, the page for the
    // layout style, then the live statuses on it.
    void ShowRadioList(const Types::Base::BroadcastAnswer& answer, bool withButtons);
    // The same for the podcast tree: every item kept, the fallback "Podcast", no statuses.
    void ShowPodcastList(const Types::Base::BroadcastAnswer& answer, bool withButtons);
    // The podcast of a single podcast answer into the episode page state, then the buttons.
    void ShowPodcastView(const Answer& answer);

    CorvaneViewModel& corvaneViewModel;
    ActivePageModel& activePage;
    const Modules::Session::SessionControllerModule& sessionController;
    const Modules::Request::RequestControllerModule& requestController;
    const Modules::Size::SizeControllerModule& sizeController;
    NavigationControllerModule& navigationController;
    bool isBackButtonEnabled = false;
    bool isHomeButtonEnabled = false;
    bool isRefreshNeeded = false;
    bool deactivated = false;
};

} // namespace Corvane::ViewModel
