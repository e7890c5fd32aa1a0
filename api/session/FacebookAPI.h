#pragma once

#include "api/requests/HttpResponse.h"
#include "types/Requests/ErrorResponseModel.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace Corvane::Api::Session {

// The Facebook link of the account, inside an open session (REGULAR lane).
class FacebookAPI {
public:
    FacebookAPI() = delete;

    // The connector's answer, unread and not logged: it answers for a token.
    static QCoro::Task<Requests::HttpResponse> Update(QString access_token, bool remap, QString corvaneServer,
                                                      QString sessionId);
    static QCoro::Task<std::shared_ptr<Types::Requests::ErrorResponseModel>>
    MakePermanent(QString corvanelogin, QString password, QString corvaneServer, QString sessionId);
    static QCoro::Task<std::shared_ptr<Types::Requests::ErrorResponseModel>> Delete(QString corvaneServer,
                                                                                    QString sessionId);

private:
    static QString SessionPrefix(const QString& corvaneServer, const QString& sessionId);
};

} // namespace Corvane::Api::Session
