// The Facebook sign-in end to end on loopback, 50 times: the browser flow against the fake
// provider (authorize page, redirect to the app's listener, token exchange) and the token handed
// to the catalogue server over HTTPS, against bare libcurl making the same three exchanges
// (authorize, token, update) on one reused handle, in the same run.
#include "api/session/FacebookAPI.h"
#include "bench/BenchFigures.h"
#include "platform/app/ProcessLifetime.h"
#include "platform/auth/FacebookSession.h"
#include "platform/auth/SecretStore.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TestBrowser.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/FakeOAuthProvider.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QUrlQuery>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>

using namespace Corvane;

namespace {

// Both sides make this many sign-ins per run. The success check and the per-sign-in figures use
// the same number.
constexpr int kSignIns = 50;
constexpr double kTarget = 0.8;
using SteadyClock = std::chrono::steady_clock;

// The same text is written out in the route main() registers, so the two have to change together.
const QString g_session = QStringLiteral("sess-bench");
// Both point at objects on main()'s stack, so they are valid only while main() runs the
// benchmarks.
Tests::FakeCatalogueServer* g_server = nullptr;
Tests::FakeOAuthProvider* g_provider = nullptr;
// Of the last run of ours: the browser sign-in and the hand-over of the token, in total.
double g_loginMs = 0;
double g_updateMs = 0;

Platform::FacebookSessionSettings providerSettings()
{
    Platform::FacebookSessionSettings settings;
    settings.appId = QString::fromLatin1(Tests::FakeOAuthProvider::kAppId);
    settings.authorizeUrl = g_provider->authorizeUrl();
    settings.tokenUrl = g_provider->tokenUrl();
    return settings;
}

// One store and one session serve the whole run, as the curl side reuses one handle. A failed
// login or a status other than 200 is only left out of the count; the caller compares the count
// with kSignIns.
QCoro::Task<int> ourRun()
{
    // In memory: the run must not write into the keyring of whoever runs it.
    Platform::SecretStore secrets(false);
    Platform::FacebookSession session(providerSettings(), secrets);
    QStringList permissions;
    permissions << QStringLiteral("public_profile") << QStringLiteral("user_friends") << QStringLiteral("email");
    int okay = 0;
    // Reset per run, so the totals never add up over the benchmark's iterations.
    g_loginMs = 0;
    g_updateMs = 0;
    for (int i = 0; i < kSignIns; ++i) {
        const auto start = SteadyClock::now();
        const Platform::FacebookLoginResult login = co_await session.login(permissions);
        const auto signedIn = SteadyClock::now();
        if (!login.succeeded())
            continue;
        const Api::Requests::HttpResponse response
            = co_await Api::Session::FacebookAPI::Update(login.accessToken, true, g_server->host(), g_session);
        // Both totals are raised only after the update has come back, so they cover the same
        // sign-ins: a failed login adds to neither.
        g_loginMs += std::chrono::duration<double, std::milli>(signedIn - start).count();
        g_updateMs += std::chrono::duration<double, std::milli>(SteadyClock::now() - signedIn).count();
        okay += response.HttpStatus == 200 ? 1 : 0;
    }
    co_return okay;
}

// libcurl takes a return value other than the number of bytes offered as an error and aborts the
// transfer, so the full size is returned.
size_t keep(char* data, size_t size, size_t count, void* out)
{
    static_cast<QByteArray*>(out)->append(data, qsizetype(size * count));
    return size * count;
}

size_t keepHeader(char* data, size_t size, size_t count, void* out)
{
    // libcurl hands over one header line at a time without a terminating zero, hence the explicit
    // length. "Location:" is 9 characters; trimmed() then takes off the leading space and the
    // CRLF.
    const QByteArray line(data, qsizetype(size * count));
    if (line.startsWith("Location:"))
        *static_cast<QByteArray*>(out) = line.mid(9).trimmed();
    return size * count;
}

// The exchanges the browser and the app make, by hand: the authorize page's redirect read
// for its code, the code traded for the token, the token posted to the catalogue server.
int curlRun()
{
    // curl_easy_perform blocks this thread and runs no Qt event loop, so the fake servers have to
    // answer from threads of their own.
    CURL* handle = curl_easy_init();
    const QByteArray caFile = g_server->caFile().toLocal8Bit();
    // The override maps the host name to the loopback server. The URL keeps the real name, so TLS
    // checks the certificate against it, with the fake server's CA file as the trust root.
    const QByteArray resolve = g_server->resolveOverrides().first().toUtf8();
    curl_slist* resolveList = curl_slist_append(nullptr, resolve.constData());
    // Nothing has to listen here: libcurl does not follow redirects unless told to, and the code
    // is read from the Location header instead. The token request repeats this same address.
    const QByteArray redirect = "http://127.0.0.1:1/";
    QUrl authorize = g_provider->authorizeUrl();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(Tests::FakeOAuthProvider::kAppId));
    query.addQueryItem(QStringLiteral("redirect_uri"), QString::fromLatin1(redirect));
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("public_profile user_friends email"));
    query.addQueryItem(QStringLiteral("state"), QStringLiteral("s1"));
    authorize.setQuery(query);
    const QByteArray authorizeUrl = authorize.toEncoded();
    const QByteArray tokenUrl = g_provider->tokenUrl().toEncoded();
    const QByteArray updateUrl = "https://" + g_server->host().toUtf8() + "/3.0/" + g_session.toUtf8()
        + "/facebook/update";
    curl_slist* json = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(handle, CURLOPT_RESOLVE, resolveList);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &keep);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &keepHeader);
    int okay = 0;
    for (int i = 0; i < kSignIns; ++i) {
        QByteArray body;
        QByteArray location;
        // The buffers are new in each round, so the handle must be pointed at them again before
        // the first transfer.
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, &location);
        // The previous round left the handle in POST mode; this puts it back to GET.
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(handle, CURLOPT_URL, authorizeUrl.constData());
        // Drops the JSON header of the previous round's update. Without this the token form would
        // go out as JSON instead of libcurl's default form type.
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
        if (curl_easy_perform(handle) != CURLE_OK)
            continue;
        const QString code = QUrlQuery(QUrl::fromEncoded(location)).queryItemValue(QStringLiteral("code"));
        const QByteArray form = "grant_type=authorization_code&code=" + code.toUtf8() + "&client_id="
            + Tests::FakeOAuthProvider::kAppId + "&redirect_uri=" + QUrl::toPercentEncoding(QString::fromLatin1(redirect));
        body.clear();
        curl_easy_setopt(handle, CURLOPT_URL, tokenUrl.constData());
        // Switches the handle to POST. libcurl keeps only the pointer, so the form must live until
        // the transfer is over.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, form.constData());
        if (curl_easy_perform(handle) != CURLE_OK || !body.contains("access_token"))
            continue;
        // The searched text is 16 characters long, so the cut starts at the token itself:
        // {"access_token":"abc","n":1} leaves abc","n":1}, and the part before the first quote is
        // abc.
        const QByteArray token = body.mid(body.indexOf("\"access_token\":\"") + 16).split('"').value(0);
        const QByteArray update = "{\"fb_access_token\":\"" + token + "\",\"remap\":\"true\"}";
        body.clear();
        curl_easy_setopt(handle, CURLOPT_URL, updateUrl.constData());
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, json);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, update.constData());
        long status = 0;
        // An HTTP error still counts as CURLE_OK here, because CURLOPT_FAILONERROR is not set, so
        // the status is checked as well.
        if (curl_easy_perform(handle) == CURLE_OK
            && curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200)
            ++okay;
    }
    // The handle goes first, since it still refers to both lists.
    curl_easy_cleanup(handle);
    curl_slist_free_all(json);
    curl_slist_free_all(resolveList);
    return okay;
}

