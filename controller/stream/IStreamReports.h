#pragma once

#include "types/Requests/StreamMirrors.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace Corvane::Controller::Stream {

// The server reports a stream connector and reader make: the mirror list and what happens on
// the connection. The API layer's stream requests implement it; tests record the calls.
// Arguments come in the order the server requests take them.
//
// Threading: called from any thread, also from pool threads; the awaited ones pace the stream.
class IStreamReports {
public:
    virtual ~IStreamReports() = default;

    // Null when the server gave no usable list.
    virtual QCoro::Task<std::shared_ptr<Types::Requests::StreamMirrors>>
    GetStreamMirrors(QString sessionId, QString corvaneServer, QString streamId) = 0;
    virtual QCoro::Task<QString> ConnectionSucceeded(QString corvaneServer, QString sessionId, QString streamId,
                                                     QString mirrorUrl, QString target, QString icyHeaders) = 0;
    virtual QCoro::Task<QString> ConnectionFailed(QString corvaneServer, QString sessionId, QString streamId,
                                                  QString mirrorUrl, QString errorConnection) = 0;
    virtual QCoro::Task<QString> ConnectionEnded(QString corvaneServer, QString sessionId, QString streamId,
                                                 QString mirrorUrl, QString reason) = 0;
    virtual QCoro::Task<QString> TagsChanged(QString corvaneServer, QString sessionId, QString streamId,
                                             QString tagstring, QString characteristicSequence, QString sequenceOffset,
                                             QString bytecount, QString timestamp) = 0;
};

} // namespace Corvane::Controller::Stream
