/*
 * Tells the server what happens to a broadcast stream: connections made, failed or ended, tags
 * changed, track cuts begun or ended. Each report builds its JSON body and goes through Send,
 * which looks up the log name and path part for its kind, logs the body and hands over to Post for
 * the regular lane. The two track cut reports share TrackCut on the way. Fetching mirrors and
 * updating the recording state have other shapes and bypass Send. The answer comes back as raw
 * text, except for the mirrors, which are read into a model.
 */
#include "api/stream/StreamRequests.h"

#include "api/requests/ApiLog.h"
#include "api/requests/Connector.h"
#include "api/requests/JsonBody.h"
#include "common/json/ObjectConverter.h"
#include "common/settings/LocalSettings.h"
#include "platform/core/Clock.h"

namespace Corvane::Api::BroadcastStream {

using Requests::ApiLog;
using Requests::Connector;
using Requests::JsonBody;

// The text is encoded as UTF-8 first, so non-ASCII characters survive: "ü" is the bytes C3 BC and
// becomes "w7w=". Base64 is pure ASCII, so reading it back as Latin-1 loses nothing.
QString StreamRequests::ConvertFromTextToBase64(const QString& inputText)
{
    return QString::fromLatin1(inputText.toUtf8().toBase64());
}

// The stream id comes after "broadcaststream" and the endpoint ends the path. The parts are joined
// as given, so they must not bring slashes of their own.
QString StreamRequests::StreamUrl(const QString& corvaneServer, const QString& sessionId, const QString& streamId,
                                  const QString& endpoint)
{
    return QStringLiteral("https://") + corvaneServer + u'/' + Common::LocalSettings::CorvaneAPIVersion() + u'/'
        + sessionId + QStringLiteral("/broadcaststream/") + streamId + u'/' + endpoint;
}

// All four values are written as text, the byte count and timestamp too. The result is a finished
// JSON object, which callers embed with json() so that it nests instead of becoming a quoted
// string.
QString StreamRequests::PositionJson(const QString& characteristicSequence, const QString& sequenceOffset,
                                     const QString& bytecount, const QString& timestamp)
{
    return JsonBody()
        .text("characteristicSequence", characteristicSequence)
        .text("sequenceOffset", sequenceOffset)
        .text("bytecount", bytecount)
        .text("timestamp", timestamp)
        .toString();
}

// The number of the enumerator is the index, without a range check: the rows must stand in the
// order of Report, and a new enumerator needs its row at the same position.
const StreamRequests::ReportRow& StreamRequests::RowOf(Report report)
{
    // Static, because the function returns a reference into the table.
    static const ReportRow rows[] = {
        {"ConnectionSucceeded", "connectionsucceeded"},
        {"ConnectionFailed", "connectionfailed"},
        {"ConnectionEnded", "connectionended"},
        {"TagsChanged", "tagschanged"},
        {"TrackCutBegin", "trackcutbegin"},
        {"TrackCutEnd", "trackcutend"},
    };
    return rows[static_cast<int>(report)];
}

// Returns the answer's text whatever the status, so a caller cannot tell a failure from the return
// value unless the text says so. The strings are moved on, as nothing here needs them after the
// request.
QCoro::Task<QString> StreamRequests::Post(QString url, QString corvaneServer, QString body)
{
    const Requests::HttpResponse response = co_await Connector::SendRequest(
        Common::HttpRequestSpace::REGULAR, Common::HttpRequestType::POST, std::move(url), std::move(corvaneServer),
        std::move(body));
    co_return response.JsonData;
}

QCoro::Task<QString> StreamRequests::Send(Report report, QString corvaneServer, QString sessionId, QString streamId,
                                          QString body)
{
    const ReportRow& row = RowOf(report);
    // Logged before the request starts, so the entry is there even when no answer comes.
    ApiLog::Write(QLatin1String(row.operation), body);
    // Has to be built before the next statement, which moves corvaneServer away.
    QString url = StreamUrl(corvaneServer, sessionId, streamId, QLatin1String(row.endpoint));
    co_return co_await Post(std::move(url), std::move(corvaneServer), std::move(body));
}

// Begin and end of a cut have the same body and differ in their report row alone, so a change to
// the fields belongs here and reaches both.
QCoro::Task<QString> StreamRequests::TrackCut(Report report, QString corvaneServer, QString sessionId, QString streamId,
                                              QString songId, qint32 silenceQualityThresholdLevel, QString position)
{
    // The stream id is needed twice, in the body and later in the path, so the body is finished
    // before streamId is moved.
    QString body = JsonBody()
                       .text("streamUID", streamId)
                       .text("songID", songId)
                       .text("quality", QStringLiteral("silence"))
                       .number("silenceQualityThresholdLevel", silenceQualityThresholdLevel)
                       .json("position", position)
                       .toString();
    co_return co_await Send(report, std::move(corvaneServer), std::move(sessionId), std::move(streamId),
                            std::move(body));
}

// The session id comes before the server here, the other way round than in the reports. Both are
// strings, so the compiler does not notice a swap.
QCoro::Task<std::shared_ptr<Types::Requests::StreamMirrors>>
StreamRequests::GetStreamMirrors(QString sessionId, QString corvaneServer, QString streamId) const
{
    const QString url = StreamUrl(corvaneServer, sessionId, streamId, QStringLiteral("mirrors"));
    const Requests::HttpResponse response = co_await Connector::SendRequest(
        Common::HttpRequestSpace::REGULAR, Common::HttpRequestType::GET, url, corvaneServer, QString());
    // The answer holds the stream's fingerprint secret; the log keeps its name only.
    ApiLog::Write(QStringLiteral("GetStreamMirrors"), response.JsonData);
    // An error answer is read as well, since the status is not checked before the conversion.
    co_return Common::ObjectConverter::Deserialize<Types::Requests::StreamMirrors>(response.JsonData);
}

QCoro::Task<QString> StreamRequests::ConnectionSucceeded(QString corvaneServer, QString sessionId, QString streamId,
                                                         QString mirrorUrl, QString target, QString icyHeaders) const
{
    // Whole seconds since the Unix epoch in UTC, so the local time zone has no effect: one day
    // after the epoch is 86400.
    const qint32 timestamp = static_cast<qint32>(Platform::Clock::current().utcNow().toSecsSinceEpoch());
    QString body = JsonBody()
                       .text("mirrorUrl", mirrorUrl)
                       .text("header", ConvertFromTextToBase64(icyHeaders))
                       .text("target", target)
                       .text("timestamp", QString::number(timestamp))
                       .toString();
    co_return co_await Send(Report::ConnectionSucceeded, std::move(corvaneServer), std::move(sessionId),
                            std::move(streamId), std::move(body));
}

QCoro::Task<QString> StreamRequests::ConnectionFailed(QString corvaneServer, QString sessionId, QString streamId,
                                                      QString mirrorUrl, QString errorConnection) const
{
    // The error text goes out under "httpStatus" as a string, so it need not be a number.
    QString body = JsonBody().text("mirrorUrl", mirrorUrl).text("httpStatus", errorConnection).toString();
    co_return co_await Send(Report::ConnectionFailed, std::move(corvaneServer), std::move(sessionId),
                            std::move(streamId), std::move(body));
}

QCoro::Task<QString> StreamRequests::ConnectionEnded(QString corvaneServer, QString sessionId, QString streamId,
                                                     QString mirrorUrl, QString reason) const
{
    // The reason is passed on as the caller words it; no set of values is checked here.
    QString body = JsonBody().text("reason", reason).text("mirrorUrl", mirrorUrl).toString();
    co_return co_await Send(Report::ConnectionEnded, std::move(corvaneServer), std::move(sessionId),
                            std::move(streamId), std::move(body));
}

QCoro::Task<QString> StreamRequests::TagsChanged(QString corvaneServer, QString sessionId, QString streamId,
                                                 QString tagstring, QString characteristicSequence,
                                                 QString sequenceOffset, QString bytecount, QString timestamp) const
{
    // The tags are sent as plain JSON text, unlike the headers of a new connection, which go out
    // in Base64. The position says where in the stream they changed.
    QString body = JsonBody()
                       .text("tagstring", tagstring)
                       .json("position", PositionJson(characteristicSequence, sequenceOffset, bytecount, timestamp))
                       .toString();
    co_return co_await Send(Report::TagsChanged, std::move(corvaneServer), std::move(sessionId), std::move(streamId),
                            std::move(body));
}

QCoro::Task<QString> StreamRequests::TrackCutBegin(QString corvaneServer, QString sessionId, QString streamId,
                                                   QString songId, qint32 silenceQualityThresholdLevel, QString,
                                                   QString characteristicSequence, QString sequenceOffset,
                                                   QString bytecount, QString timestamp) const
{
    // The order in which arguments are evaluated is not fixed, but PositionJson reads four strings
    // that no other argument moves, so it sees them intact in any order.
    co_return co_await TrackCut(Report::TrackCutBegin, std::move(corvaneServer), std::move(sessionId),
                                std::move(streamId), std::move(songId), silenceQualityThresholdLevel,
                                PositionJson(characteristicSequence, sequenceOffset, bytecount, timestamp));
}

QCoro::Task<QString> StreamRequests::TrackCutEnd(QString corvaneServer, QString sessionId, QString streamId,
                                                 QString songId, qint32 silenceQualityThresholdLevel, QString,
                                                 QString characteristicSequence, QString sequenceOffset,
                                                 QString bytecount, QString timestamp) const
{
    // Same arguments as at the beginning of a cut; the report value alone leads to the other log
    // name and endpoint.
    co_return co_await TrackCut(Report::TrackCutEnd, std::move(corvaneServer), std::move(sessionId),
                                std::move(streamId), std::move(songId), silenceQualityThresholdLevel,
                                PositionJson(characteristicSequence, sequenceOffset, bytecount, timestamp));
}

// Takes the session id before the server, as GetStreamMirrors does. One call covers the whole list
// of streams being recorded, not a single one.
QCoro::Task<QString> StreamRequests::UpdateStreamState(QString sessionId, QString corvaneServer,
                                                       QStringList streamInRecording) const
{
    // The path names no stream, so StreamUrl does not fit; the ids travel in the body.
    QString url = QStringLiteral("https://") + corvaneServer + u'/' + Common::LocalSettings::CorvaneAPIVersion() + u'/'
        + sessionId + QStringLiteral("/broadcast/radio/update_stream_state");
    QString body =
        JsonBody().textArray("recording", streamInRecording).text("resource", QStringLiteral("radio")).toString();
    // Goes straight to Post, so unlike the reports it writes no log entry here.
    co_return co_await Post(std::move(url), std::move(corvaneServer), std::move(body));
}

} // namespace Corvane::Api::BroadcastStream
