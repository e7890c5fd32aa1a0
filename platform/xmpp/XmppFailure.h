#pragma once

namespace Corvane::Platform {

// Why an XMPP connection ended without being asked to.
enum class XmppFailure {
    // The server turned the login down (a wrong password, an unknown account): trying again
    // with the same secret is pointless.
    LoginRefused,
    // No login came about: the server was not reached, its certificate was not trusted, or the
    // login did not finish within the time-out.
    NotLoggedIn,
    // Logged in, then the connection was lost.
    Lost,
};

} // namespace Corvane::Platform
