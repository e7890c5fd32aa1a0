/*
 * Runs one OAuth sign-in in which success, refusal, time-out, cancel and failure compete, and the
 * first to arrive decides. start() checks the settings, opens the local listener, wires the
 * signals and then lets Qt's flow open the browser. The redirect and the token reply are also
 * watched from here and checked after Qt's flow has had its turn, so that an answer it did not
 * take still ends the sign-in. The outcomes all go through end(), which fills m_result once and
 * queues finished().
 */
#include "platform/auth/FacebookLoginFlow.h"

#include <QDesktopServices>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>

namespace Corvane::Platform {

FacebookLoginFlow::FacebookLoginFlow(const FacebookSessionSettings& settings, const QStringList& permissions,
                                     QNetworkAccessManager& network, QObject* parent)
    : QObject(parent), m_settings(settings), m_permissions(permissions), m_network(network)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        end(FacebookLoginEnd::TimedOut, QStringLiteral("the browser did not come back in time"));
    });
}

FacebookLoginFlow::~FacebookLoginFlow()
{
    if (m_listener)
        m_listener->close();
}

void FacebookLoginFlow::start()
{
    if (const QString problem = m_settings.problem(); !problem.isEmpty()) {
        end(FacebookLoginEnd::Failed, problem);
        return;
    }
    // Loopback only: the code must not reach anything but this machine.
    m_listener = new QOAuthHttpServerReplyHandler(QHostAddress(QHostAddress::LocalHost), 0, this);
    if (!m_listener->isListening()) {
        end(FacebookLoginEnd::Failed, QStringLiteral("no local port for the redirect"));
        return;
    }
    m_flow = new QOAuth2AuthorizationCodeFlow(m_settings.appId, m_settings.authorizeUrl, m_settings.tokenUrl,
                                              &m_network, this);
    // The redirect address sent to the provider comes from this handler, port included, so it must
    // be listening and set before grant().
    m_flow->setReplyHandler(m_listener);
    m_flow->setScope(m_permissions.join(u' '));

    connect(m_flow, &QOAuth2AuthorizationCodeFlow::authorizeWithBrowser, this, [this](const QUrl& url) {
        if (!QDesktopServices::openUrl(url))
            end(FacebookLoginEnd::Failed, QStringLiteral("no browser could open the sign-in page"));
    });
    connect(m_flow, &QOAuth2AuthorizationCodeFlow::granted, this, [this] {
        end(FacebookLoginEnd::Succeeded, QStringLiteral("signed in"), m_flow->token());
    });
    connect(m_flow, &QAbstractOAuth2::error, this,
            [this](const QString& error, const QString& description, const QUrl&) {
                // Both texts go in with one arg() call, so a "%2" inside the provider's error text
                // is not taken for a placeholder.
                end(FacebookLoginEnd::Refused, QStringLiteral("the provider refused: %1 %2").arg(error, description));
            });
    connect(m_flow, &QAbstractOAuth::requestFailed, this, [this](QAbstractOAuth::Error error) {
        end(FacebookLoginEnd::Failed, QStringLiteral("the flow failed (%1)").arg(static_cast<int>(error)));
    });
    // Queued: the flow has taken or dropped the redirect by the time these run.
    connect(m_listener, &QAbstractOAuthReplyHandler::callbackReceived, this,
            [this](const QVariantMap& values) { checkRedirect(values); }, Qt::QueuedConnection);
    // Only the replies of this flow: the network object may serve later flows as well.
    connect(&m_network, &QNetworkAccessManager::finished, this, [this](QNetworkReply* reply) {
        if (reply->url() != m_settings.tokenUrl)
            return;
        // Status and error are copied out because the reply may be gone when the queued check
        // runs. A reply without a status gives 0, so a failed connection reads as "HTTP 0" plus
        // its error text.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString error = reply->error() == QNetworkReply::NoError ? QString() : reply->errorString();
        QMetaObject::invokeMethod(
            this, [this, status, error] { checkTokenReply(status, error); }, Qt::QueuedConnection);
    });

    // Started before grant(), which may fail to open a browser and call end() at once; end() then
    // finds a running timer to stop.
    m_timeout.start(m_settings.timeout);
    m_flow->grant();
}

void FacebookLoginFlow::cancel() { end(FacebookLoginEnd::Cancelled, QStringLiteral("cancelled")); }

void FacebookLoginFlow::checkRedirect(const QVariantMap& values)
{
    // A redirect the flow accepted has moved its status on, and a provider error has already ended
    // the sign-in. Still NotAuthenticated here means the redirect was dropped: without a code that
    // is the cause, with one it was the state.
    if (m_ended || m_flow->status() != QAbstractOAuth::Status::NotAuthenticated)
        return;
    if (values.value(QStringLiteral("code")).toString().isEmpty())
        end(FacebookLoginEnd::Failed, QStringLiteral("the redirect carried no code"));
    else
        end(FacebookLoginEnd::Failed, QStringLiteral("the redirect carried a wrong state"));
}

void FacebookLoginFlow::checkTokenReply(int status, const QString& error)
{
    if (m_ended)
        return;
    // A granted sign-in has set m_ended by now, so HTTP 200 without an error at this point means
    // the flow got no token from the answer.
    if (!error.isEmpty() || status != 200)
        end(FacebookLoginEnd::Failed, QStringLiteral("the token request failed: HTTP %1 %2").arg(status).arg(error));
    else
        end(FacebookLoginEnd::Failed, QStringLiteral("the token answer held no token"));
}

void FacebookLoginFlow::end(FacebookLoginEnd end, const QString& reason, const QString& token)
{
    // Later callers change nothing, such as a cancel that arrives after success while finished()
    // is still queued.
    if (m_ended)
        return;
    m_ended = true;
    m_timeout.stop();
    m_result.end = end;
    m_result.reason = reason;
    m_result.accessToken = end == FacebookLoginEnd::Succeeded ? token : QString();
    // A grant with an empty token becomes Failed, so succeeded() implies a token that is not
    // empty.
    if (end == FacebookLoginEnd::Succeeded && token.isEmpty()) {
        m_result.end = FacebookLoginEnd::Failed;
        m_result.reason = QStringLiteral("the token answer held no token");
    }
    if (m_listener)
        m_listener->close();
    // Never from inside a handler of the flow's own objects: the awaiting side may delete us.
    QMetaObject::invokeMethod(this, &FacebookLoginFlow::finished, Qt::QueuedConnection);
}

} // namespace Corvane::Platform
