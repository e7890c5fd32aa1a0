#pragma once

#include "api/requests/DefaultHttpConnector.h"
#include "api/requests/HttpResponse.h"
#include "common/RequestKinds.h"
#include "platform/core/Event.h"

#include <QCoroTask>
#include <QString>

#include <functional>

namespace Corvane::Api::Requests {

// The gate of every REST request: one request of the process on the wire at a time, in
// the order they asked; REGULAR requests held back while frozen; answers classified and
// the three events raised while the slot is still held (handlers only start work). The slot,
// the flag, the probe and the handlers are those of the current app services
// (AppServices::connector), so a test that makes its own starts from a clean gate.
class Connector {
public:
    Connector() = delete;

    using ConnectorFoundTheRediscoveryCommand = std::function<QCoro::Task<>()>;
    using InternetStatusWasChanged = std::function<QCoro::Task<>(bool isInternetActive)>;
    using ServerUnavailable = std::function<void()>;
    using HandlerToken = unsigned long long;

    // Never fails for want of an answer: that is the empty response with status 0 and the
    // kind of the failure.
    static QCoro::Task<HttpResponse> SendRequest(Common::HttpRequestSpace space, Common::HttpRequestType type,
                                                 QString url, QString hostName, QString data,
                                                 RequestSigning signing = RequestSigning::Signed);
    static QCoro::Task<HttpResponse> SendRegularRequest(Common::HttpRequestType type, QString url, QString hostName,
                                                        QString data);
    static QCoro::Task<HttpResponse> SendServiceRequest(Common::HttpRequestType type, QString url, QString hostName,
                                                        QString data);

    static void SetFreezeStateForRegularRequests(bool freezeState);
    static bool IsRegularRequestsFreezed();
    // Asks the connectivity probe; online unfreezes, offline freezes.
    static bool IsInternetConnectionActive();
    static void RetryInternetConnectionActive();
    // Replaces the connectivity probe (tests); an empty function restores the platform's.
    static void SetInternetProbe(std::function<bool()> probe);

    // The returned tasks are started and left to run; their failures are logged.
    static HandlerToken AddOnConnectorFoundTheRediscoveryCommand(ConnectorFoundTheRediscoveryCommand handler);
    static void RemoveOnConnectorFoundTheRediscoveryCommand(HandlerToken token);
    static HandlerToken AddOnInternetStatusWasChanged(InternetStatusWasChanged handler);
    static void RemoveOnInternetStatusWasChanged(HandlerToken token);
    static HandlerToken AddOnServerUnavailable(ServerUnavailable handler);
    static void RemoveOnServerUnavailable(HandlerToken token);

    // url + ("&" when it holds a "?", else "?") + "_dc=" + local wall-clock seconds.
    static QString AddTimestamp(const QString& url);

private:
    static QCoro::Task<HttpResponse> MakeRequestWithSpecificMethod(Common::HttpRequestType type, QString url,
                                                                   QString hostName, QString data,
                                                                   RequestSigning signing);
    static HttpResponse ConvertHttpResponse(const Platform::HttpReply& message);
    static void HandleGeneralErrors(HttpResponse& response);
};

} // namespace Corvane::Api::Requests
