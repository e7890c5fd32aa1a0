#pragma once

#include "api/requests/HttpResponse.h"
#include "platform/auth/FacebookSession.h"
#include "types/Requests/ErrorResponseModel.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace Corvane::Api::Session {

// The Facebook link of the account, inside an open session (REGULAR lane), and the share
// dialog of the user's Facebook sign-in.
class FacebookAPI {
public:
    // The configured sign-in and the app's secret store.
    FacebookAPI();
    explicit FacebookAPI(Platform::FacebookSession session);

    // With a Facebook sign-in that holds a token, opens the share dialog in the browser with
    // "title", "link" and "description"; nothing without one. Gives nothing back either way.
    QCoro::Task<> ShareRadio();

    // The connector's answer, unread and not logged: it answers for a token.
    static QCoro::Task<Requests::HttpResponse> Update(QString access_token, bool remap, QString corvaneServer,
                                                      QString sessionId);
    static QCoro::Task<std::shared_ptr<Types::Requests::ErrorResponseModel>>
    MakePermanent(QString corvanelogin, QString password, QString corvaneServer, QString sessionId);
    static QCoro::Task<std::shared_ptr<Types::Requests::ErrorResponseModel>> Delete(QString corvaneServer,
                                                                                    QString sessionId);

private:
    Platform::FacebookSession m_session;

    static QString SessionPrefix(const QString& corvaneServer, const QString& sessionId);
};

} // namespace Corvane::Api::Session
