/*
 * Runs the component's GET, POST and HEAD calls against a local HTTP server and checks both sides:
 * what the caller gets back and what reached the server. Each test row gets a new server and a new
 * Caller from init(), and cleanup() drops both and then asks whether the component could be
 * unloaded. A test therefore has to release its responses before it returns. Caller turns Qt
 * strings into component strings and read() turns the response into an Answer, so most tests only
 * compare plain values.
 */
#include "RestovaClient.h"
#include "tests/support/HttpTestServer.h"

#include <QTcpServer>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace Corvane::Tests;

namespace {

using Response = __IHttpResponseClassPublicNonVirtuals;

// The result of one call in Qt types. E_UNEXPECTED as the start value keeps an Answer that was
// never filled from passing as a success.
struct Answer {
    HRESULT hr = E_UNEXPECTED;
    bool hasObject = false;
    QString status;
    QString body;
};

// Copies the response into an Answer. With no response object the two texts stay null QStrings,
// which compare equal to empty ones, so tests check hasObject to tell a failed call from an empty
// answer.
Answer read(HRESULT hr, Ref<Response>& response)
{
    Answer answer;
    answer.hr = hr;
    answer.hasObject = bool(response);
    if (response) {
        OwnedString status;
        OwnedString body;
        // The getters' own results are not looked at; a getter that stores nothing leaves an empty
        // text.
        response.get()->lpVtbl->GetResponseStatus(response.get(), status.put());
        response.get()->lpVtbl->GetResponseBody(response.get(), body.put());
        answer.status = status.toQString();
        answer.body = body.toQString();
    }
    return answer;
}

// Default header values for a call. A test fills this as an aggregate in the order host,
// timestamp, uid, authorization, so reordering the members would silently swap headers there.
struct HeaderValues {
    QString host = QStringLiteral("api.corvane.invalid");
    QString timestamp = QStringLiteral("1766336400");
    QString uid = QStringLiteral("user-7");
    QString authorization = QStringLiteral("hmac 0a1b2c");
};

// Holds one activated object and offers its methods with Qt types. Apart from isValid() and
// reset(), the methods use the object without a null check, so they need isValid() to be true and
// must not follow reset().
class Caller {
public:
    Caller()
        : object_(activate<__ICasablancaClassPublicNonVirtuals>(RESTOVA_CASABLANCA_CLASS_NAME,
                                                                IID___ICasablancaClassPublicNonVirtuals))
    {
    }

    bool isValid() const { return bool(object_); }
    // Gives up the component object while the Caller itself lives on, so a test can see what a
    // response alone keeps in use.
    void reset() { object_.reset(); }

    Answer get(const QString& url, const HeaderValues& h = {}) const
    {
        Ref<Response> response;
        // The OwnedString temporaries live until the end of this full expression, so their handles
        // stay valid for the whole call and are freed right after it.
        const HRESULT hr = object_.get()->lpVtbl->GetHttpAsync(
            object_.get(), OwnedString(url).get(), OwnedString(h.host).get(), OwnedString(h.timestamp).get(),
            OwnedString(h.uid).get(), OwnedString(h.authorization).get(), response.put());
        return read(hr, response);
    }

    Answer post(const QString& url, const QString& data, const HeaderValues& h = {}) const
    {
        Ref<Response> response;
        // The data comes third here, between host and timestamp, so the argument order is not that
        // of GET with one more at the end.
        const HRESULT hr = object_.get()->lpVtbl->PostHttpAsync(
            object_.get(), OwnedString(url).get(), OwnedString(h.host).get(), OwnedString(data).get(),
            OwnedString(h.timestamp).get(), OwnedString(h.uid).get(), OwnedString(h.authorization).get(),
            response.put());
        return read(hr, response);
    }

    Answer head(const QString& url, const QString& host = QStringLiteral("api.corvane.invalid")) const
    {
        Ref<Response> response;
        const HRESULT hr = object_.get()->lpVtbl->HeadHttpAsync(object_.get(), OwnedString(url).get(),
                                                                OwnedString(host).get(), response.put());
        return read(hr, response);
    }

