#include "platform/sysinfo/DisplayRequest.h"

#include "platform/core/DiagnosticLog.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

#include <memory>

namespace Corvane::Platform {

namespace {

constexpr int CallTimeoutMs = 3000;
const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString Interface = QStringLiteral("org.freedesktop.ScreenSaver");

std::unique_ptr<QDBusInterface> screenSaver()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        diagnosticLog(QStringLiteral("Display request: no session bus, the screen saver is not told"));
        return nullptr;
    }
    auto iface = std::make_unique<QDBusInterface>(Service, Path, Interface, bus);
    iface->setTimeout(CallTimeoutMs);
    return iface;
}

} // namespace

DisplayRequest::DisplayRequest(QString reason)
    : m_reason(std::move(reason))
{
}

DisplayRequest::~DisplayRequest()
{
    requestRelease();
}

bool DisplayRequest::requestActive()
{
    if (m_cookie)
        return true;
    const auto iface = screenSaver();
    if (!iface)
        return false;
    const QDBusReply<uint> reply = iface->call(QStringLiteral("Inhibit"), QCoreApplication::applicationName(), m_reason);
    if (!reply.isValid()) {
        diagnosticLog(QStringLiteral("Display request: screen saver inhibit failed"), reply.error().message());
        return false;
    }
    m_cookie = reply.value();
    return true;
}

bool DisplayRequest::requestRelease()
{
    if (!m_cookie)
        return false;
    const auto iface = screenSaver();
    if (!iface)
        return false;
    const QDBusReply<void> reply = iface->call(QStringLiteral("UnInhibit"), *m_cookie);
    if (!reply.isValid()) {
        diagnosticLog(QStringLiteral("Display request: screen saver uninhibit failed"), reply.error().message());
        return false;
    }
    m_cookie.reset();
    return true;
}

} // namespace Corvane::Platform
