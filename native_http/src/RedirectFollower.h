#pragma once

#include <cpprest/http_client.h>

#include <memory>

namespace Restova {

// Follows the redirects of an answer by the rules the HTTP library applies itself (301, 302,
// 303, 307 and 308 with a Location; at most ten; never from https to http nor back to an
// address already asked; 307 and 308 only for GET and HEAD, the others turn a POST into a GET
// without a body), with one difference: the caller's credentials stay with the origin they
// were given for. From the first hop to another scheme, host or port on, a request goes
// without the caller's "Host", "X-QRT-UID" and "Authorization"; the library then names the
// new host itself.
class RedirectFollower {
public:
    // The request as it was sent to address; its headers are taken over for the hops.
    static pplx::task<web::http::http_response> follow(pplx::task<web::http::http_response> sent,
                                                       const web::http::http_request& request, const web::uri& address);

    // Same scheme, host and port, a missing port counting as the scheme's default.
    static bool sameOrigin(const web::uri& a, const web::uri& b);

private:
    struct State;
    static pplx::task<web::http::http_response> next(std::shared_ptr<State> state, web::http::http_response response);
};

} // namespace Restova
