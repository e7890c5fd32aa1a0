/*
 * Lets the stream controller run against a single address: it asks this object for mirrors, gets
 * that address back, and reports into a sink that prints one notice at most.
 */
#pragma once

#include "controller/stream/IStreamReports.h"

#include <QString>

#include <atomic>

// The probe has no catalogue server: the mirror list is the one address given, and the
// reports on the connection go nowhere.
class ProbeReports : public Corvane::Controller::Stream::IStreamReports {
public:
    explicit ProbeReports(QString address);

    // Ignores its arguments: whatever session, server or stream id is passed, the same list with
    // one entry comes back, in a new object for each call.
    QCoro::Task<std::shared_ptr<Corvane::Types::Requests::StreamMirrors>>
    GetStreamMirrors(QString sessionId, QString corvaneServer, QString streamId) override;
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
    void skipped();

    const QString address;
    // Set by the first report and not reset. Atomic, so the reports need no common thread.
    std::atomic<bool> told{false};
};
