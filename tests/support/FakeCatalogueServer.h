#pragma once

#include "tests/support/HttpTestServer.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace Corvane::Tests {

// One request as the catalogue server saw it.
struct CatalogueRequest {
    HttpTestRequest request;
    // The path without the query.
    QByteArray path;
    // The text the signature covers, as the server cuts it; null when the request
    // carried no "Authorization".
    QString signedText;
    bool signatureValid = false;
    // Milliseconds since the server started.
    qint64 arrivedMs = 0;
};

// The maker's catalogue server on loopback for the API tests: HTTPS with a test
// certificate for a few ".com" names reached through the client's resolve list, a
// signature check of every request with the test key, answers from the JSON fixtures
// of tests/fixtures/api, scripted answers and faults per path, and a record of what came.
class FakeCatalogueServer {
public:
    // The test key (16 bytes, Base64) and the user id the signatures are checked with.
    static constexpr const char* kSecurityKey = "dGVzdC1zaWduaW5nLWtleQ==";
    static constexpr const char* kUserUid = "0f8fad5b-d9cb-469f-a165-70867728950e";

    FakeCatalogueServer();
    ~FakeCatalogueServer();
    FakeCatalogueServer(const FakeCatalogueServer&) = delete;
    FakeCatalogueServer& operator=(const FakeCatalogueServer&) = delete;

    // names: the host names the certificate holds and the resolve list maps here.
    bool start(const QStringList& names = {QStringLiteral("api.test.com")}, bool tls = true);
    quint16 port() const { return m_server.port(); }
    // name + ":" + port: what the app takes for the server host.
    QString host(const QString& name = QStringLiteral("api.test.com")) const;
    QString caFile() const { return m_caFile; }
    // "name:port:127.0.0.1" for each name.
    QStringList resolveOverrides() const;

    // The answer on a path (query ignored): a fixture file of tests/fixtures/api, or a route.
    void answerWithFixture(const QString& path, const QString& fixture, int status = 200);
    void answer(const QString& path, const HttpTestRoute& route);
    // The answer on a path whose query holds the text (a search, say); it goes before the
    // answer on the path alone. Give the route a delay to make it come after a later request's.
    void answerForQuery(const QString& path, const QByteArray& queryText, const HttpTestRoute& route);
    // Also forgets the accounts below.
    void clearAnswers();
    // Sign-ins checked by the body's credentials: once an account is given, "session/new"
    // refuses (errorno 7, the fixture "session-authfail.json") a body whose user name is
    // neither its own "user_uuid" (the anonymous identity) nor an account's with that
    // account's password. Without accounts every body gets the path's answer.
    void addAccount(const QString& username, const QString& password);
    // Answered when no path matches; the default is 404 without a body.
    void setFallback(const HttpTestRoute& route);
    // Every answer keeps the connection open (the default) or closes it.
    void setKeepAlive(bool keepAlive);

    static QByteArray fixture(const QString& name);

    QList<CatalogueRequest> requests() const;
    void clearRequests();
    // Returns once no request has come for the quiet time, or at the deadline (see HttpTestServer).
    void waitForQuiet(int quietMs = 500, int deadlineMs = 10000) const { m_server.waitForQuiet(quietMs, deadlineMs); }

private:
    HttpTestRoute handle(const HttpTestRequest& request);
    // With the mutex held.
    bool refusesSignin(const CatalogueRequest& seen) const;

    HttpTestServer m_server;
    QTemporaryDir m_dir;
    QString m_caFile;
    QStringList m_names;
    QElapsedTimer m_clock;
    mutable QMutex m_mutex;
    QHash<QByteArray, HttpTestRoute> m_answers;
    struct QueryAnswer {
        QByteArray path;
        QByteArray queryText;
        HttpTestRoute route;
    };
    QList<QueryAnswer> m_queryAnswers;
    HttpTestRoute m_fallback;
    QHash<QString, QString> m_accounts;
    HttpTestRoute m_refusedSignin;
    bool m_keepAlive = true;
    QList<CatalogueRequest> m_requests;
};

} // namespace Corvane::Tests
