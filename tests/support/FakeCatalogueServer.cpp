/*
 * Plays a web catalogue on the local machine under made-up host names, with or without TLS. Every
 * request the underlying test server passes on goes through one handler, which records it, checks
 * its signature and picks the prepared answer. The signature check only fills in the record and
 * does not change the answer, so a test has to look at the recorded requests to judge it. Answers,
 * accounts and records share one mutex, which lets a test change them between requests. The port
 * is part of host names and resolve entries, so those are asked for after the start.
 */
#include "tests/support/FakeCatalogueServer.h"

#include "tests/support/TestCertificate.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QMutexLocker>

namespace Corvane::Tests {

FakeCatalogueServer::FakeCatalogueServer() { m_fallback.status = 404; }

FakeCatalogueServer::~FakeCatalogueServer() = default;

// The handler is set before the server starts, so the first request already finds it. Arrival
// times count from the clock started here.
bool FakeCatalogueServer::start(const QStringList& names, bool tls)
{
    m_names = names;
    m_clock.start();
    m_server.setFallback([this](const HttpTestRequest& request) { return handle(request); });
    if (!tls)
        return m_server.start();
    QStringList alternatives;
    // Gives each name its own entry in the certificate, such as DNS:a,DNS:b for the names a and b,
    // so a client that checks host names accepts them all.
    for (const QString& name : names)
        alternatives << QStringLiteral("DNS:") + name;
    TestCertificate certificate;
    if (!m_dir.isValid() || !certificate.make(m_dir.path(), alternatives.join(u',')))
        return false;
    // The server's own certificate doubles as the authority file a client has to trust.
    m_caFile = certificate.certificateFile;
    return m_server.startTls(certificate.certificateFile, certificate.keyFile);
}

QString FakeCatalogueServer::host(const QString& name) const { return name + u':' + QString::number(port()); }

QStringList FakeCatalogueServer::resolveOverrides() const
{
    QStringList entries;
    // Each entry has the name:port:address form that curl's resolve option takes, which sends the
    // made-up names to this machine without DNS.
    for (const QString& name : m_names)
        entries << QStringLiteral("%1:%2:127.0.0.1").arg(name).arg(port());
    return entries;
}

// A missing fixture ends the whole test program through qFatal, so callers need not check for an
// empty body.
QByteArray FakeCatalogueServer::fixture(const QString& name)
{
    QFile file(QStringLiteral(CORVANE_SOURCE_DIR "/tests/fixtures/api/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll().trimmed();
}

void FakeCatalogueServer::answerWithFixture(const QString& path, const QString& name, int status)
{
    HttpTestRoute route;
    route.status = status;
    route.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    route.body = fixture(name);
    answer(path, route);
}

void FakeCatalogueServer::answer(const QString& path, const HttpTestRoute& route)
{
    QMutexLocker lock(&m_mutex);
    m_answers.insert(path.toUtf8(), route);
}

void FakeCatalogueServer::answerForQuery(const QString& path, const QByteArray& queryText, const HttpTestRoute& route)
{
    QMutexLocker lock(&m_mutex);
    // The handler takes the first match in order of registration, so add the narrower query text
    // before a broader one.
    m_queryAnswers.append({path.toUtf8(), queryText, route});
}

// Without accounts no sign-in is refused any more; the fallback and the keep-alive setting stay as
// they are.
void FakeCatalogueServer::clearAnswers()
{
    QMutexLocker lock(&m_mutex);
    m_answers.clear();
    m_queryAnswers.clear();
    m_accounts.clear();
}

void FakeCatalogueServer::addAccount(const QString& username, const QString& password)
{
    // The refusal is built before the lock is taken, so the file is not read while requests wait
    // for the mutex.
    HttpTestRoute refusal;
    refusal.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    refusal.body = fixture(QStringLiteral("session-authfail.json"));
    QMutexLocker lock(&m_mutex);
    m_refusedSignin = refusal;
    m_accounts.insert(username, password);
}

// Reads the accounts without locking, so the caller must hold m_mutex. A body that is not JSON
// gives an empty username and is judged like any other unknown account.
bool FakeCatalogueServer::refusesSignin(const CatalogueRequest& seen) const
{
    if (m_accounts.isEmpty() || !seen.path.endsWith("/session/new"))
        return false;
    const QJsonObject body = QJsonDocument::fromJson(seen.request.body).object();
    const QString username = body.value(QLatin1String("username")).toString();
    // A sign-in whose username repeats its user_uuid is let through without an account.
    if (!username.isEmpty() && username == body.value(QLatin1String("user_uuid")).toString())
        return false;
    const auto account = m_accounts.constFind(username);
    return account == m_accounts.cend() || *account != body.value(QLatin1String("password")).toString();
}

void FakeCatalogueServer::setFallback(const HttpTestRoute& route)
{
    QMutexLocker lock(&m_mutex);
    m_fallback = route;
}

void FakeCatalogueServer::setKeepAlive(bool keepAlive)
{
    QMutexLocker lock(&m_mutex);
    m_keepAlive = keepAlive;
}

QList<CatalogueRequest> FakeCatalogueServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

void FakeCatalogueServer::clearRequests()
{
    {
        // The inner block releases the mutex before the call into the server below, whose requests
        // need the same mutex in handle().
        QMutexLocker lock(&m_mutex);
        m_requests.clear();
    }
    // The server underneath keeps its own record; a long test would grow with it.
    m_server.clearRequests();
}

// A matching query answer wins over the answer for the path, which wins over the fallback; a
// refused sign-in overrides all three.
HttpTestRoute FakeCatalogueServer::handle(const HttpTestRequest& request)
{
    CatalogueRequest seen;
    seen.request = request;
    seen.arrivedMs = m_clock.elapsed();
    const qsizetype query = request.target.indexOf('?');
    seen.path = query < 0 ? request.target : request.target.left(query);

    // The server's own reading of the signature: the address as the client wrote it,
    // cut after the first ".com" and before the next one.
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.isNull()) {
        const QString address = QStringLiteral("https://") + QString::fromUtf8(request.header("Host"))
            + QString::fromUtf8(request.target);
        // With a Host ending in .com:4000 and the target /v1/a?b=1 the signed text is
        // :4000/v1/a?b=1, port included. Without any .com there is one segment, the text is empty
        // and the size check below fails.
        const QStringList segments = address.split(QStringLiteral(".com"), Qt::SkipEmptyParts);
        seen.signedText = segments.value(1);
        const QByteArray message = (seen.signedText + QString::fromUtf8(request.header("X-QRT-Timestamp"))
                                    + QString::fromUtf8(request.header("X-QRT-UID")))
                                       .toUtf8();
        // HMAC-SHA1 over signed text, timestamp and UID joined without separators; the header must
        // match its Base64 form exactly.
        const QByteArray digest = QMessageAuthenticationCode::hash(message, QByteArray::fromBase64(kSecurityKey),
                                                                   QCryptographicHash::Sha1);
        seen.signatureValid = segments.size() >= 2 && authorization == "KVB WEB0001:" + digest.toBase64();
    }

    QMutexLocker lock(&m_mutex);
    // Recorded before an answer is chosen, so refused and unknown requests show up as well.
    m_requests.append(seen);
    HttpTestRoute route = m_answers.value(seen.path, m_fallback);
    const QByteArray queryPart = query < 0 ? QByteArray() : request.target.mid(query + 1);
    for (const QueryAnswer& answer : m_queryAnswers) {
        // Compares raw bytes without decoding, and anywhere in the query: id=1 also matches id=12.
        if (answer.path == seen.path && queryPart.contains(answer.queryText)) {
            route = answer.route;
            break;
        }
    }
    if (refusesSignin(seen))
        route = m_refusedSignin;
    // Replaces whatever the chosen route had set, so keep-alive is the same for all answers.
    route.keepAlive = m_keepAlive;
    return route;
}

} // namespace Corvane::Tests
