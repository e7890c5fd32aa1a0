/*
 * Gathers the settings of one recorded stream and derives the byte rate, from which the ring and
 * silence parameters are built. Only the session id and server change later, through accessors
 * that share one mutex.
 */
#include "controller/streaming/StreamInfoBox.h"

#include "common/files/FolderWorker.h"

#include <limits>

namespace Corvane::Controller::Streaming {

StreamInfoBox::StreamInfoBox(QString sessionId, QString corvaneServer, QString streamId, QString recorderGuid,
                             QString streamFileExtensionType, qint32 metaInt, qint32 bitRate,
                             qint32 ringLengthInMinutes, QString stationName, QString stationCover,
                             qint32 continueRecordingSeconds, QString recordingFolder)
    : sessionId(std::move(sessionId)), corvaneServer(std::move(corvaneServer)), streamId(std::move(streamId)),
      recorderGuid(std::move(recorderGuid)), stationName(std::move(stationName)), stationCover(std::move(stationCover)),
      streamFileExtensionType(std::move(streamFileExtensionType)), recordingFolder(std::move(recordingFolder)),
      metaInt(metaInt), bitRate(bitRate), byteRate(bitRate / 8),
      ringParameters(ringLengthInMinutes, metaInt, byteRate, continueRecordingSeconds), silenceParameters(byteRate)
{
}

qint32 StreamInfoBox::RecordableBitRate(qint32 frameBitRate, quint32 icyBitRate)
{
    if (frameBitRate > 0)
        return frameBitRate;
    // The header value is unsigned; one above 2147483647 counts as unknown, since the cast could
    // turn it negative.
    if (icyBitRate > 0 && icyBitRate <= quint32(std::numeric_limits<qint32>::max()))
        return qint32(icyBitRate);
    return 0;
}

QString StreamInfoBox::SessionId() const
{
    // Returns a copy made under the lock; a reference would be read after the lock is released.
    std::lock_guard lock(sessionMutex);
    return sessionId;
}

void StreamInfoBox::setSessionId(const QString& value)
{
    std::lock_guard lock(sessionMutex);
    sessionId = value;
}

QString StreamInfoBox::CorvaneServer() const
{
    std::lock_guard lock(sessionMutex);
    return corvaneServer;
}

void StreamInfoBox::setCorvaneServer(const QString& value)
{
    std::lock_guard lock(sessionMutex);
    corvaneServer = value;
}

QString StreamInfoBox::IndividualFolder() const
{
    // Tests for null, not empty: an empty but non-null folder still overrides the settings.
    if (!recordingFolder.isNull())
        return recordingFolder;
    return Common::FolderWorker().GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("individual"));
}

} // namespace Corvane::Controller::Streaming
