/*
 * Sorts each navigation of web content into loading in place, opening in the system browser or
 * refusing. allow() acts on the answer of decide() and returns true only for a load. openWindow()
 * checks the address itself, so it does not rely on decide() having run.
 */
#include "views/banner/webengine/WebContentNavigation.h"

#include "views/banner/WebContentAddress.h"

#include <QDesktopServices>
#include <QLoggingCategory>

namespace Corvane::Views {

namespace {
Q_LOGGING_CATEGORY(lcWebContent, "corvane.views.webcontent")
}

WebContentNavigation::WebContentNavigation(QObject* parent) : QObject(parent) {}

void WebContentNavigation::setAddress(const QUrl& address)
{
    if (address == m_address)
        return;
    m_address = address;
    Q_EMIT addressChanged();
}

WebContentNavigation::Decision WebContentNavigation::decide(const QUrl& target, bool mainFrame) const
{
    // The target has to pass the same https check as an address on the native card.
    const QUrl https = WebContentAddress::shownAddress(target.toString(QUrl::FullyEncoded));
    if (!https.isValid() || !m_address.isValid())
        return Decision::Refuse;
    if (!mainFrame || https.host() == m_address.host())
        return Decision::Load;
    return Decision::Browser;
}

bool WebContentNavigation::allow(const QUrl& target, bool mainFrame) const
{
    switch (decide(target, mainFrame)) {
    case Decision::Load: return true;
    case Decision::Browser: openWindow(target); return false;
    case Decision::Refuse: break;
    }
    // Only scheme and host are logged, which keeps paths and queries out of the log.
    qCInfo(lcWebContent) << "web content navigation refused:" << target.scheme() << target.host();
    return false;
}

void WebContentNavigation::openWindow(const QUrl& target) const
{
    const QUrl https = WebContentAddress::shownAddress(target.toString(QUrl::FullyEncoded));
    if (https.isValid())
        QDesktopServices::openUrl(https);
}

} // namespace Corvane::Views