    // Keeps the response object of one GET for the caller.
    Ref<Response> getKeeping(const QString& url) const
    {
        Ref<Response> response;
        // The HRESULT is dropped; a failed call shows up as an empty Ref, which the test has to
        // check.
        object_.get()->lpVtbl->GetHttpAsync(object_.get(), OwnedString(url).get(), nullptr, nullptr, nullptr, nullptr,
                                            response.put());
        return response;
    }

private:
    Ref<__ICasablancaClassPublicNonVirtuals> object_;
};

HttpTestRoute answering(int status, const QByteArray& body, QList<QPair<QByteArray, QByteArray>> headers = {})
{
    HttpTestRoute route;
    route.status = status;
    route.body = body;
    route.headers = std::move(headers);
    return route;
}

// Gives a port on which nothing listens. Port 0 lets the system choose a free one, and closing the
// probe leaves it without a listener, so a connection to it is refused. The number is read before
// close(), because serverPort() returns 0 once the server no longer listens.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

class TestCasablancaClass : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // instance() loads the library here. If this check fails, Qt Test skips the test
        // functions, which would otherwise call through null pointers.
        QVERIFY2(RestovaClient::instance().isLoaded(), qPrintable(RestovaClient::instance().loadError()));
        // A proxy set in the environment could draw the requests away from the local server, so
        // the usual variables are removed before the first request.
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }

    void init()
    {
        // A new server for each row starts with no requests and no connections, which the exact
        // counts in the tests rely on.
        server_ = std::make_unique<HttpTestServer>();
        QVERIFY(server_->start());
        caller_ = std::make_unique<Caller>();
        QVERIFY(caller_->isValid());
    }

    void cleanup()
    {
        // The component object has to go before canUnloadNow() is asked, as it would count as
        // being in use. The final check thus finds references leaked by the row that just ran.
        caller_.reset();
        server_.reset();
        QCOMPARE(RestovaClient::instance().canUnloadNow(), S_OK);
    }

    void getReturnsStatusAndBodyText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("expectedStatus");
        QTest::addColumn<QString>("expectedBody");
        QTest::newRow("200 json") << 200 << QByteArray(R"({"items":[1,2],"name":"Radio"})") << "200"
                                  << R"({"items":[1,2],"name":"Radio"})";
        QTest::newRow("404 error body") << 404 << QByteArray(R"({"error":"unknown station"})") << "404"
                                        << R"({"error":"unknown station"})";
        QTest::newRow("500") << 500 << QByteArray("server down") << "500"
                             << "server down";
        QTest::newRow("204 no body") << 204 << QByteArray() << "204"
                                     << "";
        // The length 7 is given because QByteArray would otherwise stop at the NUL itself. All
        // seven bytes are sent, and the body is expected to end before the NUL, as "abc".
        QTest::newRow("nul in the middle") << 200 << QByteArray("abc\0def", 7) << "200"
                                           << "abc";
        // With the NUL in front nothing is left of the body, yet the call still succeeds with
        // status 200.
        QTest::newRow("nul first") << 200 << QByteArray("\0abc", 4) << "200"
                                   << "";
        QTest::newRow("utf-8") << 200 << QStringLiteral("Grüße – 電台 😀").toUtf8() << "200"
                               << QStringLiteral("Grüße – 電台 😀");
        // Each ill-formed part becomes a fixed number of U+FFFD: FF gives one, the cut sequence E2
        // 82 one, the encoded surrogate ED A0 80 three, and the overlong C0 AF two. The literal is
        // split because a hex escape takes in all hex digits that follow, so "\xff" directly
        // before "b" would be read as one longer escape.
        QTest::newRow("ill-formed utf-8") << 200
                                          << QByteArray("a\xff"
                                                        "b\xe2\x82"
                                                        "c\xed\xa0\x80"
                                                        "d\xc0\xaf")
                                          << "200" << QStringLiteral("a\uFFFDb\uFFFDc\uFFFD\uFFFD\uFFFDd\uFFFD\uFFFD");
        // F0 9F 98 are the first three bytes of a four-byte character. The cut sequence counts as
        // one error, so a single U+FFFD follows "ok".
        QTest::newRow("truncated sequence at the end")
            << 200 << QByteArray("ok\xf0\x9f\x98") << "200" << QStringLiteral("ok\uFFFD");
    }

    void getReturnsStatusAndBodyText()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, sent);
        QFETCH(QString, expectedStatus);
        QFETCH(QString, expectedBody);
        HttpTestRoute route = answering(status, sent, {{"Content-Type", "application/json"}});
        // The reason text is set so that the comparison below shows the status to be the bare
        // number, such as "404", without "Reason".
        route.reason = "Reason";
        // The route is set for the path alone, while the request carries a query that must reach
        // the server unchanged.
        server_->setPathRoute("/stations", route);

        const Answer answer = caller_->get(server_->url("/stations?_dc=12345"));

        QCOMPARE(answer.hr, S_OK);
        QVERIFY(answer.hasObject);
        QCOMPARE(answer.status, expectedStatus);
        QCOMPARE(answer.body, expectedBody);
        const QList<HttpTestRequest> requests = server_->requests();
        // Exactly one request also shows that an answer such as 500 is not tried again.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("GET"));
        QCOMPARE(requests[0].target, QByteArray("/stations?_dc=12345"));
        QVERIFY(requests[0].body.isEmpty());
    }

    void getAndPostSendTheCallersHeaders_data()
    {
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("timestamp");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("authorization");
        // Five rows for each method give ten in all. The empty values are there because an empty
        // string must still be sent as a header and not leave it out.
        for (const bool post : {false, true}) {
            const char* method = post ? "POST" : "GET";
            QTest::addRow("%s all set", method) << post << "api.corvane.invalid"
                                                << "1766336400"
                                                << "u-1"
                                                << "hmac abc=";
            QTest::addRow("%s all empty", method) << post << ""
                                                  << ""
                                                  << ""
                                                  << "";
            QTest::addRow("%s timestamp empty", method) << post << "h.invalid"
                                                        << ""
                                                        << "u-2"
                                                        << "a";
            QTest::addRow("%s uid empty", method) << post << "h.invalid"
                                                  << "t"
                                                  << ""
                                                  << "a";
            QTest::addRow("%s authorization empty", method) << post << "h.invalid"
                                                            << "t"
                                                            << "u-3"
                                                            << "";
        }
    }

    void getAndPostSendTheCallersHeaders()
    {
        QFETCH(bool, post);
        QFETCH(QString, host);
        QFETCH(QString, timestamp);
        QFETCH(QString, uid);
        QFETCH(QString, authorization);
        server_->setRoute("/session", answering(200, "fine"));
        const HeaderValues values{host, timestamp, uid, authorization};

        const Answer answer = post ? caller_->post(server_->url("/session"), QStringLiteral("x"), values)
                                   : caller_->get(server_->url("/session"), values);

        QCOMPARE(answer.hr, S_OK);
        QCOMPARE(answer.status, QStringLiteral("200"));
        const QList<HttpTestRequest> requests = server_->requests();
        QCOMPARE(requests.size(), 1);
        const HttpTestRequest& request = requests[0];
        // Presence is checked apart from the value, since an empty value alone would not prove
        // that the header was sent.
        for (const char* name : {"Host", "X-QRT-Timestamp", "X-QRT-UID", "Authorization"})
            QVERIFY2(request.hasHeader(name), name);
        QCOMPARE(request.header("Host"), host.toUtf8());
        QCOMPARE(request.header("X-QRT-Timestamp"), timestamp.toUtf8());
        QCOMPARE(request.header("X-QRT-UID"), uid.toUtf8());
        QCOMPARE(request.header("Authorization"), authorization.toUtf8());
        // The HTTP library writes a Host header of its own. Counting without regard to case shows
        // that the caller's value replaces it and is not added as a second one.
        const auto hosts = std::count_if(request.headers.begin(), request.headers.end(), [](const auto& header) {
            return header.first.compare("Host", Qt::CaseInsensitive) == 0;
        });
        QCOMPARE(hosts, 1);
    }

    // A redirect within the origin takes the caller's headers along; one to another host or
    // port goes without "Host", "X-QRT-UID" and "Authorization", and so does every hop after it.
    void redirectsKeepCredentialsWithTheirOrigin_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QByteArray>("arrivingMethod");
        QTest::addColumn<bool>("credentials");
        // Each of the five status codes runs once within the origin and once to another port,
        // which gives ten rows.
        for (const int status : {301, 302, 303, 307, 308}) {
            QTest::addRow("GET %d, same origin: all headers", status)
                << QByteArray("GET") << status << "same" << QByteArray("GET") << true;
            QTest::addRow("GET %d, another port: no credentials", status)
                << QByteArray("GET") << status << "port" << QByteArray("GET") << false;
        }
        // This row changes the name to localhost, and the port is that of the second server.
        QTest::newRow("GET 302, another host name: no credentials")
            << QByteArray("GET") << 302 << "host" << QByteArray("GET") << false;
        // The chain ends where it began. The credentials were dropped on the first hop, and coming
        // back to the first origin must not restore them.
        QTest::newRow("GET 302 to another port and back: still none")
            << QByteArray("GET") << 302 << "port and back" << QByteArray("GET") << false;
        // After a 303 the POST goes on as a GET, so the data must not arrive either. The empty
        // body is checked for every row.
        QTest::newRow("POST 303, another port: a GET without credentials")
            << QByteArray("POST") << 303 << "port" << QByteArray("GET") << false;
        QTest::newRow("POST 302, same origin: a GET with all headers")
            << QByteArray("POST") << 302 << "same" << QByteArray("GET") << true;
        // HEAD takes no value but the host, so the Host header is the one thing of the caller's
        // that could leak here.
        QTest::newRow("HEAD 301, another port: no Host of the caller")
            << QByteArray("HEAD") << 301 << "port" << QByteArray("HEAD") << false;
    }

    void redirectsKeepCredentialsWithTheirOrigin()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, status);
        QFETCH(QString, to);
        QFETCH(QByteArray, arrivingMethod);
        QFETCH(bool, credentials);
        HttpTestServer other;
        QVERIFY(other.start());
        // The server on which the chain ends. It is server_ for "same" and "port and back" and the
        // second server for the rest; the checks below read its request list.
        HttpTestServer& target = to == QLatin1String("same") || to == QLatin1String("port and back") ? *server_ : other;
        target.setRoute("/end", answering(200, "arrived"));
        if (to == QLatin1String("same")) {
            server_->setRedirect("/start", server_->url("/end"), status);
        } else if (to == QLatin1String("host")) {
            server_->setRedirect("/start", QStringLiteral("http://localhost:%1/end").arg(other.port()), status);
        } else if (to == QLatin1String("port")) {
            server_->setRedirect("/start", other.url("/end"), status);
        } else {
            // Two hops: /start on server_ leads to /away on other, and that leads to /end on
            // server_.
            server_->setRedirect("/start", other.url("/away"), status);
            other.setRedirect("/away", server_->url("/end"), status);
        }
        const HeaderValues values;
        const QString start = server_->url("/start");
        const Answer answer = method == "POST" ? caller_->post(start, QStringLiteral("x"), values)
            : method == "HEAD"                 ? caller_->head(start, values.host)
                                               : caller_->get(start, values);
        QCOMPARE(answer.hr, S_OK);
        QCOMPARE(answer.status, QStringLiteral("200"));
        // An answer to HEAD has no body, so there is no text to compare.
        if (method != "HEAD")
            QCOMPARE(answer.body, QStringLiteral("arrived"));

        const QList<HttpTestRequest> requests = target.requests();
        QVERIFY(!requests.isEmpty());
        // When the chain ends on server_, its list also holds the request for /start, so the last
        // entry is the one that arrived.
        const HttpTestRequest& arrived = requests.last();
        QCOMPARE(arrived.path(), QByteArray("/end"));
        QCOMPARE(arrived.method, arrivingMethod);
        QVERIFY(arrived.body.isEmpty());
        if (credentials) {
            QCOMPARE(arrived.header("Host"), values.host.toUtf8());
            QCOMPARE(arrived.header("X-QRT-UID"), values.uid.toUtf8());
            QCOMPARE(arrived.header("Authorization"), values.authorization.toUtf8());
        } else {
            QVERIFY(!arrived.hasHeader("X-QRT-UID"));
            QVERIFY(!arrived.hasHeader("Authorization"));
            // The library names the host that is asked.
            QVERIFY2(arrived.header("Host") != values.host.toUtf8(), arrived.header("Host").constData());
            // The target's port is not the default one, so a Host made from the address has to end
            // in a colon and that port.
            QVERIFY(arrived.header("Host").endsWith(':' + QByteArray::number(target.port())));
        }
        // The timestamp is not treated as a credential and arrives after every kind of redirect.
        // HEAD is left out because it does not send one.
        if (method != "HEAD")
            QCOMPARE(arrived.header("X-QRT-Timestamp"), values.timestamp.toUtf8());
    }

    void redirectChainsEndAsTheLibrarysOwn_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<QString>("status");
        // /r0 to /r9 redirect and /r10 answers 200, so exactly ten redirects are followed.
        QTest::newRow("ten redirects are followed") << 10 << false << QStringLiteral("200");
        // /r0 to /r10 redirect. The tenth redirect leads to /r10, and its 302 is returned to the
        // caller without /r11 being asked.
        QTest::newRow("the eleventh is answered as it is") << 11 << false << QStringLiteral("302");
        // /r0 leads to /r1, /r1 to /r2, and /r2 back to /r0. That is far below ten redirects, so
        // the 302 comes from the repeated address and not from the limit.
        QTest::newRow("a redirect back to an address already asked is answered as it is")
            << 3 << true << QStringLiteral("302");
    }

    void redirectChainsEndAsTheLibrarysOwn()
    {
        QFETCH(int, hops);
        QFETCH(bool, loop);
        QFETCH(QString, status);
        // Hop n points to n + 1, except that in a loop the last one points to 0. The route set
        // after this loop is the end of the chain and is not reached when it loops.
        for (int hop = 0; hop < hops; ++hop)
            server_->setRedirect(QStringLiteral("/r%1").arg(hop),
                                 server_->url(QStringLiteral("/r%1").arg(loop && hop == hops - 1 ? 0 : hop + 1)));
        server_->setRoute(QStringLiteral("/r%1").arg(hops), answering(200, "end"));
        const Answer answer = caller_->get(server_->url("/r0"));
        QCOMPARE(answer.hr, S_OK);
        QCOMPARE(answer.status, status);
    }

    void postSendsDataAsUtf8Text_data()
    {
        QTest::addColumn<QString>("data");
        // Empty data is still a full POST: the test wants a Content-Length header with the value
        // 0.
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << QStringLiteral(R"({"user":"anna","pin":true})");
        QTest::newRow("non-ascii") << QStringLiteral("Grüße aus Köln – 電台 😀");
    }

    void postSendsDataAsUtf8Text()
    {
        QFETCH(QString, data);
        server_->setRoute("/user/register", answering(201, R"({"ok":true})"));

        const Answer answer = caller_->post(server_->url("/user/register"), data);

        QCOMPARE(answer.hr, S_OK);
        QCOMPARE(answer.status, QStringLiteral("201"));
        QCOMPARE(answer.body, QStringLiteral(R"({"ok":true})"));
        const QList<HttpTestRequest> requests = server_->requests();
        QCOMPARE(requests.size(), 1);
        const HttpTestRequest& request = requests[0];
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/user/register"));
        QCOMPARE(request.header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
        QVERIFY(request.hasHeader("Content-Length"));
        // The length counts UTF-8 bytes and not characters. For example, "ü" is one unit in the
        // QString but two bytes on the wire.
        QCOMPARE(request.header("Content-Length").toLongLong(), data.toUtf8().size());
        QCOMPARE(request.body, data.toUtf8());
        QCOMPARE(request.header("Host"), QByteArray("api.corvane.invalid"));
    }

    // An error status is an ordinary result for HEAD too, so 404 returns S_OK just as 200 does.
    void headReturnsTheStatusOnly_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("200") << 200;
        QTest::newRow("404") << 404;
    }

    void headReturnsTheStatusOnly()
    {
        QFETCH(int, status);
        // The server sends a body although it must not; the client ignores it.
        HttpTestRoute route = answering(status, "a body", {{"Content-Type", "text/plain"}});
        route.reason = "Whatever";
        route.bodyOnHead = true;
        server_->setRoute("/stream", route);

        const Answer answer = caller_->head(server_->url("/stream"), QStringLiteral("radio.invalid"));

        QCOMPARE(answer.hr, S_OK);
        QCOMPARE(answer.status, QString::number(status));
        // The response object exists here, so the empty body comes from the component and not from
        // a failed call.
        QCOMPARE(answer.body, QString());
        const QList<HttpTestRequest> requests = server_->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("HEAD"));
        QCOMPARE(requests[0].header("Host"), QByteArray("radio.invalid"));
        // HEAD passes on the host and nothing else. A header set for an earlier GET or POST must
        // not show up here, nor a Content-Type, as no data is sent.
        for (const char* name : {"X-QRT-Timestamp", "X-QRT-UID", "Authorization", "Content-Type"})
            QVERIFY2(!requests[0].hasHeader(name), name);
    }

    // With no connection, GET and POST return S_OK and a response whose status and body are empty,
    // while HEAD returns E_FAIL and no object. A client of GET or POST therefore has to look at
    // the status text and not just at the HRESULT.
    void unreachableHostEmptiesGetAndPostAndFailsHead()
    {
        const QString url = QStringLiteral("http://127.0.0.1:%1/stations").arg(closedPort());

        const Answer got = caller_->get(url);
        QCOMPARE(got.hr, S_OK);
        QVERIFY(got.hasObject);
        QCOMPARE(got.status, QString());
        QCOMPARE(got.body, QString());

        const Answer posted = caller_->post(url, QStringLiteral("data"));
        QCOMPARE(posted.hr, S_OK);
        QVERIFY(posted.hasObject);
        QCOMPARE(posted.status, QString());
        QCOMPARE(posted.body, QString());

        const Answer headed = caller_->head(url);
        QCOMPARE(headed.hr, E_FAIL);
        QVERIFY(!headed.hasObject);
    }

    // The status line and part of the body do arrive, but the call fails as a whole and the part
    // is not handed out. This differs from an unreachable host, where GET succeeds with empty
    // texts.
    void bodyCutShortFailsTheCall()
    {
        HttpTestRoute route = answering(200, "first part");
        route.cutShort = true;
        server_->setRoute("/episode", route);

        const Answer answer = caller_->get(server_->url("/episode"));

        QCOMPARE(answer.hr, E_FAIL);
        QVERIFY(!answer.hasObject);
    }

    void malformedAddressFailsBeforeSending_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << QString();
        // The %1 stands for the port, which the test fills in later because the server for a row
        // is started after this function has run. With the real port in place, an address sent by
        // mistake would show as a connection.
        QTest::newRow("no scheme") << QStringLiteral("127.0.0.1:%1/stations");
        QTest::newRow("other scheme") << QStringLiteral("ftp://127.0.0.1:%1/stations");
        QTest::newRow("not an address") << QStringLiteral("::not an address::");
        QTest::newRow("no host") << QStringLiteral("http:///stations");
        QTest::newRow("space") << QStringLiteral("http://127.0.0.1:%1/sta tions");
        // If this were put into the request as it is, the text after the line break would become a
        // header of its own.
        QTest::newRow("line break") << QStringLiteral("http://127.0.0.1:%1/a\r\nX-Injected: 1");
        // A high surrogate without its partner is not valid UTF-16 and has no UTF-8 form.
        QTest::newRow("lone surrogate") << QStringLiteral("http://127.0.0.1:%1/") + QChar(0xD800);
        // The NUL is appended as a QChar and passed on with the full length, so the component sees
        // the whole text and must not take the address to end at "/a".
        QTest::newRow("nul") << QStringLiteral("http://127.0.0.1:%1/a") + QChar(0) + QStringLiteral("/b");
    }

    void malformedAddressFailsBeforeSending()
    {
        QFETCH(QString, url);
        url.replace(QStringLiteral("%1"), QString::number(server_->port()));

        const Answer got = caller_->get(url);
        const Answer posted = caller_->post(url, QStringLiteral("data"));
        const Answer headed = caller_->head(url);

        // The three calls have all been made by now, so the connection count after the loop covers
        // them together.
        for (const Answer& answer : {got, posted, headed}) {
            QCOMPARE(answer.hr, E_INVALIDARG);
            QVERIFY(!answer.hasObject);
        }
        // Counting connections is stricter than counting requests: not even an opened and unused
        // connection is allowed.
        QCOMPARE(server_->connections(), 0);
    }

    void lineBreaksInHeaderValuesAreRefused_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        // The position in this list is the field number, which the test uses as an index into its
        // pointer array. Both have to keep the same order.
        const QStringList names{"host", "timestamp", "uid", "authorization"};
        for (int field = 0; field < names.size(); ++field) {
            const QByteArray name = names[field].toLatin1();
            QTest::addRow("%s CR LF", name.data()) << field << QStringLiteral("a\r\nX-Injected: 1");
            QTest::addRow("%s LF", name.data()) << field << QStringLiteral("a\nX-Injected: 1");
            QTest::addRow("%s CR", name.data()) << field << QStringLiteral("a\r");
            QTest::addRow("%s NUL", name.data())
                << field << QStringLiteral("a") + QChar(0) + QStringLiteral("X-Injected: 1");
            // A NUL at the very end adds no second header, but it is refused as well and not cut
            // off. With five values for each of four fields this makes twenty rows.
            QTest::addRow("%s NUL at the end", name.data()) << field << QStringLiteral("a") + QChar(0);
        }
    }

    void lineBreaksInHeaderValuesAreRefused()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        HeaderValues values;
        // The order matches the names in the data function, so field 2 replaces the uid and leaves
        // the other three at their valid defaults. The refusal can then come from that one value
        // alone.
        QString* fields[] = {&values.host, &values.timestamp, &values.uid, &values.authorization};
        *fields[field] = value;
        // The route exists so that a request sent by mistake would get a normal 200 and fail the
        // checks below.
        server_->setRoute("/x", answering(200, "sent"));
        const QString url = server_->url("/x");

        QList<Answer> answers{caller_->get(url, values), caller_->post(url, QStringLiteral("d"), values)};
        // HEAD takes the host but none of the other three values, so it joins in for field 0 only.
        if (field == 0)
            answers.append(caller_->head(url, value));
        for (const Answer& answer : answers) {
            QCOMPARE(answer.hr, E_INVALIDARG);
            QVERIFY(!answer.hasObject);
        }
        QCOMPARE(server_->connections(), 0);
    }

    // A port past 65535 wraps round to port - 65536 in the connection, so these addresses would
    // reach the test server if they were sent.
    void portsOutsideTheRangeAreRefused_data()
    {
        QTest::addColumn<QString>("authority");
        QTest::addColumn<bool>("refused");
        // With port 40000, for example, this gives 105536, whose lower 16 bits are 40000 again.
        QTest::newRow("one wrap") << QStringLiteral("127.0.0.1:{port+65536}") << true;
        QTest::newRow("two wraps") << QStringLiteral("127.0.0.1:{port+131072}") << true;
        // 4294967296 is 2 to the power of 32. Port 40000 becomes 4295007296, which a 32-bit number
        // would cut back to 40000, so a range check made after such a cut would let it pass.
        QTest::newRow("beyond 32 bits") << QStringLiteral("127.0.0.1:{port+4294967296}") << true;
        // The first number past the range, which 16 bits would turn into 0.
        QTest::newRow("65536") << QStringLiteral("127.0.0.1:65536") << true;
        QTest::newRow("zero") << QStringLiteral("127.0.0.1:0") << true;
        QTest::newRow("zeros") << QStringLiteral("127.0.0.1:00000") << true;
        // The user part has a colon of its own, so the port has to be looked for after the "@".
        QTest::newRow("zero with user") << QStringLiteral("user:pw@127.0.0.1:0") << true;
        // The number is in range although it has more than five digits, so the value decides and
        // not the length of the text.
        QTest::newRow("leading zeros") << QStringLiteral("127.0.0.1:000{port}") << false;
        QTest::newRow("with user") << QStringLiteral("user:pw@127.0.0.1:{port}") << false;
    }

    void portsOutsideTheRangeAreRefused()
    {
        QFETCH(QString, authority);
        QFETCH(bool, refused);
        // 64 bits are needed because the largest sum below does not fit into 32.
        const qint64 port = server_->port();
        // The closing brace is part of each pattern, so "{port}" does not match inside
        // "{port+65536}".
        authority.replace(QStringLiteral("{port+65536}"), QString::number(port + 65536))
            .replace(QStringLiteral("{port+131072}"), QString::number(port + 131072))
            .replace(QStringLiteral("{port+4294967296}"), QString::number(port + 4294967296LL))
            .replace(QStringLiteral("{port}"), QString::number(port));
        server_->setRoute("/stations", answering(200, "reached"));
        const QString url = QStringLiteral("http://%1/stations").arg(authority);

        // The accepted rows prove that the check does not refuse too much: the request has to
        // reach the route.
        if (!refused) {
            const Answer answer = caller_->get(url);
            QCOMPARE(answer.hr, S_OK);
            QCOMPARE(answer.body, QStringLiteral("reached"));
            return;
        }
        for (const Answer& answer : {caller_->get(url), caller_->post(url, QStringLiteral("d")), caller_->head(url)}) {
            QCOMPARE(answer.hr, E_INVALIDARG);
            QVERIFY(!answer.hasObject);
        }
        QCOMPARE(server_->connections(), 0);
    }

    void textsTheLibraryCannotEncodeAreRefused()
    {
        // The lone surrogate is not at the start, so the whole text has to be checked.
        const QString lone = QStringLiteral("a") + QChar(0xD800);
        HeaderValues values;
        values.uid = lone;
        const QString url = server_->url("/x");

        // Each call carries the bad text in a different place: POST in its data, GET in the uid
        // and HEAD in the host. The address itself is valid, so the refusal comes from that text.
        for (const Answer& answer : {caller_->post(url, lone), caller_->get(url, values), caller_->head(url, lone)}) {
            QCOMPARE(answer.hr, E_INVALIDARG);
            QVERIFY(!answer.hasObject);
        }
        QCOMPARE(server_->connections(), 0);
    }

    void heldResponseKeepsTheComponentInUse()
    {
        server_->setRoute("/a", answering(200, "kept"));
        Ref<Response> response = caller_->getKeeping(server_->url("/a"));
        QVERIFY(response);
        // After this the response is the last thing held, so S_FALSE can only come from it.
        // Releasing it must bring S_OK at once, with no delay for work still going on inside the
        // component.
        caller_->reset();
        QCOMPARE(RestovaClient::instance().canUnloadNow(), S_FALSE);
        response.reset();
        QCOMPARE(RestovaClient::instance().canUnloadNow(), S_OK);
    }

    void callsFromEightThreadsAtOnce()
    {
        // The answer repeats the uid of its own request, so a response that reached the wrong
        // thread would carry another caller's text.
        server_->setHandler("/echo", [](const HttpTestRequest& request) {
            return answering(200, "uid=" + request.header("X-QRT-UID"));
        });
        const QString url = server_->url("/echo");
        constexpr int threadCount = 8;
        constexpr int callsPerThread = 6;
        std::atomic<int> wrong{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            // The thread number is captured by value because the loop goes on changing t; the rest
            // is shared by reference and outlives the threads, which are joined below.
            threads.emplace_back([&, t] {
                // The threads wait here until all have been created, so that their first calls
                // overlap and do not run one after another.
                while (!go.load())
                    std::this_thread::yield();
                for (int i = 0; i < callsPerThread; ++i) {
                    HeaderValues values;
                    // The text is different for each call, such as "t3-2" for the third call of
                    // the fourth thread.
                    values.uid = QStringLiteral("t%1-%2").arg(t).arg(i);
                    // Even rounds use GET and odd ones POST, three of each in a thread, so both
                    // kinds run side by side on the one shared object.
                    const Answer answer = i % 2 ? caller_->post(url, values.uid, values) : caller_->get(url, values);
                    // Failures are counted and compared after the join, because QCOMPARE would
                    // only return from this lambda and belongs in the test's own thread.
                    if (answer.hr != S_OK || answer.status != QLatin1String("200")
                        || answer.body != QStringLiteral("uid=") + values.uid)
                        ++wrong;
                }
            });
        }
        go = true;
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(wrong.load(), 0);
        // 8 threads with 6 calls each make 48 requests, none lost and none sent twice.
        QCOMPARE(server_->requests().size(), threadCount * callsPerThread);
    }

    // Far more calls at once than the HTTP library has pool threads, each answer's body late.
    void manyCallsWaitingForTheirBodies()
    {
        HttpTestRoute slow = answering(200, "late body");
        // The calls have to wait side by side: one after another, 64 of them would take 64 × 300
        // ms, or 19.2 seconds.
        slow.bodyDelayMs = 300;
        server_->setRoute("/slow", slow);
        const QString url = server_->url("/slow");
        constexpr int threadCount = 64;
        std::atomic<int> answered{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([&] {
                const Answer answer = caller_->get(url);
                if (answer.hr == S_OK && answer.body == QLatin1String("late body"))
                    ++answered;
            });
        }
        // If waiting calls blocked the threads that have to deliver their bodies, this join would
        // not return, and the test would hang instead of failing a comparison.
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(answered.load(), threadCount);
    }

private:
    // Replaced in init() for each row and emptied in cleanup(). The tests' threads use both
    // through references, so a test has to join them before it returns.
    std::unique_ptr<HttpTestServer> server_;
    std::unique_ptr<Caller> caller_;
};

// Supplies main() with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestCasablancaClass)
#include "tst_CasablancaClass.moc"
