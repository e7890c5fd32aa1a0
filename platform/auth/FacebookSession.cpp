/*
 * Wraps one FacebookLoginFlow per sign-in in a coroutine and keeps the resulting token in the
 * secret store, from which accessToken() and logout() work. login() turns a stop request into a
 * queued cancel, waits for the flow's finished signal, copies the result and stores the token on
 * success. The share dialog is separate: it needs no token and only builds a URL for the browser.
 */
#include "platform/auth/FacebookSession.h"

#include "platform/async/ExceptionText.h"
#include "platform/auth/FacebookLoginFlow.h"
#include "platform/auth/HttpClientNetworkAccess.h"
#include "platform/auth/SecretStore.h"

#include <QCoroSignal>
#include <QDesktopServices>
#include <QUrlQuery>

#include <memory>
#include <stop_token>

namespace Corvane::Platform {

namespace {

const QString kTokenKey = QStringLiteral("FacebookAccessToken");

// The flow may be deleted only from the event loop, never inside its own signal.
struct LaterDeleter {
    void operator()(QObject* object) const { object->deleteLater(); }
};

} // namespace

FacebookSession::FacebookSession(FacebookSessionSettings settings)
    : FacebookSession(std::move(settings), SecretStore::instance())
{
}

FacebookSession::FacebookSession(FacebookSessionSettings settings, SecretStore& secrets)
    : m_settings(std::move(settings)), m_secrets(secrets)
{
}

QCoro::Task<FacebookLoginResult> FacebookSession::login(QStringList permissions, CancellationToken cancellation)
{
    FacebookLoginResult result;
    try {
        // A token that is already stopped ends here, before a listener is opened or a browser
        // appears.
        if (cancellation.stop_requested()) {
            result.end = FacebookLoginEnd::Cancelled;
            result.reason = QStringLiteral("cancelled");
            co_return result;
        }
        if (!m_network)
            m_network = std::make_shared<HttpClientNetworkAccess>();
        const std::unique_ptr<FacebookLoginFlow, LaterDeleter> flow(
            new FacebookLoginFlow(m_settings, permissions, *m_network));
        FacebookLoginFlow* const running = flow.get();
        {
            // Runs before the flow is deleted, or not at all: the callback ends with this scope.
            std::stop_callback onCancel(cancellation, [running] {
                // The callback runs on the thread that requests the stop, so the cancel is queued
                // to the flow's own thread. If the stop came just before this registration, the
                // callback runs at once and the queued cancel takes effect during the wait below.
                QMetaObject::invokeMethod(running, [running] { running->cancel(); }, Qt::QueuedConnection);
            });
            running->start();
            // finished() is queued, so it cannot come before this waits.
            co_await qCoro(running, &FacebookLoginFlow::finished);
        }
        // Copied while the flow is still alive; its deletion is only scheduled when the try block
        // is left.
        result = running->result();
        if (result.succeeded())
            m_secrets.store(kTokenKey, result.accessToken);
    } catch (...) {
        // Starts again from the default, Failed without a token, so a result already copied from
        // the flow does not get out as a success when storing the token throws.
        result = FacebookLoginResult{};
        result.reason = QStringLiteral("the sign-in failed: %1").arg(exceptionText(std::current_exception()));
    }
    co_return result;
}

// Lookup::answered is not passed on: a backend that did not answer gives a null string, just as a
// missing token does.
QString FacebookSession::accessToken() const { return m_secrets.read(kTokenKey).secret; }

void FacebookSession::logout() { m_secrets.remove(kTokenKey); }

bool FacebookSession::openFeedDialog(const QList<QPair<QString, QString>>& items) const
{
    QUrl page = m_settings.shareUrl;
    // Stricter than the check for the sign-in endpoints: plain http is refused even on localhost.
    if (!page.isValid() || page.scheme() != u"https" || page.host().isEmpty())
        return false;
    QUrlQuery query(page);
    query.addQueryItem(QStringLiteral("app_id"), m_settings.appId);
    // Values are encoded first so that their own separators stay data: "a&b=c" goes in as
    // "a%26b%3Dc" instead of starting a second item. Keys are added as given.
    for (const auto& [key, value] : items)
        query.addQueryItem(key, QString::fromUtf8(QUrl::toPercentEncoding(value)));
    page.setQuery(query);
    return QDesktopServices::openUrl(page);
}

} // namespace Corvane::Platform
