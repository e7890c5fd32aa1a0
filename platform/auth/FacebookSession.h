#pragma once

#include "platform/async/Cancellation.h"
#include "platform/auth/FacebookLoginResult.h"
#include "platform/auth/FacebookSessionSettings.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

class QNetworkAccessManager;

namespace Corvane::Platform {

class SecretStore;

// The user's Facebook sign-in through the browser (see FacebookLoginFlow). The access token
// of the last sign-in is kept in the secret store under "FacebookAccessToken", never in the
// settings file, and no log line of this layer holds it.
//
// UI thread only: the flow's listener and objects live on the calling thread, and login
// resumes there; the session must outlive its sign-ins. Copies share the network object of
// the token exchange. The cancel may come from any thread.
class FacebookSession {
public:
    explicit FacebookSession(FacebookSessionSettings settings);
    FacebookSession(FacebookSessionSettings settings, SecretStore& secrets);

    const FacebookSessionSettings& settings() const { return m_settings; }

    // Signs in with the permissions (asked in this order). Ends with the token, or without one
    // when the settings are unusable, the provider or the user refuses, the redirect is not
    // ours, the token exchange fails, the time-out of the settings runs out or the token is
    // cancelled; the reason says which. Never throws.
    QCoro::Task<FacebookLoginResult> login(QStringList permissions, CancellationToken cancellation = {});

    // The token of the last sign-in that succeeded; null when there is none.
    QString accessToken() const;
    bool isLoggedIn() const { return !accessToken().isEmpty(); }
    // Forgets the stored token.
    void logout();

    // Opens the provider's share dialog (the settings' share page, https only) in the browser
    // with the app id and these query items, in this order. False when the page is not https
    // or no browser opened it; what the user does there is not reported back.
    bool openFeedDialog(const QList<QPair<QString, QString>>& items) const;

private:
    FacebookSessionSettings m_settings;
    SecretStore& m_secrets;
    // Made by the first sign-in, on its thread; later sign-ins reuse its connections.
    std::shared_ptr<QNetworkAccessManager> m_network;
};

} // namespace Corvane::Platform
