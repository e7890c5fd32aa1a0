#pragma once

#include "types/Requests/StreamMirrors.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>

namespace Corvane::Api::BroadcastStream {

// The stream reports to the maker's server and a stream's mirror list. No state; every
// call is one REGULAR request through the connector, so a frozen lane drops a report
// (after its log line) and yields "" or none.
class StreamRequests {
public:
    // None for an empty or unreadable answer, whatever the status.
    QCoro::Task<std::shared_ptr<Types::Requests::StreamMirrors>>
    GetStreamMirrors(QString sessionId, QString corvaneServer, QString streamId) const;

    // Each yields the answer text ("" when none came back).
    QCoro::Task<QString> ConnectionSucceeded(QString corvaneServer, QString sessionId, QString streamId,
                                             QString mirrorUrl, QString target, QString icyHeaders) const;
    QCoro::Task<QString> ConnectionFailed(QString corvaneServer, QString sessionId, QString streamId, QString mirrorUrl,
                                          QString errorConnection) const;
    QCoro::Task<QString> ConnectionEnded(QString corvaneServer, QString sessionId, QString streamId, QString mirrorUrl,
                                         QString reason) const;
    QCoro::Task<QString> TagsChanged(QString corvaneServer, QString sessionId, QString streamId, QString tagstring,
                                     QString characteristicSequence, QString sequenceOffset, QString bytecount,
                                     QString timestamp) const;
    // The quality sent is always "silence".
    QCoro::Task<QString> TrackCutBegin(QString corvaneServer, QString sessionId, QString streamId, QString songId,
                                       qint32 silenceQualityThresholdLevel, QString quality,
                                       QString characteristicSequence, QString sequenceOffset, QString bytecount,
                                       QString timestamp) const;
    QCoro::Task<QString> TrackCutEnd(QString corvaneServer, QString sessionId, QString streamId, QString songId,
                                     qint32 silenceQualityThresholdLevel, QString quality,
                                     QString characteristicSequence, QString sequenceOffset, QString bytecount,
                                     QString timestamp) const;
    QCoro::Task<QString> UpdateStreamState(QString sessionId, QString corvaneServer,
                                           QStringList streamInRecording) const;

private:
    // The reports below a stream: the name the log gives each and its endpoint.
    enum class Report {
        ConnectionSucceeded,
        ConnectionFailed,
        ConnectionEnded,
        TagsChanged,
        TrackCutBegin,
        TrackCutEnd
    };
    struct ReportRow {
        const char* operation;
        const char* endpoint;
    };
    static const ReportRow& RowOf(Report report);

    static QString ConvertFromTextToBase64(const QString& inputText);
    static QString StreamUrl(const QString& corvaneServer, const QString& sessionId, const QString& streamId,
                             const QString& endpoint);
    static QString PositionJson(const QString& characteristicSequence, const QString& sequenceOffset,
                                const QString& bytecount, const QString& timestamp);
    // A cut report: begin and end differ only in their row.
    static QCoro::Task<QString> TrackCut(Report report, QString corvaneServer, QString sessionId, QString streamId,
                                         QString songId, qint32 silenceQualityThresholdLevel, QString position);
    // Logs the report, posts it below the stream and yields the answer text.
    static QCoro::Task<QString> Send(Report report, QString corvaneServer, QString sessionId, QString streamId,
                                     QString body);
    // Posts on the regular lane and yields the answer text.
    static QCoro::Task<QString> Post(QString url, QString corvaneServer, QString body);
};

} // namespace Corvane::Api::BroadcastStream
