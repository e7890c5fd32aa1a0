/*
 * Plays the provider's side of an authorization-code sign-in with two handlers on an
 * HttpTestServer. authorize() notes the code it hands out with a redirect in m_codes and sends the
 * browser back; token() looks the code up there and uses it up when the trade succeeds. The
 * scripted answer works only in authorize(), which reads it per request, so set it before the
 * browser calls. The handlers run on the server's thread and the setters on the test's, so m_mutex
 * guards the state they share.
 */
#include "tests/support/FakeOAuthProvider.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace Corvane::Tests {

namespace {

QString queryValue(const QUrlQuery& query, const QString& key)
{
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

HttpTestRoute jsonAnswer(int status, const QJsonObject& object)
{
    HttpTestRoute route;
    route.status = status;
    route.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    route.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return route;
}

HttpTestRoute redirectTo(QUrl target, const QList<QPair<QString, QString>>& items)
{
    QUrlQuery query(target);
    // QUrlQuery reads its items as percent-encoded, so the values are encoded first: a state of
    // "a%26b" goes in as "a%2526b" and comes back unchanged. Items already in the redirect's own
    // query are kept.
    for (const auto& [key, value] : items)
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    target.setQuery(query);
    HttpTestRoute route;
    route.status = 302;
    route.headers.append(qMakePair(QByteArray("Location"), target.toEncoded()));
    return route;
}

} // namespace

FakeOAuthProvider::FakeOAuthProvider()
{
    m_server.setHandler(QString::fromLatin1(kAuthorizePath),
                        [this](const HttpTestRequest& request) { return authorize(request); });
    m_server.setHandler(QString::fromLatin1(kTokenPath), [this](const HttpTestRequest& request) { return token(request); });
}

bool FakeOAuthProvider::start() { return m_server.start(); }

QUrl FakeOAuthProvider::authorizeUrl() const { return QUrl(m_server.url(QString::fromLatin1(kAuthorizePath))); }

QUrl FakeOAuthProvider::tokenUrl() const { return QUrl(m_server.url(QString::fromLatin1(kTokenPath))); }

void FakeOAuthProvider::setAnswer(Answer answer)
{
    QMutexLocker lock(&m_mutex);
    m_answer = answer;
}

void FakeOAuthProvider::setAccessToken(const QByteArray& token)
{
    QMutexLocker lock(&m_mutex);
    m_token = token;
}

// Holds only what setAccessToken() was given: empty while token() makes up its own.
QByteArray FakeOAuthProvider::accessToken() const
{
    QMutexLocker lock(&m_mutex);
    return m_token;
}

QList<HttpTestRequest> FakeOAuthProvider::requests() const { return m_server.requests(); }

QList<HttpTestRequest> FakeOAuthProvider::requestsOn(const QByteArray& path) const
{
    QList<HttpTestRequest> out;
    for (const HttpTestRequest& request : m_server.requests()) {
        if (request.path() == path)
            out << request;
    }
    return out;
}

QList<HttpTestRequest> FakeOAuthProvider::authorizeRequests() const { return requestsOn(kAuthorizePath); }

QList<HttpTestRequest> FakeOAuthProvider::tokenRequests() const { return requestsOn(kTokenPath); }

int FakeOAuthProvider::tokensIssued() const
{
    QMutexLocker lock(&m_mutex);
    return m_issued;
}

// Codes given before are refused from here on. m_serial and m_token stay, so later codes don't
// repeat earlier ones and a set token still applies.
void FakeOAuthProvider::clear()
{
    m_server.clearRequests();
    QMutexLocker lock(&m_mutex);
    m_answer = Answer::Grant;
    m_codes.clear();
    m_issued = 0;
}

HttpTestRoute FakeOAuthProvider::authorize(const HttpTestRequest& request)
{
    // Kept encoded until the items are split, so a "%26" inside redirect_uri does not end that
    // value.
    const QUrlQuery query(QUrl::fromEncoded(request.target).query(QUrl::FullyEncoded));
    const QUrl redirect(queryValue(query, QStringLiteral("redirect_uri")));
    const QString state = queryValue(query, QStringLiteral("state"));
    if (queryValue(query, QStringLiteral("client_id")) != QLatin1String(kAppId) || !redirect.isValid()
        || redirect.isRelative() || queryValue(query, QStringLiteral("response_type")) != u"code") {
        HttpTestRoute refused;
        refused.status = 400;
        refused.body = "unknown client or redirect";
        return refused;
    }
    QMutexLocker lock(&m_mutex);
    // The number goes up even for a denial: a first request denied and a second granted hands out
    // "code-2".
    const QByteArray code = "code-" + QByteArray::number(++m_serial);
    switch (m_answer) {
    case Answer::Deny:
        return redirectTo(redirect, {{QStringLiteral("error"), QStringLiteral("access_denied")},
                                     {QStringLiteral("error_description"), QStringLiteral("The user denied")},
                                     {QStringLiteral("state"), state}});
    case Answer::WrongState:
        m_codes.insert(code, redirect.toEncoded());
        return redirectTo(redirect, {{QStringLiteral("code"), QString::fromLatin1(code)},
                                     {QStringLiteral("state"), QStringLiteral("forged-") + state}});
    case Answer::ForeignCode:
        // token() compares this with the form's redirect_uri, so the trade ends in invalid_grant
        // though the redirect looks like a granted one.
        m_codes.insert(code, "http://127.0.0.1:1/elsewhere");
        break;
    case Answer::Grant: m_codes.insert(code, redirect.toEncoded()); break;
    }
    return redirectTo(redirect, {{QStringLiteral("code"), QString::fromLatin1(code)}, {QStringLiteral("state"), state}});
}

HttpTestRoute FakeOAuthProvider::token(const HttpTestRequest& request)
{
    // Forms write a space as "+", which QUrlQuery leaves alone. Replacing it before decoding keeps
    // a real plus, sent as "%2B".
    const QUrlQuery form(QString::fromUtf8(request.body).replace(u'+', u' '));
    const QByteArray code = queryValue(form, QStringLiteral("code")).toUtf8();
    const QByteArray redirect = QUrl(queryValue(form, QStringLiteral("redirect_uri"))).toEncoded();
    QMutexLocker lock(&m_mutex);
    const auto issued = m_codes.constFind(code);
    if (request.method != "POST" || queryValue(form, QStringLiteral("grant_type")) != u"authorization_code"
        || queryValue(form, QStringLiteral("client_id")) != QLatin1String(kAppId) || issued == m_codes.constEnd()
        || *issued != redirect) {
        return jsonAnswer(400, {{QStringLiteral("error"), QStringLiteral("invalid_grant")}});
    }
    // Removed only on success: a refused trade leaves the code usable, while a second trade after
    // a good one gets invalid_grant.
    m_codes.remove(code);
    ++m_issued;
    // m_serial is the number of the last code, not of this one: with code-1 and code-2 out,
    // trading code-1 gives "fb-token-2".
    const QByteArray token = m_token.isEmpty() ? "fb-token-" + QByteArray::number(m_serial) : m_token;
    return jsonAnswer(200, {{QStringLiteral("access_token"), QString::fromLatin1(token)},
                            {QStringLiteral("token_type"), QStringLiteral("bearer")},
                            {QStringLiteral("expires_in"), 5183944}});
}

} // namespace Corvane::Tests
