/*
 * Follows redirects as a chain of task continuations. follow() sets up a State that the hops
 * share, and next() inspects each answer: it either returns it as the final one or sends another
 * request whose answer comes back to next(). A redirect that may not be followed is not an error;
 * the caller receives the 3xx answer itself. The library's own redirects are switched off for each
 * hop, so that every answer passes the checks here.
 */
#include "RedirectFollower.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace Restova {

namespace {

using web::http::header_names;
using web::http::http_request;
using web::http::http_response;
using web::http::method;
using web::http::methods;
using web::http::status_code;
using web::http::status_codes;

// The library's own limit.
constexpr size_t MaxRedirects = 10;

// May turn a POST into a GET.
bool retrievalRedirect(status_code code)
{
    return code == status_codes::MovedPermanently || code == status_codes::Found || code == status_codes::SeeOther;
}

// Keep the method, so only a GET or HEAD (whose body is not spent) goes on.
bool unchangedRedirect(status_code code)
{
    return code == status_codes::TemporaryRedirect || code == status_codes::PermanentRedirect;
}

bool retrievalMethod(const method& m) { return m == methods::GET || m == methods::HEAD; }

int effectivePort(const web::uri& address)
{
    if (address.port() > 0)
        return address.port();
    return address.scheme() == "https" ? 443 : 80;
}

// Schemes and host names ignore case. The casts are needed because tolower is undefined for a
// negative char.
bool equalWithoutCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// Kept alive by the continuations that capture it. The hops run one after another, so it needs no
// lock.
struct RedirectFollower::State {
    method verb;
    web::http::http_headers headers;
    // Begins with the first address, so the number of hops sent is its size minus one.
    std::vector<web::uri> asked;
    // The first address, for which the credentials were given; it does not move along with the
    // hops.
    web::uri origin;
    bool credentialsDropped = false;
};

bool RedirectFollower::sameOrigin(const web::uri& a, const web::uri& b)
{
    return equalWithoutCase(a.scheme(), b.scheme()) && equalWithoutCase(a.host(), b.host())
        && effectivePort(a) == effectivePort(b);
}

pplx::task<http_response> RedirectFollower::follow(pplx::task<http_response> sent, const http_request& request,
                                                   const web::uri& address)
{
    auto state = std::make_shared<State>();
    state->verb = request.method();
    state->headers = request.headers();
    // The hops carry no body.
    for (const auto& name : {header_names::content_encoding, header_names::content_language,
                             header_names::content_length, header_names::content_location, header_names::content_type})
        state->headers.remove(name);
    state->asked.push_back(address);
    state->origin = address;
    return sent.then([state](http_response response) { return next(state, std::move(response)); });
}

pplx::task<http_response> RedirectFollower::next(std::shared_ptr<State> state, http_response response)
{
    const status_code code = response.status_code();
    if (!retrievalRedirect(code) && !unchangedRedirect(code))
        return pplx::task_from_result(response);
    // After ten hops asked holds eleven addresses, and 11 > 10 ends the chain; with ten addresses
    // the tenth hop is still sent.
    if (state->asked.size() > MaxRedirects)
        return pplx::task_from_result(response);
    const auto location = response.headers().find(header_names::location);
    if (location == response.headers().end())
        return pplx::task_from_result(response);
    web::uri target;
    try {
        target = state->asked.back().resolve_uri(location->second);
    } catch (const web::uri_exception&) {
        return pplx::task_from_result(response);
    }
    if (state->asked.back().scheme() == "https" && target.scheme() != "https")
        return pplx::task_from_result(response);
    if (std::find(state->asked.begin(), state->asked.end(), target) != state->asked.end())
        return pplx::task_from_result(response);
    // Tests the current verb, not the original one: a POST that a 302 has turned into a GET may go
    // on through a later 307.
    if (!retrievalMethod(state->verb) && !retrievalRedirect(code))
        return pplx::task_from_result(response);

    // Must follow the check above, which needs the old verb. HEAD stays HEAD.
    if (!retrievalMethod(state->verb))
        state->verb = methods::GET;
    // The flag only ever goes up. The headers are removed from the shared state, so a later hop
    // back to the first origin goes without them too.
    if (!state->credentialsDropped && !sameOrigin(state->origin, target)) {
        state->credentialsDropped = true;
        state->headers.remove(header_names::host);
        state->headers.remove(header_names::authorization);
        state->headers.remove("X-QRT-UID");
    }
    http_request hop(state->verb);
    hop.headers() = state->headers;
    web::http::client::http_client_config config;
    config.set_max_redirects(0);
    web::http::client::http_client client(target, config);
    state->asked.push_back(target);
    return client.request(hop).then([state](http_response answer) { return next(state, std::move(answer)); });
}

} // namespace Restova
