/*
 * Turns the XMPP manager's events into lines on the terminal and hands a refused login on to the
 * recording. The handlers use this object's members, so it has to outlive the manager's last
 * event.
 */
#include "XmppStatusReport.h"

#include <QMetaObject>
#include <QTextStream>

using Corvane::Api::Events::XmppConnectionFailure;
using Corvane::Platform::XmppFailure;

namespace {

// Keeps the fraction: 1500 gives "1.5" and 2000 gives "2".
QString seconds(int ms) { return QString::number(ms / 1000.0); }

} // namespace

XmppStatusReport::XmppStatusReport(Corvane::Api::Events::XmppManager& manager, QString jid, QObject* context,
                                   std::function<void()> onRefused)
    : m_jid(std::move(jid)), m_context(context), m_onRefused(std::move(onRefused))
{
    // Both run on the XMPP loop thread.
    m_installed = manager.OnConnectionInstalled.subscribe([this](bool again) {
        QTextStream(stdout) << "xmpp: logged in " << (again ? "again as " : "as ") << m_jid << Qt::endl;
    });
    m_failed = manager.OnConnectionFailed.subscribe([this](const XmppConnectionFailure& failure) {
        if (failure.cause == XmppFailure::LoginRefused) {
            QTextStream(stderr) << "corvane-probe: the XMPP server refused the login of " << m_jid << Qt::endl;
            // Queued, so the handler returns without waiting for the recording to stop. Once the
            // context object is destroyed its QPointer is null, and the refusal is printed but not
            // passed on.
            if (m_context)
                QMetaObject::invokeMethod(m_context, m_onRefused, Qt::QueuedConnection);
            return;
        }
        QTextStream out(stdout);
        out << (failure.cause == XmppFailure::Lost ? "xmpp: the connection was lost" : "xmpp: no connection");
        if (failure.retryInMs > 0)
            out << "; next attempt in " << seconds(failure.retryInMs) << " s";
        out << Qt::endl;
    });
}
