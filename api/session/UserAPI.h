#pragma once

#include "types/ClientInfo/ClientInfo.h"
#include "types/ClientInfo/DialogInfo.h"
#include "types/Requests/ErrorResponseModel.h"
#include "types/Session/CaptchaDataModel.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace Corvane::Api::Session {

// Captcha, registration and the client information, inside an open session (REGULAR lane).
// Answers are read whatever the status, so an error answer yields its errorno; none for an
// empty or unreadable one.
class UserAPI {
public:
    UserAPI() = delete;

    static QCoro::Task<std::shared_ptr<Types::Session::CaptchaDataModel>> GetCaptcha(QString corvaneServer,
                                                                                     QString sessionID);
    static QCoro::Task<std::shared_ptr<Types::Requests::ErrorResponseModel>>
    RegisterNewAccount(QString corvaneServer, QString sessionID, QString username, QString email, QString password,
                       QString captcha_challenge, QString captcha_solution);
    // HTTPS to "dialog." + server (the session id is in the address); the log holds what was sent.
    static QCoro::Task<std::shared_ptr<Types::ClientInfo::DialogInfo>> SendClientInfo(QString corvaneServer,
                                                                                      QString sessionID);

    static std::shared_ptr<Types::ClientInfo::ClientInfo> CurrentClientInfo();

private:
    static QString SessionPrefix(const QString& corvaneServer, const QString& sessionID);
};

} // namespace Corvane::Api::Session
