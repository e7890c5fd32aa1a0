#pragma once

#include <QString>

namespace Corvane::Api::Requests {

// The API layer's way into the app log: every line is cleaned of secrets first.
class ApiLog {
public:
    ApiLog() = delete;

    static void Write(const QString& shortLog, const QString& fullLog);
    // The text with the values of the secret JSON members ("session_id", "old_session_id",
    // "jid", "password", "fingerprintSecret", "fb_access_token") written as "",
    // signature values cut after their scheme, and the current session id and signing key
    // removed wherever they stand. The member names stay, so a line still says what it held.
    static QString Redact(const QString& text);
};

} // namespace Corvane::Api::Requests
