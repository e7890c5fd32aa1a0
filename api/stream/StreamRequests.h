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
    static QString ConvertFromTextToBase64(const QString& inputText);
    static QString StreamUrl(const QString& corvaneServer, const QString& sessionId, const QString& streamId,
                             const QString& endpoint);
    static QString PositionJson(const QString& characteristicSequence, const QString& sequenceOffset,
                                const QString& bytecount, const QString& timestamp);
    static QString TrackCutBody(const QString& streamId, const QString& songId, qint32 silenceQualityThresholdLevel,
                                const QString& position);
    // Logs the report, sends it and yields the answer text.
    static QCoro::Task<QString> Report(QString operation, QString url, QString corvaneServer, QString body);
};

} // namespace Corvane::Api::BroadcastStream
