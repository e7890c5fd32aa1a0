/*
 * Keeps the list of living service bundles and answers which one is current. A bundle made with
 * options joins the list at the end of its construction and leaves it at the start of its
 * destruction, both under g_aliveMutex, while current() reads g_current without a lock. The
 * process default stays out of the list. Inside a bundle, m_mutex guards the creation of the XMPP
 * manager and the landscape probe.
 */
#include "api/services/AppServices.h"

#include "api/events/XmppManager.h"
#include "common/device/Helper.h"
#include "platform/app/ProcessLifetime.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace Corvane::Api {

namespace {

// The living instances, oldest first; the newest is the current one.
std::mutex g_aliveMutex;
std::vector<AppServices*> g_alive;
std::atomic<AppServices*> g_current{nullptr};

} // namespace

AppServices::AppServices() : AppServices(Options{}) {}

AppServices::AppServices(Options options)
    : m_platform(std::in_place, std::move(options.http), std::move(options.downloads), std::move(options.storage)),
      m_xmppConnection(std::move(options.xmpp)), m_xmppBackoff(options.xmppBackoff), m_connector(&*m_platform)
{
    std::lock_guard lock(g_aliveMutex);
    g_alive.push_back(this);
    // The release pairs with the acquire in current(): a thread that sees the pointer also sees
    // the members built before it.
    g_current.store(this, std::memory_order_release);
}

AppServices::AppServices(ProcessDefault) : m_connector(nullptr) {}

AppServices::~AppServices()
{
    {
        std::lock_guard lock(g_aliveMutex);
        // Removed by value, as the one that ends need not be the newest: of two, ending the older
        // leaves the newer current, ending the newer brings the older back.
        g_alive.erase(std::remove(g_alive.begin(), g_alive.end(), this), g_alive.end());
        g_current.store(g_alive.empty() ? nullptr : g_alive.back(), std::memory_order_release);
    }
    // The connection's thread ends before anything its handlers could reach.
    m_xmpp.reset();
}

AppServices& AppServices::current()
{
    if (AppServices* newest = g_current.load(std::memory_order_acquire))
        return *newest;
    // Never destroyed: its XMPP connection ends as a step of the process lifetime.
    static AppServices* const fallback = new AppServices(ProcessDefault{});
    return *fallback;
}

Platform::PlatformServices& AppServices::platform()
{
    return m_platform ? *m_platform : Platform::PlatformServices::current();
}

Events::XmppManager& AppServices::xmpp()
{
    std::lock_guard lock(m_mutex);
    if (!m_xmpp) {
        m_xmpp = std::make_unique<Events::XmppManager>(m_xmppConnection, m_xmppBackoff);
        // An empty m_platform marks the process default, whose destructor does not run, so a
        // shutdown step has to close the connection.
        if (!m_platform) {
            Events::XmppManager* const manager = m_xmpp.get();
            Platform::ProcessLifetime::addShutdownStep([manager] { manager->CloseClient(); });
        }
    }
    return *m_xmpp;
}

bool AppServices::isLandscape() const
{
    std::function<bool()> probe;
    {
        std::lock_guard lock(m_mutex);
        // Copied so that it runs after the lock is released; a probe that calls
        // setLandscapeProbe() would otherwise block on m_mutex.
        probe = m_landscapeProbe;
    }
    return probe ? probe() : Common::Helper::IsLandscapeOrientation();
}

void AppServices::setLandscapeProbe(std::function<bool()> probe)
{
    std::lock_guard lock(m_mutex);
    m_landscapeProbe = std::move(probe);
}

} // namespace Corvane::Api
