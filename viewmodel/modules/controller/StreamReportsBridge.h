/*
 * Joins the report interface that stream controllers call to the API class that makes the
 * requests, so that the controllers depend on the interface alone. Every override is a task that
 * ends with the answer of the matching request.
 */
#pragma once

#include "api/stream/StreamRequests.h"
#include "controller/stream/IStreamReports.h"

namespace Corvane::ViewModel::Modules::Controller {

// The stream controllers' reports and mirror list, sent to the maker's server through the API's
// stream requests.
//
// Threading: stateless; called from any thread.
class StreamReportsBridge : public Corvane::Controller::Stream::IStreamReports {
public:
    QCoro::Task<std::shared_ptr<Types::Requests::StreamMirrors>>
    GetStreamMirrors(QString sessionId, QString corvaneServer, QString streamId) override;
    // Arguments are taken by value because a task may outlive the caller's strings; references
    // could dangle once it suspends.
    QCoro::Task<QString> ConnectionSucceeded(QString corvaneServer, QString sessionId, QString streamId,
                                             QString mirrorUrl, QString target, QString icyHeaders) override;
    QCoro::Task<QString> ConnectionFailed(QString corvaneServer, QString sessionId, QString streamId, QString mirrorUrl,
                                          QString errorConnection) override;
    QCoro::Task<QString> ConnectionEnded(QString corvaneServer, QString sessionId, QString streamId, QString mirrorUrl,
                                         QString reason) override;
    QCoro::Task<QString> TagsChanged(QString corvaneServer, QString sessionId, QString streamId, QString tagstring,
                                     QString characteristicSequence, QString sequenceOffset, QString bytecount,
                                     QString timestamp) override;

private:
    // One object serves all calls; being const, it admits only const request methods.
    const Api::BroadcastStream::StreamRequests requests{};
};

} // namespace Corvane::ViewModel::Modules::Controller
