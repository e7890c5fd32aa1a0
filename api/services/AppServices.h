#pragma once

#include "api/events/XmppBackoff.h"
#include "api/requests/ConnectorState.h"
#include "api/requests/CoreState.h"
#include "platform/app/PlatformServices.h"
#include "platform/xmpp/XmppClientSettings.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace Corvane::Api {

namespace Events {
class XmppManager;
}

// The app's process-wide services in one object: the platform's (HTTP settings, downloads,
// clock, storage roots), the request gate with its events, the session holders, the XMPP
// manager and the view probe of the browse requests. main() makes one right after the process
// lifetime; a test makes one per test case and so starts from clean state. The static names of the API
// (Connector, Core, XmppManager::Instance, BroadcastRequestParts) reach the newest one alive,
// and while none is, a process default whose XMPP manager and downloads end as steps of the
// process lifetime.
//
// Threading: make and destroy it on the main thread, once its requests and connections are
// over; every other function from any thread.
class AppServices {
public:
    struct Options {
        Platform::HttpClientSettings http;
        Platform::DownloadServiceSettings downloads;
        Platform::StorageRoots storage;
        // Where the XMPP manager connects: an empty address is the JID's domain on the
        // standard port; the CA file and whether an unencrypted link is allowed go with it.
        Platform::XmppClientSettings xmpp;
        Events::XmppBackoffPolicy xmppBackoff;
    };

    AppServices();
    explicit AppServices(Options options);
    // Ends the XMPP connection and the download threads; the one made before is current again.
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    Platform::PlatformServices& platform();
    Requests::ConnectorState& connector() { return m_connector; }
    CoreState& core() { return m_core; }
    // Made on first use with the XMPP options.
    Events::XmppManager& xmpp();

    // Whether the app's view is landscape, as the browse requests tell the server; the probe
    // replaces the platform's view (tests), an empty one restores it.
    bool isLandscape() const;
    void setLandscapeProbe(std::function<bool()> probe);

    // The newest one alive, or the process default.
    static AppServices& current();

private:
    struct ProcessDefault {};
    explicit AppServices(ProcessDefault);

    // Empty in the process default, which uses the current platform services.
    std::optional<Platform::PlatformServices> m_platform;
    const Platform::XmppClientSettings m_xmppConnection;
    const Events::XmppBackoffPolicy m_xmppBackoff;
    Requests::ConnectorState m_connector;
    CoreState m_core;
    mutable std::mutex m_mutex;
    std::function<bool()> m_landscapeProbe;
    // Last, so it ends first: its handlers may still reach the rest.
    std::unique_ptr<Events::XmppManager> m_xmpp;
};

} // namespace Corvane::Api
