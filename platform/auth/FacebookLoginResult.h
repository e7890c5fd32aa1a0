#pragma once

#include <QString>

namespace Corvane::Platform {

// How a browser sign-in ended.
enum class FacebookLoginEnd {
    Succeeded, // the provider gave an access token
    Cancelled, // the caller's token was cancelled
    TimedOut, // the browser did not come back in time
    Refused, // the provider (or the user on its page) refused the sign-in
    Failed, // not configured, no listener or browser, a redirect that was not ours, no token
};

struct FacebookLoginResult {
    FacebookLoginEnd end = FacebookLoginEnd::Failed;
    // Null unless the sign-in succeeded.
    QString accessToken;
    // Why it ended so, for the log; never holds the token or the code.
    QString reason;

    bool succeeded() const { return end == FacebookLoginEnd::Succeeded; }
};

} // namespace Corvane::Platform
