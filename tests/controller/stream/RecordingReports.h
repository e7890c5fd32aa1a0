/*
 * Keeps a log of report calls that connector tests read back, and answers GetStreamMirrors from a
 * stored list. Each overridden coroutine first goes through record, which stores the call and may
 * throw, and only then gives its answer. One mutex guards the log, the mirror answer and the set
 * of failing operations, so tests may read while another thread reports.
 */
#pragma once

#include "controller/stream/IStreamReports.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace Corvane::Tests {

// Stands in for the server's stream reports: hands out the mirror list it was given and keeps
// every report made, in order, from whichever thread made it. A report can be made to fail
// outright, as one whose request got no answer.
class RecordingReports : public Controller::Stream::IStreamReports {
public:
    // Arguments stand in the order of the method's parameters, and tests pick them by index: in
    // ConnectionFailed, index 3 is the mirror URL.
    struct Call {
        QString operation;
        QStringList arguments;
    };

    // Fills a new answer and then swaps the pointer under the lock, so an answer handed out
    // earlier does not change. Until the first call the pointer is null, and GetStreamMirrors
    // returns null.
    void setMirrors(const QStringList& mirrors, const QString& name = QStringLiteral("Station"))
    {
        auto answer = std::make_shared<Types::Requests::StreamMirrors>();
        answer->mirrors = mirrors;
        answer->name = name;
        QMutexLocker lock(&m_mutex);
        m_mirrors = answer;
    }

    // The name has to match the text the method passes to record exactly; another spelling is
    // stored but has no effect.
    void setFailing(const QString& operation, bool failing = true)
    {
        QMutexLocker lock(&m_mutex);
        if (failing)
            m_failing.insert(operation);
        else
            m_failing.remove(operation);
    }

    QList<Call> calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

    // Filters a copy from calls(), which does the locking. Locking here as well would deadlock,
    // since QMutex is not recursive.
    QList<Call> calls(const QString& operation) const
    {
        QList<Call> found;
        for (const Call& call : calls()) {
            if (call.operation == operation)
                found.append(call);
        }
        return found;
    }

    int count(const QString& operation) const { return int(calls(operation).size()); }

    QCoro::Task<std::shared_ptr<Types::Requests::StreamMirrors>>
    GetStreamMirrors(QString sessionId, QString corvaneServer, QString streamId) override
    {
        // The session id comes first here, whereas the other reports begin with the server. record
        // releases the mutex before it is taken again below.
        record(QStringLiteral("GetStreamMirrors"), {sessionId, corvaneServer, streamId});
        QMutexLocker lock(&m_mutex);
        co_return m_mirrors;
    }

    QCoro::Task<QString> ConnectionSucceeded(QString corvaneServer, QString sessionId, QString streamId,
                                             QString mirrorUrl, QString target, QString icyHeaders) override
    {
        record(QStringLiteral("ConnectionSucceeded"),
               {corvaneServer, sessionId, streamId, mirrorUrl, target, icyHeaders});
        co_return QString();
    }

    QCoro::Task<QString> ConnectionFailed(QString corvaneServer, QString sessionId, QString streamId, QString mirrorUrl,
                                          QString errorConnection) override
    {
        record(QStringLiteral("ConnectionFailed"), {corvaneServer, sessionId, streamId, mirrorUrl, errorConnection});
        co_return QString();
    }

    QCoro::Task<QString> ConnectionEnded(QString corvaneServer, QString sessionId, QString streamId, QString mirrorUrl,
                                         QString reason) override
    {
        record(QStringLiteral("ConnectionEnded"), {corvaneServer, sessionId, streamId, mirrorUrl, reason});
        co_return QString();
    }

    QCoro::Task<QString> TagsChanged(QString corvaneServer, QString sessionId, QString streamId, QString tagstring,
                                     QString characteristicSequence, QString sequenceOffset, QString bytecount,
                                     QString timestamp) override
    {
        record(QStringLiteral("TagsChanged"),
               {corvaneServer, sessionId, streamId, tagstring, characteristicSequence, sequenceOffset, bytecount,
                timestamp});
        co_return QString();
    }

private:
    // Stores the call before it throws, so a failing report still counts as made. The exception
    // leaves through the coroutine and reaches whoever awaits its task.
    void record(const QString& operation, const QStringList& arguments)
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append({operation, arguments});
        if (m_failing.contains(operation))
            throw std::runtime_error("the report failed");
    }

    mutable QMutex m_mutex;
    std::shared_ptr<Types::Requests::StreamMirrors> m_mirrors;
    QList<Call> m_calls;
    QSet<QString> m_failing;
};

} // namespace Corvane::Tests
