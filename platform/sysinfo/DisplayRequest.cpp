/*
 * Asks the session's screen saver over D-Bus to hold off and later takes that request back. The
 * cookie from the Inhibit reply is the whole state: it is set while a request is held, and
 * UnInhibit has to hand it back. Both calls block the caller, for at most three seconds, and a
 * missing bus becomes an error reply, so that callers have one failure path.
 */
#include "platform/sysinfo/DisplayRequest.h"

#include "platform/core/DiagnosticLog.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace Corvane::Platform {

namespace {

constexpr int CallTimeoutMs = 3000;
const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString Interface = QStringLiteral("org.freedesktop.ScreenSaver");

// A plain method call: an interface object would introspect the service first, a
// blocking call without our time-out.
QDBusMessage callScreenSaver(const QString& method, const QVariantList& arguments)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
                                         QStringLiteral("no session bus, the screen saver is not told"));
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, CallTimeoutMs);
}

} // namespace

DisplayRequest::DisplayRequest(QString reason) : m_reason(std::move(reason)) {}

DisplayRequest::~DisplayRequest() { requestRelease(); }

bool DisplayRequest::requestActive()
{
    // One cookie at a time: a second Inhibit would overwrite the first cookie, which could then no
    // longer be given back.
    if (m_cookie)
        return true;
    const QDBusReply<uint> reply = callScreenSaver(QStringLiteral("Inhibit"),
                                                   {QCoreApplication::applicationName(), m_reason});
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
    const QDBusReply<void> reply = callScreenSaver(QStringLiteral("UnInhibit"), {*m_cookie});
    // The cookie survives a failed call, so the request still counts as active and a later release
    // tries again.
    if (!reply.isValid()) {
        diagnosticLog(QStringLiteral("Display request: screen saver uninhibit failed"), reply.error().message());
        return false;
    }
    m_cookie.reset();
    return true;
}

} // namespace Corvane::Platform
