#pragma once

#include <QString>
#include <QUrl>

#include <chrono>

namespace Corvane::Platform {

// Where the browser sign-in goes: the app id the provider knows the app by, its authorize
// page and its token endpoint, and how long the user has to finish in the browser.
struct FacebookSessionSettings {
    QString appId;
    QUrl authorizeUrl;
    QUrl tokenUrl;
    // The page the share dialog opens in the browser.
    QUrl shareUrl;
    std::chrono::milliseconds timeout = std::chrono::minutes(5);

    // The packaged "CorvaneConfig" values ("FacebookAppId", "FacebookAuthorizeUrl",
    // "FacebookTokenUrl", "FacebookShareUrl"), each replaced by the local setting of the same
    // name when one is stored; the time-out is the setting "FacebookLoginTimeoutMs".
    static FacebookSessionSettings configured();

    // Why a sign-in cannot start with these settings; empty when it can. The endpoints must be
    // https, or http on a loopback address (a provider on this machine).
    QString problem() const;
};

} // namespace Corvane::Platform
