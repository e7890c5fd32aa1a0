#pragma once

#include "platform/auth/FacebookLoginResult.h"
#include "platform/auth/FacebookSessionSettings.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

class QOAuth2AuthorizationCodeFlow;
class QOAuthHttpServerReplyHandler;

namespace Corvane::Platform {

// One browser sign-in: the authorization-code flow with the redirect to a listener on
// 127.0.0.1 (a free port), the authorize page opened with QDesktopServices, the code traded
// for a token at the token endpoint. The flow itself makes and checks the "state" parameter;
// a redirect it does not take (wrong state, no code) ends the sign-in at once, as does the
// provider's error answer. The listener closes when the sign-in ends, however it ends.
//
// start() once; finished() comes once, always from the event loop, never from inside start()
// or cancel(). UI thread (or any one thread with an event loop) only.
class FacebookLoginFlow : public QObject {
    Q_OBJECT

public:
    // network carries the token exchange; it must outlive the flow.
    FacebookLoginFlow(const FacebookSessionSettings& settings, const QStringList& permissions,
                      QNetworkAccessManager& network, QObject* parent = nullptr);
    ~FacebookLoginFlow() override;

    void start();
    // Ends the sign-in as Cancelled unless it has ended already.
    void cancel();

    bool hasEnded() const { return m_ended; }
    const FacebookLoginResult& result() const { return m_result; }

Q_SIGNALS:
    void finished();

private:
    void end(FacebookLoginEnd end, const QString& reason, const QString& token = QString());
    void checkRedirect(const QVariantMap& values);
    void checkTokenReply(int status, const QString& error);

    const FacebookSessionSettings m_settings;
    const QStringList m_permissions;
    QNetworkAccessManager& m_network;
    QOAuthHttpServerReplyHandler* m_listener = nullptr;
    QOAuth2AuthorizationCodeFlow* m_flow = nullptr;
    QTimer m_timeout;
    FacebookLoginResult m_result;
    bool m_ended = false;
};

} // namespace Corvane::Platform
