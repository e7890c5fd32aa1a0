/*
 * Answers whether the internet is reachable, from a forced value when one is set and otherwise
 * from Qt's network information. The first unforced question also subscribes to the system's
 * reachability changes, so listeners hear of those only after it. A new override raises the same
 * event.
 */
#include "platform/sysinfo/Connectivity.h"

#include <QCoreApplication>
#include <QNetworkInformation>

#include <atomic>
#include <mutex>

namespace Corvane::Platform {

namespace {

// -1: no override, 0: disconnected, 1: connected.
std::atomic<int> m_override{-1};

} // namespace

Event<>& Connectivity::changed()
{
    static Event<> event;
    return event;
}

void Connectivity::ensureWatching()
{
    static std::once_flag once;
    // Tried once per process, so the application object has to exist before the first unforced
    // question.
    std::call_once(once, [] {
        if (!QCoreApplication::instance() || !QNetworkInformation::loadDefaultBackend())
            return;
        QObject::connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, QNetworkInformation::instance(),
                         [] { changed().raise(); });
    });
}

bool Connectivity::hasInternetAccess()
{
    const int forced = m_override.load();
    if (forced >= 0)
        return forced == 1;
    ensureWatching();
    auto* information = QNetworkInformation::instance();
    return information && information->reachability() == QNetworkInformation::Reachability::Online;
}

void Connectivity::setOverride(std::optional<bool> connected)
{
    m_override = connected ? (*connected ? 1 : 0) : -1;
    changed().raise();
}

} // namespace Corvane::Platform
