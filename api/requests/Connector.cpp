/*
 * Sends REST requests one at a time through a shared slot and decides from each answer whether
 * regular requests must stop. SendRequest takes the slot, tests the freeze flag, sends through
 * MakeRequestWithSpecificMethod, lets HandleGeneralErrors classify the answer, then freezes and
 * raises an event for a status other than 200. The flag is cleared by a probe that finds the
 * device online, or through SetFreezeStateForRegularRequests.
 */
#include "api/requests/Connector.h"

#include "api/requests/ForegroundFactoryConnector.h"
#include "api/services/AppServices.h"
#include "common/json/ObjectConverter.h"
#include "platform/async/FireAndForget.h"
#include "platform/core/Clock.h"
#include "types/Requests/ErrorResponseModel.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QStringDecoder>
#include <QThread>

#include <ctime>
#include <mutex>

namespace Corvane::Api::Requests {

namespace {

ConnectorState& state() { return AppServices::current().connector(); }

void storeFreezeState(ConnectorState& gate, bool freezeState)
{
    std::lock_guard lock(gate.freezeLock);
    gate.regularRequestsFreezed.store(freezeState);
}

bool platformInternetProbe()
{
    // instance() stays null until a backend is loaded, and loading happens only on the
    // application's main thread. A probe on another thread before that finds no backend and
    // answers true.
    QNetworkInformation* information = QNetworkInformation::instance();
    if (!information && QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        QNetworkInformation::loadDefaultBackend();
        information = QNetworkInformation::instance();
    }
    // Without a backend nothing can tell; freezing would leave the app offline for good.
    if (!information || information->reachability() == QNetworkInformation::Reachability::Unknown)
        return true;
    // Local or Site reachability counts as offline, so a network without a way to the internet
    // freezes regular requests.
    return information->reachability() == QNetworkInformation::Reachability::Online;
}

QString decodeBody(const Platform::HttpReply& reply)
{
    const QByteArray contentType = reply.header(QByteArrayLiteral("Content-Type"));
    QByteArray charset = QByteArrayLiteral("UTF-8");
    // The position found in the lower-cased copy fits the original because QByteArray::toLower
    // keeps the length. From text/html; charset="ISO-8859-1"; a=b the cut at the semicolon and the
    // removal of the quotes leave ISO-8859-1.
    const qsizetype at = contentType.toLower().indexOf("charset=");
    if (at >= 0) {
        charset = contentType.mid(at + 8).trimmed();
        const qsizetype end = charset.indexOf(';');
        if (end >= 0)
            charset = charset.left(end).trimmed();
        charset.replace('"', QByteArray());
    }
    // A charset name that QStringDecoder does not know makes it invalid; the body is then read as
    // UTF-8, like one without a charset.
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(reply.body);
}

} // namespace

QCoro::Task<HttpResponse> Connector::SendRequest(Common::HttpRequestSpace space, Common::HttpRequestType type,
                                                 QString url, QString hostName, QString data, RequestSigning signing)
{
    // One state for the whole request, even if the current services change meanwhile.
    ConnectorState& gate = state();
    const Platform::AsyncGate::Guard slot = co_await gate.requestGate.lock();
    // Tested after the wait for the slot, so a request that queued up before a failure is still
    // held back by the freeze it caused. The empty response has status 0 and ErrorKind None.
    if (gate.regularRequestsFreezed.load() && space == Common::HttpRequestSpace::REGULAR)
        co_return HttpResponse();

    HttpResponse response = co_await MakeRequestWithSpecificMethod(type, std::move(url), std::move(hostName),
                                                                   std::move(data), signing);
    // Must come before the flag is set below, because a rediscovery command in a 4xx answer counts
    // only while regular requests are not frozen.
    HandleGeneralErrors(response);

    if (space == Common::HttpRequestSpace::REGULAR) {
        if (response.IsRediscoveryNeeded) {
            // The flag is set before the handlers run and before the slot is released, so no
            // waiting regular request slips out. A handler must not block on another request,
            // which would need this same slot.
            storeFreezeState(gate, true);
            gate.rediscoveryEvent.raise();
        } else if (response.HttpStatus != 200) {
            // Freeze first, then let the probe decide: after a 500 with the device online,
            // IsInternetConnectionActive clears the flag again and the handlers get true. Without
            // handlers the probe is not run and the flag stays set.
            storeFreezeState(gate, true);
            if (gate.internetEvent.hasHandlers())
                gate.internetEvent.raise(IsInternetConnectionActive());
        }
    } else if (response.HttpStatus != 200) {
        // IsRediscoveryNeeded plays no part for service requests: a 503 freezes and raises
        // serverUnavailableEvent, not rediscoveryEvent.
        storeFreezeState(gate, true);
        gate.serverUnavailableEvent.raise();
    }
    co_return response;
}

QCoro::Task<HttpResponse> Connector::SendRegularRequest(Common::HttpRequestType type, QString url, QString hostName,
                                                        QString data)
{
    co_return co_await SendRequest(Common::HttpRequestSpace::REGULAR, type, std::move(url), std::move(hostName),
                                   std::move(data));
}

// Not stopped by the freeze flag, but still waits its turn for the slot.
QCoro::Task<HttpResponse> Connector::SendServiceRequest(Common::HttpRequestType type, QString url, QString hostName,
                                                        QString data)
{
    co_return co_await SendRequest(Common::HttpRequestSpace::SERVICE, type, std::move(url), std::move(hostName),
                                   std::move(data));
}

QCoro::Task<HttpResponse> Connector::MakeRequestWithSpecificMethod(Common::HttpRequestType type, QString url,
                                                                   QString hostName, QString data,
                                                                   RequestSigning signing)
{
    // Added before sending, so that "_dc" is part of the address that gets signed.
    const QString stamped = AddTimestamp(url);
    Platform::HttpReply message;
    if (type == Common::HttpRequestType::GET)
        message = co_await ForegroundFactoryConnector::SendGetRequest(stamped, std::move(hostName), signing);
    else
        message = co_await ForegroundFactoryConnector::SendPostRequest(stamped, std::move(data), std::move(hostName),
                                                                       signing);
    co_return ConvertHttpResponse(message);
}

// An incomplete reply gives status 0 and empty JsonData, so a partial body is never parsed;
// SendRequest treats that 0 as a failure.
HttpResponse Connector::ConvertHttpResponse(const Platform::HttpReply& message)
{
    HttpResponse response;
    response.ErrorKind = message.errorKind;
    // A transfer that broke off after the status line is no answer either.
    if (!message.completed())
        return response;
    if (!message.body.isEmpty())
        response.JsonData = decodeBody(message);
    response.HttpStatus = message.status;
    return response;
}

// Rediscovery depends on the body for 401 to 499 and on the status alone from 502 up. Others, such
// as 0, 201, 400 or 500, leave both flags false.
void Connector::HandleGeneralErrors(HttpResponse& response)
{
    if (response.HttpStatus == 200) {
        response.IsOkay = true;
        return;
    }
    const auto model = Common::ObjectConverter::Deserialize<Types::Requests::ErrorResponseModel>(response.JsonData);
    if (response.HttpStatus >= 401 && response.HttpStatus <= 499) {
        response.IsRediscoveryNeeded = model && !model->erroraction.isEmpty()
            && model->erroraction == QLatin1String("rediscovery") && !state().regularRequestsFreezed.load();
    }
    if (response.HttpStatus >= 502)
        response.IsRediscoveryNeeded = true;
}

QString Connector::AddTimestamp(const QString& url)
{
    const qint64 utc = Platform::Clock::current().utcNow().toSecsSinceEpoch();
    // The local wall-clock reading counted as if it were UTC. localtime_r, unlike a local
    // QDateTime, does not read the zone file again for every request.
    const time_t instant = static_cast<time_t>(utc);
    tm local{};
    // With a UTC reading of 1700000000 one hour ahead of UTC, the offset is 3600 and "/a?b=1"
    // becomes "/a?b=1&_dc=1700003600". If localtime_r fails, the UTC seconds are used.
    const qint64 offset = localtime_r(&instant, &local) ? qint64(local.tm_gmtoff) : 0;
    const qint64 seconds = utc + offset;
    const QString separator = url.contains(u'?') ? QStringLiteral("&") : QStringLiteral("?");
    return url + separator + QStringLiteral("_dc=") + QString::number(seconds);
}

void Connector::SetFreezeStateForRegularRequests(bool freezeState) { storeFreezeState(state(), freezeState); }

bool Connector::IsRegularRequestsFreezed() { return state().regularRequestsFreezed.load(); }

bool Connector::IsInternetConnectionActive()
{
    ConnectorState& gate = state();
    std::function<bool()> probe;
    {
        // The probe is copied out and run without the lock, so a slow probe does not block
        // SetInternetProbe and one that calls it does not deadlock.
        std::lock_guard lock(gate.probeLock);
        probe = gate.internetProbe;
    }
    const bool online = probe ? probe() : platformInternetProbe();
    SetFreezeStateForRegularRequests(!online);
    return online;
}

void Connector::RetryInternetConnectionActive()
{
    // Handlers hear only of success here; an offline result still freezes regular requests, but
    // silently.
    if (IsInternetConnectionActive())
        state().internetEvent.raise(true);
}

void Connector::SetInternetProbe(std::function<bool()> probe)
{
    ConnectorState& gate = state();
    std::lock_guard lock(gate.probeLock);
    gate.internetProbe = std::move(probe);
}

Connector::HandlerToken Connector::AddOnConnectorFoundTheRediscoveryCommand(ConnectorFoundTheRediscoveryCommand handler)
{
    // An empty std::function would throw when the event calls it, so it is not added and the
    // caller gets 0.
    if (!handler)
        return 0;
    return state().rediscoveryEvent.add([handler = std::move(handler)] {
        Platform::fireAndForget(handler(), QStringLiteral("Connector : OnConnectorFoundTheRediscoveryCommand"));
    });
}

void Connector::RemoveOnConnectorFoundTheRediscoveryCommand(HandlerToken token)
{
    state().rediscoveryEvent.remove(token);
}

Connector::HandlerToken Connector::AddOnInternetStatusWasChanged(InternetStatusWasChanged handler)
{
    if (!handler)
        return 0;
    return state().internetEvent.add([handler = std::move(handler)](bool isInternetActive) {
        Platform::fireAndForget(handler(isInternetActive), QStringLiteral("Connector : OnInternetStatusWasChanged"));
    });
}

void Connector::RemoveOnInternetStatusWasChanged(HandlerToken token) { state().internetEvent.remove(token); }

Connector::HandlerToken Connector::AddOnServerUnavailable(ServerUnavailable handler)
{
    return state().serverUnavailableEvent.add(std::move(handler));
}

void Connector::RemoveOnServerUnavailable(HandlerToken token) { state().serverUnavailableEvent.remove(token); }

} // namespace Corvane::Api::Requests
