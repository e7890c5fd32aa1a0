#pragma once

#include "tests/support/HttpTestServer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QUrl>

namespace Corvane::Tests {

// An OAuth 2 provider on loopback (plain HTTP) for the browser sign-in: the authorize page
// redirects to the request's redirect_uri with a fresh code and the request's state (or with
// the scripted refusal or fault), and the token endpoint trades a code once, for the client
// and the redirect it was given for, against the access token.
class FakeOAuthProvider {
public:
    enum class Answer {
        Grant, // code and state as asked
        Deny, // error=access_denied, the user said no
        WrongState, // a code with a state the app never sent
        ForeignCode, // a code that was given for another redirect
    };

    static constexpr const char* kAppId = "fake-app-4711";
    static constexpr const char* kAuthorizePath = "/dialog/oauth";
    static constexpr const char* kTokenPath = "/oauth/access_token";

    FakeOAuthProvider();
    bool start();
    quint16 port() const { return m_server.port(); }
    QUrl authorizeUrl() const;
    QUrl tokenUrl() const;

    void setAnswer(Answer answer);
    // The token the endpoint answers; "fb-token-" + a number unless set.
    void setAccessToken(const QByteArray& token);
    QByteArray accessToken() const;

    // What came, in order.
    QList<HttpTestRequest> requests() const;
    QList<HttpTestRequest> authorizeRequests() const;
    QList<HttpTestRequest> tokenRequests() const;
    // Token requests that got a token.
    int tokensIssued() const;
    void clear();

private:
    HttpTestRoute authorize(const HttpTestRequest& request);
    HttpTestRoute token(const HttpTestRequest& request);
    QList<HttpTestRequest> requestsOn(const QByteArray& path) const;

    HttpTestServer m_server;
    mutable QMutex m_mutex;
    Answer m_answer = Answer::Grant;
    QByteArray m_token;
    // code -> the redirect it was given for
    QHash<QByteArray, QByteArray> m_codes;
    int m_serial = 0;
    int m_issued = 0;
};

} // namespace Corvane::Tests
