#pragma once

#include "controller/streaming/StreamRingParameters.h"
#include "controller/streaming/StreamSilenceParameters.h"

#include <QString>
#include <QtGlobal>

#include <mutex>

namespace Corvane::Controller::Streaming {

// The constants of one recorded stream, fixed at construction except the session id and the
// server, which a session switch replaces.
//
// Threading: the session texts are guarded; the ring positions follow StreamRingParameters.
class StreamInfoBox {
public:
    StreamInfoBox(QString sessionId, QString corvaneServer, QString streamId, QString recorderGuid,
                  QString streamFileExtensionType, qint32 metaInt, qint32 bitRate, qint32 ringLengthInMinutes,
                  QString stationName, QString stationCover,
                  qint32 continueRecordingSeconds = StreamRingParameters::DefaultContinueRecordingSeconds,
                  QString recordingFolder = QString());

    // The bit rate to record with: the one decoded from the first frame, else the header's
    // "icy-br" (a first block without a frame decodes as 0); 0 when neither is known.
    static qint32 RecordableBitRate(qint32 frameBitRate, quint32 icyBitRate);

    QString SessionId() const;
    void setSessionId(const QString& value);
    QString CorvaneServer() const;
    void setCorvaneServer(const QString& value);
    const QString& StreamId() const { return streamId; }
    const QString& RecorderGuid() const { return recorderGuid; }
    const QString& StationName() const { return stationName; }
    const QString& StationCover() const { return stationCover; }
    // Where the ring and the continuous files go instead of the settings' folders; null when
    // the settings decide.
    const QString& RecordingFolder() const { return recordingFolder; }
    // The folder of the ring file and the single songs: RecordingFolder, else the settings'
    // folder for single songs; null when there is none.
    QString IndividualFolder() const;
    const QString& StreamFileExtensionType() const { return streamFileExtensionType; }
    qint32 MetaInt() const { return metaInt; }
    qint32 BitRate() const { return bitRate; }
    qint32 ByteRate() const { return byteRate; }
    StreamRingParameters& RingParameters() { return ringParameters; }
    const StreamRingParameters& RingParameters() const { return ringParameters; }
    const StreamSilenceParameters& SilenceParameters() const { return silenceParameters; }

private:
    mutable std::mutex sessionMutex;
    QString sessionId;
    QString corvaneServer;
    const QString streamId;
    const QString recorderGuid;
    const QString stationName;
    const QString stationCover;
    const QString streamFileExtensionType;
    const QString recordingFolder;
    const qint32 metaInt;
    const qint32 bitRate;
    const qint32 byteRate;
    StreamRingParameters ringParameters;
    const StreamSilenceParameters silenceParameters;
};

} // namespace Corvane::Controller::Streaming
