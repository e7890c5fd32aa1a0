/*
 * Passes the stream controllers' calls to the API's stream requests and hands the awaited answer
 * back unchanged. Each method is a coroutine that owns its string arguments and moves them into
 * the request, so no copy is left to read after the call. Nothing is caught here: an exception
 * from a request reaches whoever awaits the task.
 */
#include "viewmodel/modules/controller/StreamReportsBridge.h"

namespace Corvane::ViewModel::Modules::Controller {

QCoro::Task<std::shared_ptr<Types::Requests::StreamMirrors>>
StreamReportsBridge::GetStreamMirrors(QString sessionId, QString corvaneServer, QString streamId)
{
    // The session comes before the server here, while the four reports take the server first. Both
    // are QString, so a swapped pair would still compile.
    co_return co_await requests.GetStreamMirrors(std::move(sessionId), std::move(corvaneServer), std::move(streamId));
}

QCoro::Task<QString> StreamReportsBridge::ConnectionSucceeded(QString corvaneServer, QString sessionId,
                                                              QString streamId, QString mirrorUrl, QString target,
                                                              QString icyHeaders)
{
    // The coroutine frame holds only a pointer to the bridge, whose member makes the request, so
    // the bridge has to live until the task has ended.
    co_return co_await requests.ConnectionSucceeded(std::move(corvaneServer), std::move(sessionId), std::move(streamId),
                                                    std::move(mirrorUrl), std::move(target), std::move(icyHeaders));
}

QCoro::Task<QString> StreamReportsBridge::ConnectionFailed(QString corvaneServer, QString sessionId, QString streamId,
                                                           QString mirrorUrl, QString errorConnection)
{
    co_return co_await requests.ConnectionFailed(std::move(corvaneServer), std::move(sessionId), std::move(streamId),
                                                 std::move(mirrorUrl), std::move(errorConnection));
}

QCoro::Task<QString> StreamReportsBridge::ConnectionEnded(QString corvaneServer, QString sessionId, QString streamId,
                                                          QString mirrorUrl, QString reason)
{
    co_return co_await requests.ConnectionEnded(std::move(corvaneServer), std::move(sessionId), std::move(streamId),
                                                std::move(mirrorUrl), std::move(reason));
}

QCoro::Task<QString> StreamReportsBridge::TagsChanged(QString corvaneServer, QString sessionId, QString streamId,
                                                      QString tagstring, QString characteristicSequence,
                                                      QString sequenceOffset, QString bytecount, QString timestamp)
{
    // Eight strings in a row: the order must match the request's parameters, as the compiler
    // cannot tell them apart.
    co_return co_await requests.TagsChanged(std::move(corvaneServer), std::move(sessionId), std::move(streamId),
                                            std::move(tagstring), std::move(characteristicSequence),
                                            std::move(sequenceOffset), std::move(bytecount), std::move(timestamp));
}

} // namespace Corvane::ViewModel::Modules::Controller