void BM_FacebookSignIn(benchmark::State& state)
{
    double ourSeconds = 0;
    double curlSeconds = 0;
    for (auto _ : state) {
        const auto start = SteadyClock::now();
        // waitFor runs an event loop until the coroutine is done, so it needs the QCoreApplication
        // made in main().
        const int ourOkay = QCoro::waitFor(ourRun());
        const auto middle = SteadyClock::now();
        const int curlOkay = curlRun();
        const auto end = SteadyClock::now();
        // A failed exchange can end early and look fast, so one miss on either side drops the
        // whole result and no ratio is reported.
        if (ourOkay != kSignIns || curlOkay != kSignIns) {
            state.SkipWithError("a sign-in failed");
            return;
        }
        // Assigned, not summed: the counters below describe the last iteration, as g_loginMs and
        // g_updateMs do.
        ourSeconds = std::chrono::duration<double>(middle - start).count();
        curlSeconds = std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(ourSeconds);
    }
    state.counters["ours_ms_per_signin"] = ourSeconds * 1000 / kSignIns;
    state.counters["curl_ms_per_signin"] = curlSeconds * 1000 / kSignIns;
    state.counters["login_ms_per_signin"] = g_loginMs / kSignIns;
    state.counters["update_ms_per_signin"] = g_updateMs / kSignIns;
    // Above 1 means ours was faster. With curl at 1.6 s and ours at 2.0 s the ratio is 0.8, just
    // the target.
    Bench::reportRatio("facebook_signin", ourSeconds > 0 ? curlSeconds / ourSeconds : 0, kTarget);
}

} // namespace

BENCHMARK(BM_FacebookSignIn)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Comes first, so that whatever looks up the home directory later finds the temporary one.
    Tests::useTemporaryHome();
    QCoreApplication app(argc, argv);
    const Platform::ProcessLifetime lifetime;
    Tests::FakeCatalogueServer server;
    Tests::FakeOAuthProvider provider;
    if (!server.start() || !provider.start()) {
        qCritical("the loopback peers did not start");
        return 1;
    }
    Tests::HttpTestRoute answer;
    answer.body = R"({"corvanelogin":"","description":"","erroraction":"","errorno":0,"password":"","type":"facebook","username":"b"})";
    server.answer(QStringLiteral("/3.0/sess-bench/facebook/update"), answer);
    g_server = &server;
    g_provider = &provider;
    Tests::useCatalogue({&server});
    const Tests::TestBrowser browser;

    // Initialize takes the flags it knows out of argv; whatever remains is reported and ends the
    // program.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    Bench::printFigures();
    benchmark::Shutdown();
    return 0;
}
