/*
 * Claims the app's name on the session bus or, when that fails, sends the launch to the name's
 * owner. In the owning process, calls from the bus reach the ApplicationInterface adaptor, whose
 * signals come out again as those of ApplicationBus. The two flags record what was registered, so
 * that the destructor undoes just that.
 */
#include "platform/app/ApplicationBus.h"

#include "platform/app/AppIdentity.h"
#include "platform/app/ApplicationInterface.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace Corvane::Platform {

namespace {

// Must match the interface name in the class info of ApplicationInterface, which is what the
// receiving process answers to.
const QString kApplicationInterface = QStringLiteral("org.freedesktop.Application");

// What a desktop passes along so that the window it raises may take the focus.
QVariantMap platformData()
{
    // The values come from this process's environment, since the running app cannot see what the
    // desktop gave to this start. A variable that is unset or empty adds no entry.
    QVariantMap data;
    if (const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN"); !token.isEmpty())
        data.insert(QStringLiteral("activation-token"), token);
    if (const QString id = qEnvironmentVariable("DESKTOP_STARTUP_ID"); !id.isEmpty())
        data.insert(QStringLiteral("desktop-startup-id"), id);
    return data;
}

} // namespace

ApplicationBus::ApplicationBus(QObject* parent) : QObject(parent)
{
    // The adaptor has to be a child of the object being registered, because ExportAdaptors finds
    // it that way. As a child it is also deleted with this object.
    auto* adaptor = new ApplicationInterface(this);
    connect(adaptor, &ApplicationInterface::activateRequested, this, &ApplicationBus::activateRequested);
    connect(adaptor, &ApplicationInterface::actionRequested, this, &ApplicationBus::actionRequested);
}

ApplicationBus::~ApplicationBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The name goes before the object, the reverse of claim, so the name does not point to a
    // missing object in between.
    if (m_owned)
        bus.unregisterService(AppIdentity::ApplicationId);
    if (m_registered)
        bus.unregisterObject(AppIdentity::ObjectPath);
}

ApplicationBus::Claim ApplicationBus::claim(const QString& action, const QString& target, int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) {
        m_lastError = bus.lastError().message();
        return Claim::NoBus;
    }
    // The object is in place before the name is ours, so no call to the name finds nothing.
    if (!m_registered)
        m_registered = bus.registerObject(AppIdentity::ObjectPath, this, QDBusConnection::ExportAdaptors);
    // Without queueing, a taken name is reported at once instead of making this process wait as
    // the next owner.
    const auto reply = bus.interface()->registerService(AppIdentity::ApplicationId,
                                                        QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_owned = true;
        return Claim::Owned;
    }
    // This process did not get the name, so it stops answering at the object path before it calls
    // the owner.
    if (m_registered) {
        bus.unregisterObject(AppIdentity::ObjectPath);
        m_registered = false;
    }

    QDBusMessage call = QDBusMessage::createMethodCall(
        AppIdentity::ApplicationId, AppIdentity::ObjectPath, kApplicationInterface,
        action.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("ActivateAction"));
    if (action.isEmpty())
        call << platformData();
    else
        call << action << QVariantList{target} << platformData();
    // Blocks the calling thread until the answer, an error or the timeout. For example, action
    // "album" with target "42" sends ActivateAction("album", ["42"], platform data).
    const QDBusMessage answer = bus.call(call, QDBus::Block, timeoutMs);
    if (answer.type() == QDBusMessage::ReplyMessage)
        return Claim::Forwarded;
    m_lastError = answer.errorMessage();
    return Claim::NotForwarded;
}

} // namespace Corvane::Platform
