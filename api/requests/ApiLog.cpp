/*
 * Cleans log texts before they reach the app log, first by pattern and then by the session id and
 * key in use.
 */
#include "api/requests/ApiLog.h"

#include "api/requests/Core.h"
#include "common/log/ImprovedLogger.h"
#include "common/settings/LocalSettings.h"

#include <QRegularExpression>

namespace Corvane::Api::Requests {

void ApiLog::Write(const QString& shortLog, const QString& fullLog)
{
    Common::Logs::ImprovedLogger::Instance().AddToLog(
        Common::Logs::ImprovedLogMessage(Redact(shortLog), Redact(fullLog)));
}

QString ApiLog::Redact(const QString& text)
{
    if (text.isEmpty())
        return text;
    // A value may be a quoted string, with escaped quotes inside, or a bare token up to a comma,
    // bracket or space. Both "jid": 12 and "jid" : "a" become "jid":"".
    static const QRegularExpression secretMembers(QStringLiteral(
        R"re("(session_id|old_session_id|jid|password|fingerprintSecret|fb_access_token|Authorization|SecurityKey)"\s*:\s*(?:"(?:[^"\\]|\\.)*"|[^,}\]\s]+))re"));
    static const QRegularExpression signatures(QStringLiteral(R"re(KVB WEB0001:[A-Za-z0-9+/=]*)re"));
    QString cleaned = text;
    cleaned.replace(secretMembers, QStringLiteral(R"("\1":"")"));
    cleaned.replace(signatures, QStringLiteral("KVB WEB0001:"));
    // Looked up on each call, since the patterns miss an id that stands outside those members, for
    // instance in a URL.
    const QString sessionId = Core::SessionID();
    if (!sessionId.isEmpty())
        cleaned.replace(sessionId, QStringLiteral(""));
    const QString key = Common::LocalSettings::SecurityKey();
    if (!key.isEmpty())
        cleaned.replace(key, QStringLiteral(""));
    return cleaned;
}

} // namespace Corvane::Api::Requests
