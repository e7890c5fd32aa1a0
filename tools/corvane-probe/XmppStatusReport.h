#pragma once

#include "api/events/XmppManager.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// Prints what becomes of the XMPP channel of a cutting recording: logins, failures and the
// next attempt. A refused login is handed to onRefused on the thread of context, to end the
// recording: without track events no song is cut.
class XmppStatusReport {
public:
    XmppStatusReport(Corvane::Api::Events::XmppManager& manager, QString jid, QObject* context,
                     std::function<void()> onRefused);

private:
    const QString m_jid;
    QPointer<QObject> m_context;
    std::function<void()> m_onRefused;
    Corvane::Platform::EventSubscription m_failed;
    Corvane::Platform::EventSubscription m_installed;
};
